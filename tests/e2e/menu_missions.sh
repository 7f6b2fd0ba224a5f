# The game never starts without a mission it can build. With no missions
# folder the set-up screen says so, and Start and Enter do nothing; a mission
# whose image is missing is listed without a preview, with the reason, and
# refused the same way. Quit still works in both cases.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"

TEXT=100
WARNING=120
NO_MISSIONS="No missions found: put mission files (*.mis) into the missions folder."
CANNOT_PLAY="This mission cannot be played:"

# Start and Enter on the set-up screen, then the screen must still be there.
try_to_start() {
  click 400 580
  hold_key Return
  sleep 1
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
}

make_game_copy
use_palettes
rm -rf "$GAME/missions"

start_game
wait_window
sleep 1.5
park_mouse
click 400 450
NOTHING=(text "$(centred 400 "$NO_MISSIONS")" 110 $WARNING "$NO_MISSIONS" text "$(centred 400 Start)" 576 $TEXT Start)
check_screen no-missions 0 "${NOTHING[@]}"
try_to_start
check_screen no-missions-still 0 "${NOTHING[@]}"
click 600 580
click_at 400 490
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"

mkdir "$GAME/missions"
cat >"$GAME/missions/broken.mis" <<'MIS'
name = Broken
space_file = nothing_here.png
subspace_file = nothing_here.png
start0 = 100 100
start1 = 900 900
MIS
start_game
wait_window
sleep 1.5
park_mouse
click 400 450
REFUSED=(
  text "$(centred 400 "$CANNOT_PLAY")" 215 $WARNING "$CANNOT_PLAY"
  text "$(centred 400 "No preview")" 110 $TEXT "No preview"
  text "$(centred 400 Broken)" 193 112 Broken
  text 50 400 $TEXT "Max Players: 2"
)
check_screen broken 0 "${REFUSED[@]}"
try_to_start
check_screen broken-still 0 "${REFUSED[@]}"
click 600 580
click_at 400 490
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"
