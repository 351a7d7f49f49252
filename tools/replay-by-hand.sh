#!/usr/bin/env bash
# A window match steered by hand, recorded, then played back headless: real
# mouse input (xdotool's clicks and drags on a private Xvfb) goes through the
# window's own events into the replay, and the playback must match every
# check value and give the same events, line for line.
#   tools/replay-by-hand.sh [game-binary] [seconds]
# (default build/debug/src/app/dashers, 30 s of game time). Needs Xvfb and
# xdotool. On a failure the files stay in the folder it names.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/debug/src/app/dashers}")
seconds=${2:-30}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "replay-by-hand: needs $tool (apt-get install ${tool,,})" >&2; exit 2; }
done
[ -x "$game" ] || { echo "replay-by-hand: no game at $game" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dashers-by-hand-XXXXXX")
xvfb=
player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A display number nobody uses; Xvfb tells through -displayfd which it took.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 720x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 -u "$fd" display || { echo "replay-by-hand: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

# The recording: a window, no autopilot; the run ends after its game time.
(cd "$work" && exec "$game" --seconds "$seconds" --seed 5 --data-dir data --trace recorded.jsonl \
  --record hand.replay >recorded.txt 2>&1) &
player=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dashers$' | head -n 1)
[ -n "$window" ] || { echo "replay-by-hand: the game's window did not show" >&2; cat "$work/recorded.txt" >&2; exit 1; }
# The window is 540 x 960, the screens 1080 units wide: PLAY stands 485
# units above the bottom.
# Whether the lobby is on screen: its blue VIBRO button stands where a match
# has its dark pause button.
lobby_shown() {
  [ "$(import -window "$window" png:- 2>/dev/null |
    convert png:- -format '%[fx:p{470,25}.b > 0.8 && p{470,25}.r < 0.4]' info: 2>/dev/null)" = 1 ]
}
# wait_for WHAT TEST...: up to 60 s, looking twice a second.
wait_for() {
  local what=$1 tries
  shift
  for tries in $(seq 120); do "$@" && return 0; sleep 0.5; done
  echo "replay-by-hand: waited in vain for $what" >&2
  exit 1
}
wait_for "the lobby" lobby_shown
# A click, held as a hand holds it, on PLAY; once more if the first came
# before the lobby took input.
for tries in 1 2 3; do
  xdotool mousemove --window "$window" 270 718
  sleep 0.2
  xdotool mousedown 1 sleep 0.15 mouseup 1
  sleep 1
  lobby_shown || break
done
wait_for "the match to start" eval '! lobby_shown'
# A hand on the mouse: press below the dasher and draw loops for a while,
# let go, press again lower and draw them the other way round.
for round in 0 1; do
  xdotool mousemove --window "$window" 270 $((620 + 60 * round)) mousedown 1
  awk -v r="$round" 'BEGIN { for (i = 0; i <= 90; ++i) { a = i / 30 * 6.2832
    printf "%d %d\n", 270 + (r ? -1 : 1) * 120 * sin(a), 620 + 60 * r - 80 * sin(2 * a) } }' |
    while read -r x y; do
      xdotool mousemove --window "$window" "$x" "$y"
      steps=$((${steps:-0} + 1))
      [ "$round$steps" = 060 ] && { import -window root "$work/steered.png" 2>/dev/null & }
      sleep 0.04
    done
  xdotool mouseup 1
  sleep 0.5
done
wait "$player" || { echo "replay-by-hand: the recording run failed:" >&2; cat "$work/recorded.txt" >&2; exit 1; }
player=
kill "$xvfb" 2>/dev/null || true
xvfb=

cat "$work/recorded.txt"
# The click started the match, and the drags ran the dasher into food.
eaten=$(sed -n '/"signal":"TrackLevelStart"/,$p' "$work/recorded.jsonl" | grep -c '"signal":"CurrentPlayerConsumedFood"' || true)
[ "$eaten" -gt 0 ] || { echo "replay-by-hand: no match started, or the dasher never ran into food in it" >&2; exit 1; }
(cd "$work" && env -u DISPLAY "$game" --replay hand.replay --headless --trace played.jsonl >played.txt 2>&1) ||
  { cat "$work/played.txt"; echo "replay-by-hand: the playback did not match (folder $work)" >&2; exit 1; }
cat "$work/played.txt"
cmp -s "$work/recorded.jsonl" "$work/played.jsonl" ||
  { echo "replay-by-hand: the played events differ from the recorded ones (folder $work)" >&2; exit 1; }
echo "The hand-steered window match ($(wc -l <"$work/recorded.jsonl") events, $eaten bites of food, $(stat -c %s "$work/hand.replay") bytes of replay) played back headless the same."
rm -rf "$work"
