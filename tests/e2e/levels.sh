# The computer players' level: the set-up screen's "Computer Level" row
# cycles Normal, Hard, Easy with real clicks; a game against a Hard computer
# player runs turn after turn (its thinking never stalls the window); the
# level chosen is written back to settings.ini and shown again on the next
# start.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

TEXT=100
PANEL=110
LEVEL_ROW=(100 507)
level() { LEVEL=(text 50 503 $TEXT "Computer Level: $1"); }

# Waits until the screen shows what the checks ask for (or fails).
wait_screen() {  # wait_screen NAME SECONDS CHECK...
  local name=$1 seconds=$2 i shot
  shift 2
  for i in $(seq $((seconds * 2))); do
    shot=$(screenshot "$name")
    if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" "$@" >/dev/null; then
      note "$name: as expected"
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for $name"
    sleep 0.5
  done
  fail "$name never showed (see $shot)"
}

make_game_copy
use_palettes
printf 'name = Tester\nbots = 1\nrace = 0\ngametype = 0\n' >>"$GAME/settings.ini"

start_game
wait_window
sleep 1.5
park_mouse
click 400 450  # New Game
level Normal; check_screen level-normal 0 "${LEVEL[@]}"
click "${LEVEL_ROW[@]}"
level Hard; check_screen level-hard 0 "${LEVEL[@]}" notext 50 503 $TEXT "Computer Level: Normal"
click "${LEVEL_ROW[@]}"
level Easy; check_screen level-easy 0 "${LEVEL[@]}"
click "${LEVEL_ROW[@]}"
click "${LEVEL_ROW[@]}"
level Hard; check_screen level-hard-again 0 "${LEVEL[@]}"

# A game against the Hard player: three turns ended with Tab, each one
# thought out by the computer and played to its end.
hold_key Return
wait_screen in-game 60 text "$(centred 400 "End Turn")" 581 $TEXT "End Turn"
for t in 1 2 3; do
  hold_key Tab
  wait_screen "turn-$t" 30 text 2 588 $PANEL "Time: 00$t.00"
done
click 760 592  # Quit, in the planning phase
wait_screen back-in-menu 20 text "$(centred 400 "New Game")" 446 $TEXT "New Game"
click_at 400 490  # Quit
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0 (a normal quit)"
[ "$(settings_value ai_level)" = 2 ] || fail "settings.ini: ai_level is '$(settings_value ai_level)', expected 2"

# Started again: the level is the one chosen.
start_game
wait_window
sleep 1.5
park_mouse
click 400 450
check_screen level-kept 0 "${LEVEL[@]}"
click 600 580  # Back
click_at 400 490
wait_exit 20
[ "$(settings_value ai_level)" = 2 ] || fail "settings.ini: ai_level is '$(settings_value ai_level)' after the second run"
