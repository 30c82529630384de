#!/usr/bin/env bash
# SIGTERM on the first story page ends the real game at once, as the window's
# close button would: status 0, the options and the new profile written. A
# game that ignores the signal never ends, so the limit only has to tell that
# apart from a slow exit: a sanitized build on a busy machine can take seconds
# to save and tear down, and the way to the page has the session's generous
# waits for the same reason.
# Run under xvfb-run:  close_story.sh <quillimar> <xwin> <assets folder> <picture folder>
. "$(dirname "$0")/xsession.sh"

start_game
# The hand stays on until the tap: on a busy machine the looks that wait for
# the menu to stand can outlast the title's idle time, and its idle credits
# would take the tap meant for Play quest.
hand_on 400 250
first_name story

# ---- Play quest, to the first story page ---------------------------------------------------
title="gfx/title/velmora-title.jpg"
# A menu still fading in takes no press.
steady menu 300 270 200 160
tap 401 289
hand_off
wait_for story "the Play quest tap did nothing" eval '! above "$(like "$title")" 0.3 && ! above "$(like gfx/title/credits.jpg)" 0.5'
# The page itself, past its fade in: the picture under its text (some of it
# covered by the text and the buttons).
wait_for story-page "no story page" eval 'above "$(like gfx/story/bottom.png 0 381)" 0.5'
say "the first story page"

# ---- the signal ---------------------------------------------------------------------------------
rm -f "$prefs/data/options.tsc"
kill -TERM "$pid"
sent=$(date +%s%N)
while kill -0 "$pid" 2>/dev/null; do
  [ $(( ($(date +%s%N) - sent) / 1000000 )) -lt 30000 ] || fail "the game still ran 30 s after SIGTERM on the story page"
  sleep 0.05
done
ms=$(( ($(date +%s%N) - sent) / 1000000 ))
wait "$pid"
rc=$?
pid=""
say "the game ended $ms ms after SIGTERM, with status $rc"
[ "$rc" -eq 0 ] || fail "status $rc after SIGTERM"
[ -s "$prefs/data/options.tsc" ] || fail "the options were not written on the way out"
grep -q 'story' "$prefs/data/options.tsc" || fail "the options do not name the new profile"
[ -s "$prefs/profiles/story.dat" ] || fail "the profile file is missing"
exit 0
