# Recorded games: a game played with real clicks and keys (a wave, a move,
# End Turn and Tab), then Quit, leaves a replay in replays/; the headless
# player checks every turn of it; the title screen's "Replays" lists it; and
# watched with `starmatter --replay`, paused and stepped turn by turn, it
# shows the same world as the game did at the same turn.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

TEXT=110
# The world without the panels (top 32 rows: panel and the replay's status
# strip; bottom 40: the clock row and End Turn or the replay's turn counter)
# and without the middle rows where the end of a replay is announced.
WORLD_TOP="800x253+0+32"
WORLD_BOTTOM="800x234+0+326"

# Pixels that differ between two screenshots within one region.
region_diff() {
  local a b
  a=$(mktemp --suffix=.png) b=$(mktemp --suffix=.png)
  convert "$1" -crop "$3" +repage "$a"
  convert "$2" -crop "$3" +repage "$b"
  # compare exits 1 when the images differ: the count is what matters.
  compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1 || true
  rm -f "$a" "$b"
}

make_game_copy
use_palettes
printf 'name = Tester\nbots = 2\nrace = 0\ngametype = 0\nchat = 3\n' >>"$GAME/settings.ini"

start_in_game
# Turn 1: a wave dragged open to the right, ended with the "End Turn" button.
xdotool mousemove --window "$WINDOW_ID" 600 300; sleep 0.1
xdotool mousedown 3; sleep 0.1
xdotool mousemove --window "$WINDOW_ID" 600 200; sleep 0.2
xdotool mouseup 3; sleep 0.2
park_mouse
check_screen wave-order 0 text 372 3 $TEXT "Action: Destroying Space"
click 400 585
wait_clock "Time: 001.00"
# Turn 2: a move (hold the left button), ended with Tab.
press_button 1 470 340
check_screen move-order 0 text 372 3 $TEXT "Action: Opening Wormhole"
park_mouse
hold_key Tab
wait_clock "Time: 002.00"
xdotool mousemove --window "$WINDOW_ID" 790 8; sleep 0.5
game_shot=$(screenshot game-turn-2)
click 760 592   # Quit
sleep 1
check_screen back-in-menu 0 text "$(centred 400 "New Game")" 446 100 "New Game"

# The list of replays on the title screen.
click 400 470
check_screen replay-list 0 text "$(centred 400 "Replays")" 16 112 "Replays" text 626 40 128 "Quit after 2 turns"
hold_key Escape
close_window
wait_exit 30

shopt -s nullglob
replays=("$GAME"/replays/*.smr)
[ "${#replays[@]}" -eq 1 ] || fail "expected one replay, found ${#replays[@]}"
parts=("$GAME"/replays/*.part)
[ "${#parts[@]}" -eq 0 ] || fail "a piece of a replay was left behind"
note "replay: ${replays[0]}"

# Played back with no window: every turn matches.
"$GAME/starmatter-autoplay" --data-dir "$GAME" --replay "${replays[0]}" >"$E2E_OUT/check.txt" 2>&1 ||
  fail "the headless replay failed: $(cat "$E2E_OUT/check.txt")"
grep -q "replay matches: 2 turns" "$E2E_OUT/check.txt" || fail "unexpected check: $(cat "$E2E_OUT/check.txt")"
note "starmatter-autoplay --replay: $(head -n 1 "$E2E_OUT/check.txt" | cut -c1-60)..."

# Watched in the window: paused at once, then one turn at a time with Right.
(cd / && exec "$GAME/starmatter" --replay "${replays[0]}") >"$E2E_OUT/watch-stdout.txt" 2>&1 &
GAME_PID=$!
wait_window
for i in $(seq 40); do  # the loading screen, then the first frame of turn 1
  hold_key space
  if "$E2E_BUILD_DIR/e2e/screen-check" "$(screenshot watching)" "$GAME/palettes/${PALETTES[0]}" \
      text "$(centred 400 "Turn 1 of 2  Paused")" 578 $TEXT "Turn 1 of 2  Paused" >/dev/null; then
    break
  fi
done
check_screen paused 0 text "$(centred 400 "Turn 1 of 2  Paused")" 578 $TEXT "Turn 1 of 2  Paused"
hold_key Right
check_screen stepped-1 0 text "$(centred 400 "Turn 1 of 2  Paused")" 578 $TEXT "Turn 1 of 2  Paused" \
  text 2 588 $TEXT "Time: 001.00"
hold_key Right
xdotool mousemove --window "$WINDOW_ID" 790 8; sleep 0.5
watch_shot=$(screenshot replay-turn-2)
"$E2E_BUILD_DIR/e2e/screen-check" "$watch_shot" "$GAME/palettes/${PALETTES[0]}" text 2 588 $TEXT "Time: 002.00" ||
  fail "the replay did not reach turn 2 (see $watch_shot)"
# The same world: only the pulsing colour of the player's planet may differ.
for region in "$WORLD_TOP" "$WORLD_BOTTOM"; do
  diff=$(region_diff "$game_shot" "$watch_shot" "$region")
  note "turn 2, region $region: $diff pixels differ"
  [ "$diff" -le 60 ] || fail "the replay's world differs from the game's at turn 2 ($diff pixels in $region)"
done

# Speed keys and Tab: the status line follows.
hold_key space plus
check_screen faster 0 text "$(centred 400 "Turn 2 of 2  2x")" 578 $TEXT "Turn 2 of 2  2x"
hold_key Tab
shot=$(screenshot watching-another)
"$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" notext 2 20 $TEXT "Replay - watching Tester (Tab)" ||
  fail "Tab did not switch to another planet's panel (see $shot)"
hold_key Escape
sleep 1
check_screen back-from-replay 0 text "$(centred 400 "New Game")" 446 100 "New Game"
close_window
wait_exit 30
