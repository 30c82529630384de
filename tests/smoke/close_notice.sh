#!/usr/bin/env bash
# A close request while the system's own notice box is up ends the real game:
# a damaged options file is told at start-up, before the game's window
# opens; SIGTERM (a shutdown's close request) comes while the box waits for
# its answer. The game must end by itself, status 0, with the file it could
# not read whole left as it was. The box needs the X server's core fonts
# (scripts/setup installs them).
# Run under xvfb-run:  close_notice.sh <quillimar> <xwin> <assets folder> <picture folder>
. "$(dirname "$0")/xsession.sh"
unset QUILL_NOTIFY_STDERR

mkdir -p "$prefs/data"
printf 'Settings{\n\tmusicVol=0.25\n\t%%%% broken\n}\n' >"$prefs/data/options.tsc"
damaged="$(cat "$prefs/data/options.tsc")"

# The game in the background; the box found by its title in the server's
# window tree (xdotool's search does not read the name the box sets).
"$exe" &
pid=$!
box=""
deadline=$((SECONDS + WAIT))
while [ -z "$box" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the game ended before its notice was shown"
  [ "$SECONDS" -lt "$deadline" ] || fail "no window appeared"
  sleep 1
  box="$(xwininfo -root -tree | grep -m1 '"Quillimar"' || true)"
done
win="$(awk '{print $1}' <<<"$box")"
size="$(grep -oE '[0-9]+x[0-9]+\+' <<<"$box" | head -1 | tr -d +)"
WIDTH="${size%x*}"
HEIGHT="${size#*x}"
say "a window of $WIDTH x $HEIGHT came up"
# The only window the game can have shown yet is the box: smaller than the
# game's 800 x 600.
[ "$WIDTH" -lt 800 ] && [ "$HEIGHT" -lt 600 ] ||
  fail "the first window is no system box (are the X server's core fonts installed?)"
look box

kill -TERM "$pid"
deadline=$((SECONDS + WAIT))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end after the close request under its notice"
  sleep 0.2
done
wait "$pid"
rc=$?
pid=""
say "the game ended with status $rc"
[ "$rc" -eq 0 ] || fail "status $rc after the close request"
[ "$(cat "$prefs/data/options.tsc")" = "$damaged" ] || fail "the options file not read whole was written over"
exit 0
