# A player plays: a Deathmatch against two computer players started from the
# menu; a move order with the left button and a wave with a right drag; the
# turn ended with "End Turn" and with Tab, each action phase moving the clock
# by 1.00; the help overlay (F1) and the score table (F10); a chat line; the
# views (F2) and the grid (F3); "Quit" back to the menu. Then a duel played to
# its end screen and restarted with R.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

TEXT=110      # control panel, help, chat, end panel
BUTTON=100    # button labels
ORDERS=(372 3)

make_game_copy
use_palettes
printf 'name = Tester\nbots = 2\nrace = 0\ngametype = 0\n' >>"$GAME/settings.ini"

start_in_game
check_screen game-start 0 \
  text "$(centred 400 "End Turn")" 581 $BUTTON "End Turn" \
  text 2 588 $TEXT "Time: 000.00" \
  text 120 588 $TEXT "Enemies: 2" \
  text 2 3 $TEXT "E: 10000" \
  text "${ORDERS[@]}" $TEXT "Action: Collecting Energy"

# The planet stands at the centre of the view. A move: hold the left button.
press_button 1 520 330
check_screen move-order 0 text "${ORDERS[@]}" $TEXT "Action: Opening Wormhole"

# A wave: press the right button where it should go and drag sideways.
xdotool mousemove --window "$WINDOW_ID" 600 300; sleep 0.1
xdotool mousedown 3; sleep 0.1
xdotool mousemove --window "$WINDOW_ID" 600 200; sleep 0.2
xdotool mouseup 3; sleep 0.2
park_mouse
check_screen wave-order 0 text "${ORDERS[@]}" $TEXT "Action: Destroying Space" text 600 3 $TEXT "Cost: 10000"

click 400 585      # End Turn
sleep 0.6
shot=$(screenshot mid-action)
"$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" notext 2 588 $TEXT "Time: 000.00" \
  || fail "the action phase did not start (see $shot)"
wait_clock "Time: 001.00"

hold_key Tab
wait_clock "Time: 002.00"

# Help overlay while F1 is held, score table while F10 is held.
xdotool keydown --window "$WINDOW_ID" F1; sleep 0.4
check_screen help 0 \
  text 12 104 $TEXT "Current Energy Reserves" \
  text 12 503 $TEXT "Game Time(seconds)" \
  text 102 204 $TEXT "Your Planet"
xdotool keyup --window "$WINDOW_ID" F1; sleep 0.2

xdotool keydown --window "$WINDOW_ID" F10; sleep 0.4
shot=$(screenshot scores)
xdotool keyup --window "$WINDOW_ID" F10; sleep 0.2
found=0
for row in 0 1 2; do   # scores are equal or not: the local planet is on one row, in 128
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
      text 320 $((277 + 15 * row + 4)) 128 "Tester" >/dev/null; then found=1; fi
done
[ "$found" -eq 1 ] || fail "the score table does not list Tester (see $shot)"
note "scores: Tester is listed"

# A chat line.
hold_key Return
type_text "hello there"
hold_key Return
sleep 0.3
check_screen chat 0 text 10 554 $TEXT "Tester: hello there"

# Views and grid change the picture.
before=$(screenshot view-0)
hold_key F2
after=$(screenshot view-1)
[ "$(pixels_changed "$before" "$after")" -gt 10000 ] || fail "F2 did not change the background"
hold_key F3
grid=$(screenshot grid-off)
[ "$(pixels_changed "$after" "$grid")" -gt 100 ] || fail "F3 did not hide the grid"
note "F2 and F3 change the view"

# "Quit" in the planning phase: back to the title screen.
click 760 592
sleep 1
check_screen back-in-menu 0 text "$(centred 400 "New Game")" 446 $BUTTON "New Game"
close_window
wait_exit 30
[ "$GAME_RC" -eq 1 ] || fail "exit code $GAME_RC"

# A duel to the end: two planets 12 pixels apart, every hit deadly.
use_duel_mission
# The first game wrote the settings back: replace the keys, don't repeat them.
sed -i -e '/^bots *=/d' -e '/^damage_x *=/d' "$GAME/settings.ini"
printf 'bots = 1\ndamage_x = 100\n' >>"$GAME/settings.ini"

start_in_game
check_screen duel-start 0 text 120 588 $TEXT "Enemies: 1"
fire_duel_wave_to_the_end
shot=$END_SHOT
if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
    text "$(centred 400 "You Have Won!")" 296 $TEXT "You Have Won!" >/dev/null; then
  note "end screen: won"
else
  check_screen end-lost 0 text "$(centred 400 "You Have Lost...")" 296 $TEXT "You Have Lost..."
  note "end screen: lost"
fi

hold_key r
sleep 4
check_screen restarted 0 text 2 588 $TEXT "Time: 000.00" text 120 588 $TEXT "Enemies: 1"
close_window
wait_exit 30
[ "$GAME_RC" -eq 1 ] || fail "exit code $GAME_RC"
