// quill_bench_run's page walk (page_walk.cpp): called where the title would
// run, after the real start-up, on either backend; prints its table when
// the program ends.
#pragma once

[[noreturn]] void RunPageWalk();
// No player: every page change, every left press a frame's sample took and
// every menu code, printed as they come, for a player's own input (xdotool).
[[noreturn]] void RunPageWatch();
