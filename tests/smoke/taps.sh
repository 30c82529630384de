#!/usr/bin/env bash
# Bare taps on the real executable on a virtual X display, as a touchpad
# gives them (press and release with no time between, the pointer at rest
# half a second before): every tap must act the first time, so none is made
# twice and none is held.
#   first start: the name window's Ok; the title menu's Options and the
#                options page's Main menu; Play quest; the first board's two
#                hints' OK; on the board a right-button tap (the held block
#                turns), two right-button taps 120 ms apart (the second
#                falls in the first one's turn: one quarter), the right
#                button held (it keeps turning: watched while it is down,
#                the block shows beyond one quarter on) and a tap on Menu
#                made as the pointer arrives (the pause menu opens).
#   second start (the profile kept): the title left still until its idle
#                credits come, which a pointer move leaves standing and a
#                tap leaves; then Options and Main menu again; a
#                double-click on Other game modes, which must leave the
#                modes page standing.
# Each step is judged from the window's own pixels and kept as a PNG. The
# game's pace is not the clock's: a sanitized build on a busy machine draws a
# few frames a second. So no step fails for a game slow to act: each looks
# again until what it waits for shows, or a generous deadline passes; a tap
# waits for its page to stand (a page fading in takes no press); and a step
# that checks something does not happen first sees a sign that the game has
# read the input.
# Run under xvfb-run:  taps.sh <quillimar> <xwin> <assets folder> <picture folder>
. "$(dirname "$0")/xsession.sh"

title="gfx/title/velmora-title.jpg"
main=""  # the main page as it stands, the others are told from it

# Where the menu window's pages differ: the main page's caption rows; and
# the window's top edge, the same on every page.
main_page() { above "$(like "$title")" 0.5 && above "$(same "$main" 300 270 200 160)" 0.7; }
options_page() {
  ! above "$(same "$main" 300 270 200 160)" 0.5 && above "$(same "$main" 229 200 342 48)" 0.9
}
name_window() {
  local l
  l="$(like "$title")"
  above "$l" 0.5 && ! above "$l" 0.95
}
title_menu() { above "$(like "$title")" 0.5; }
# Any profile: this run judges the tap on Ok, and typed letters are not
# all kept yet on a loaded machine (a debt of the name page, not of the tap).
profile_saved() { compgen -G "$prefs/profiles/*.dat" >/dev/null; }

options_and_back() {
  tap 404 415
  wait_for options "the Options tap did nothing ($1)" options_page
  # A page fading in takes no press: the next tap waits for it to stand.
  steady options 229 200 342 340
  say "the options page ($1)"
  tap 400 521
  wait_for main "the Main menu tap did nothing ($1)" main_page
  steady main 300 270 200 160
  say "back on the main page ($1)"
}

# ---- the first board: a right-button tap turns the held block; a Menu tap made as the pointer arrives pauses

# The board's 8 x 8 cells of 40 pixels from 332,140; a place off the board
# and off the panel's Menu button, where the held block is not drawn.
off_board() { xdotool mousemove --window "$win" 150 100; }
# The pointer on the middle of board cell <cx> <cy>.
on_cell() { xdotool mousemove --window "$win" $((332 + 40 * $1 + 20)) $((140 + 40 * $2 + 20)); }
# Sets cells to the offsets of the cells around board cell <cx> <cy> that
# the picture <held> (the pointer on that cell) shows differently from both
# <before> and <after> (the pointer off the board, just before and just
# after): the held block's cells. A cell that changed on the board itself
# in the meantime (a rune ageing, say) matches one of the two bare pictures
# and is not taken for the block.
footprint() {
  local before="$1" held="$2" after="$3" cx="$4" cy="$5" dx dy x y i
  local offsets=() regions=() to_before=() to_after=()
  for dy in -3 -2 -1 0 1 2 3; do
    for dx in -3 -2 -1 0 1 2 3; do
      x=$((cx + dx)) y=$((cy + dy))
      [ "$x" -ge 0 ] && [ "$x" -lt 8 ] && [ "$y" -ge 0 ] && [ "$y" -lt 8 ] || continue
      offsets+=("$dx,$dy")
      regions+=($((332 + 40 * x + 4)) $((140 + 40 * y + 4)) 32 32)
    done
  done
  # Every cell in one reading of each pair of pictures: a reading costs a
  # sanitized process and two pictures decoded, many seconds on a busy machine.
  mapfile -t to_before < <("$xwin" same "$held" "$before" "${regions[@]}")
  mapfile -t to_after < <("$xwin" same "$held" "$after" "${regions[@]}")
  [ "${#to_before[@]}" -eq "${#offsets[@]}" ] && [ "${#to_after[@]}" -eq "${#offsets[@]}" ] ||
    fail "the board's cells cannot be compared"
  cells=""
  for i in "${!offsets[@]}"; do
    above "${to_before[i]}" 0.85 && continue
    above "${to_after[i]}" 0.85 && continue
    cells="$cells ${offsets[i]}"
  done
  cells="${cells# }"
}
# The held block's cells (in cells) with the pointer on board cell <cx>
# <cy>, judged between two fresh pictures of the board without it (kept in
# bare_before and bare_after); the pointer ends on that cell again.
bare_before=""
bare_after=""
held_cells() {
  local cx="$1" cy="$2" held
  off_board
  sleep 2
  look "$3-bare"
  bare_before="$shot"
  on_cell "$cx" "$cy"
  sleep 3
  look "$3-held"
  held="$shot"
  off_board
  sleep 2
  look "$3-after"
  bare_after="$shot"
  on_cell "$cx" "$cy"
  sleep 1
  footprint "$bare_before" "$held" "$bare_after" "$cx" "$cy"
}
# The held block's cells as the screen shows them now, the pointer left
# where it is on board cell <cx> <cy>, against the bare pictures of the last
# held_cells.
cells_now() {
  look "$3"
  footprint "$bare_before" "$shot" "$bare_after" "$1" "$2"
}
# The held block's cells once two readings in a row agree: a block still
# forming after a drop, or sparks of the pointer's move not yet gone, read
# differently each time on a slow machine.
settled_cells() {
  local cx="$1" cy="$2" last="none" deadline=$((SECONDS + WAIT))
  while :; do
    held_cells "$cx" "$cy" "$3"
    [ "$(sorted "$cells")" = "$last" ] && return 0
    last="$(sorted "$cells")"
    [ "$SECONDS" -lt "$deadline" ] || fail "the held block never read the same twice ($3: $cells)"
  done
}

# Cell offsets (dx,dy ...) in one order, to compare as sets; and turned a
# quarter clockwise about the pointer's cell.
sorted() { tr ' ' '\n' <<<"$1" | sort | tr '\n' ' '; }
quartered() {
  local c out=""
  for c in $1; do out="$out $((0 - ${c#*,})),${c%,*}"; done
  sorted "${out# }"
}
# Whether the cells <all> hold every one of the cells <some>.
holds() {
  local c
  for c in $2; do
    case " $1 " in *" $c "*) ;; *) return 1 ;; esac
  done
}
# Of the offsets <cells> about board cell <cx> <cy>, those on the board: the
# only ones a reading can show.
on_board() {
  local c x y out=""
  for c in $1; do
    x=$(($2 + ${c%,*})) y=$(($3 + ${c#*,}))
    [ "$x" -ge 0 ] && [ "$x" -lt 8 ] && [ "$y" -ge 0 ] && [ "$y" -lt 8 ] && out="$out $c"
  done
  sorted "${out# }"
}

board_taps() {
  local cell before="" n=0
  # A single rune looks the same turned: it is dropped, on cells apart so no
  # run forms, until a block of more is held.
  for cell in "2 2" "5 5" "2 6" "6 1"; do
    n=$((n + 1))
    settled_cells $cell "block-$n"
    [ -n "$cells" ] || fail "no held block on the board"
    case "$cells" in *" "*) before="$cells"; break ;; esac
    say "a single rune held: dropped"
    xdotool click 1
  done
  [ -n "$before" ] || fail "only single runes were dealt"
  say "the held block covers $before"
  # The pointer at rest on the board, a bare right-button tap; then the
  # block's cells looked at until they show it one quarter on: every cell
  # of the reading turned that is on the board (a cell the board's edge
  # hid may come into sight).
  local want got deadline
  want="$(on_board "$(quartered "$before")" $cell)"
  xdotool click 3
  deadline=$((SECONDS + WAIT))
  while :; do
    held_cells $cell turned
    got="$(sorted "$cells")"
    [ "$got" != "$(sorted "$before")" ] && holds "$got" "$want" && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the right-button tap did not turn the held block a quarter ($before, then $cells)"
  done
  say "the right-button tap turned the held block: it covers $cells"

  # Two bare right-button taps 120 ms apart, the second while the first
  # quarter still turns: it asks for that quarter again, so the block turns
  # one quarter about the pointer's cell. Judged on a middle cell, where no
  # cell of the block falls off the board; the turn may take a while on a
  # slow machine.
  settled_cells 4 4 quarter
  local quarter="$cells"
  [ -n "$quarter" ] || fail "no held block on the board's middle"
  want="$(quartered "$quarter")"
  xdotool click --repeat 2 --delay 120 3
  # A look at the block takes a while itself: the wait is measured by the clock.
  deadline=$((SECONDS + WAIT))
  while :; do
    held_cells 4 4 two-taps
    got="$(sorted "$cells")"
    [ "$got" = "$want" ] && break
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "two right-button taps 120 ms apart did not turn the held block one quarter ($quarter, then $cells)"
  done
  say "two right-button taps 120 ms apart turned the held block one quarter: it covers $cells"

  # The right button held: the block keeps turning while it is down, one
  # quarter after the other, a turn being a quarter second of the game's
  # time and each next quarter asked for in the frame after one ends. How
  # many quarters a fixed hold gives depends on how many frames the game
  # draws in it, so the block is watched while the button stays down, the
  # pointer still: the hold passes once a picture shows every cell of the
  # block two or three quarters on. A block that turns once per press only
  # ever shows the quarter it sweeps from where it was to one quarter on,
  # and one that turns on release only where it was. First the block at
  # rest where the two taps left it, no sparks of the pointer's move about
  # it: what the held pictures are judged against.
  local start="$got" half three
  half="$(quartered "$(quartered "$start")")"
  three="$(quartered "$half")"
  held_cells 4 4 before-hold
  deadline=$((SECONDS + WAIT))
  while :; do
    sleep 1
    cells_now 4 4 before-hold
    [ "$(sorted "$cells")" = "$start" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the held block did not come to rest before the hold ($start, then $cells)"
  done
  xdotool mousedown 3
  deadline=$((SECONDS + WAIT))
  while :; do
    cells_now 4 4 holding
    holds "$cells" "$half" || holds "$cells" "$three" && break
    if [ "$SECONDS" -ge "$deadline" ]; then
      xdotool mouseup 3
      fail "the right button held did not turn the held block beyond one quarter ($start, then $cells)"
    fi
  done
  xdotool mouseup 3
  say "the right button held turned the held block beyond one quarter: it showed $cells"

  # The pointer comes to the panel's Menu button and presses in one go.
  off_board
  steady before-menu 300 240 200 100
  local board="$shot"
  xdotool mousemove --window "$win" 100 555 click 1
  wait_for pause "the Menu tap as the pointer arrived did not open the pause menu" \
    eval '! above "$(same "$board" 300 240 200 100)" 0.6'
  say "the pause menu"
  xdotool key Escape
  wait_for resumed "Escape did not close the pause menu" eval 'above "$(same "$board" 300 240 200 100)" 0.9'
  say "back on the board"
}

# ---- first start -------------------------------------------------------------------------
start_game
hand_on 700 120
wait_for title-name "no title with the name window" name_window
# The name window fades in; typed letters wait until it stands.
sleep 2
xdotool type --delay 150 taps
sleep 1
tap 403 395
wait_for name-taken "the Ok tap did not take the name" profile_saved
say "the name window's Ok"

# The main page, the pointer off the menu, as the others are judged from it.
xdotool mousemove --window "$win" 700 120
wait_for title-menu "the title's menu did not come back" title_menu
steady main 300 270 200 160
main="$shot"
options_and_back "first start"

quest_to_board
board_taps
close_game

# ---- second start: the profile is there, the title asks nothing ---------------------------------
start_game
# The hand keeps the title on its menu until the menu is seen (a slow frame
# rate makes its fade in outlast the idle time), then rests: the idle
# credits come. They stay while the pointer moves, as credits the player
# chose do, and a tap leaves them for the menu.
hand_on 700 120
wait_for second-title "no title menu on the second start" main_page
hand_off
credits="gfx/title/credits.jpg"
wait_for idle-show "no idle credits over the resting title" eval 'above "$(like "$credits")" 0.8'
say "the idle credits"
xdotool mousemove --window "$win" 600 150
sleep 3
look idle-show-moved
above "$(like "$credits")" 0.8 || fail "a pointer move ended the idle credits"
say "the idle credits stay as the pointer moves"
xdotool click 1
wait_for back-from-show "the tap did not leave the idle credits" main_page
say "a tap left the idle credits"
# The hand again: a look at the screen can outlast the idle time on a busy
# machine, and the credits would come back before the next tap. The menu
# fades back in as the credits leave, and a page fading in takes no press:
# the tap waits for it to stand, as on the first start.
hand_on 600 150
steady back-from-show 300 270 200 160
options_and_back "second start"

# ---- a double-click on Other game modes ---------------------------------------------------------
# The modes page draws Time attack where the main page has Other game modes:
# the second click of a double-click is aimed at the page the first one left,
# and must not open the board selector (or a saved game's resume page).
# The modes page as one tap shows it, the pointer still on the button.
tap 400 335
wait_for modes "the Other game modes tap did nothing" eval '! above "$(same "$main" 300 270 200 160)" 0.5'
say "the modes page"
steady modes 140 200 520 330
modes="$shot"
tap 400 470
wait_for main-again "the modes page's Main menu tap did nothing" main_page
steady main-again 300 270 200 160
xdotool mousemove --window "$win" 400 335
sleep 0.5
xdotool click --repeat 2 --delay 120 1
# The modes page shown first: by then the game has read both presses. Then
# long enough for the selector to come, were it opened.
wait_for modes-double "the double-click on Other game modes did not open the modes page" \
  eval 'above "$(same "$modes" 140 200 520 330)" 0.85'
sleep 3
look modes-double
above "$(same "$modes" 140 200 520 330)" 0.85 || fail "a double-click on Other game modes went past the modes page"
say "a double-click on Other game modes left the modes page standing"
tap 400 470
wait_for main-last "the Main menu tap after the double-click did nothing" main_page
# ---- end of the double-click ---------------------------------------------------------------------
close_game
exit 0
