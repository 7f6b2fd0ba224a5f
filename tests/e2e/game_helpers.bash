# Helpers of the end-to-end tests that play a game; sourced after lib.bash
# and menu_helpers.bash.

END_SCREEN="Press Esc to Quit, or R to Restart..."

# Mouse presses long enough to span a frame or two of the game.
press_button() {  # press_button BUTTON X Y
  xdotool mousemove --window "$WINDOW_ID" "$2" "$3"; sleep 0.1
  xdotool mousedown "$1"; sleep 0.15; xdotool mouseup "$1"; sleep 0.25
}

# Starts the game and the selected mission from the menu.
start_in_game() {
  start_game
  wait_window
  park_mouse
  sleep 1
  click 400 450     # New Game
  hold_key Return   # Start with the selected mission
  sleep 4           # the loading screen
}

# The only mission: two planets 12 pixels apart, so that one wave ends it.
use_duel_mission() {
  rm -f "$GAME"/missions/*.mis
  cat >"$GAME/missions/duel.mis" <<'MIS'
name = Duel
space_file = open_field_space.png
subspace_file = open_field_subspace.png
start0 = 1000 1000
start1 = 1012 1000
MIS
}

# In a duel: a wave opened almost all the way round hits the neighbour on
# either side; the turn ends and the game runs to its end screen, whose
# screenshot is left in END_SHOT.
fire_duel_wave_to_the_end() {
  local i
  xdotool mousemove --window "$WINDOW_ID" 500 300; sleep 0.1
  xdotool mousedown 3; sleep 0.1
  xdotool mousemove --window "$WINDOW_ID" 300 306; sleep 0.2
  xdotool mouseup 3; sleep 0.2
  park_mouse
  hold_key Tab
  for i in $(seq 40); do
    END_SHOT=$(screenshot end)
    if "$E2E_BUILD_DIR/e2e/screen-check" "$END_SHOT" "$GAME/palettes/${PALETTES[0]}" \
        text "$(centred 400 "$END_SCREEN")" 320 110 "$END_SCREEN" >/dev/null; then
      return 0
    fi
    sleep 0.5
  done
  fail "the duel did not reach its end screen (see $END_SHOT)"
}

# Waits until the control panel's clock shows the text given.
wait_clock() {
  local want=$1 i shot
  for i in $(seq 60); do
    shot=$(screenshot clock)
    if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" text 2 588 110 "$want" >/dev/null; then
      note "clock shows $want"
      return 0
    fi
    sleep 0.5
  done
  fail "the clock never showed $want (see $shot)"
}

# Whole-window difference between two screenshots, in pixels.
pixels_changed() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
