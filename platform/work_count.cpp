/*
 * Slow work is counted in five atomic counters indexed by the Work enum's order, skipping threads
 * marked by WorkIsAhead.
 */
#include "platform/work_count.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<int64_t> g_counts[5];
thread_local bool t_ahead = false;
}  // namespace

WorkCounts WorkDone() {
    WorkCounts c;
    c.picturesDecoded = g_counts[0].load();
    c.imagesMade = g_counts[1].load();
    c.texturesMade = g_counts[2].load();
    c.fontsRasterised = g_counts[3].load();
    c.soundsOpened = g_counts[4].load();
    return c;
}

namespace detail {
void CountWork(Work what) {
    // The flag is per thread, so marking a worker leaves the game's thread counted.
    if (!t_ahead) ++g_counts[static_cast<int>(what)];
}
void WorkIsAhead() { t_ahead = true; }
}  // namespace detail

}  // namespace plat
