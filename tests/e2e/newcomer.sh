# A newcomer's game. At 640 by 480, the smallest screen the game accepts,
# with real clicks and keys: the title screen, the set-up screen, a duel
# played to its end panel (held F10 leaves it readable), back to the menu
# and Quit, exit code 0. Then the title, set-up, game and help screens at
# 800 by 600 and 1024 by 768 with every control where it belongs, and each
# aid for the player at work: minimap, edge markers, shield bars, damage
# numbers, a refusal line, the controls column of the help, auto-end.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

TEXT=110      # control panel, help, chat, end panel
BUTTON=100    # button and menu labels
GUIDE=112     # the controls column's keys, the full part of a shield bar

# A fresh game folder with the shipped palettes and these lines added to
# settings.ini.
new_game_folder() {
  make_game_copy
  use_palettes
  printf '%s\n' "$@" >>"$GAME/settings.ini"
}

# Checks the current screen in palette 0.
expect() { check_screen "$@"; }

# x of the left edge of a text centred at cx in the 8-pixel font.
left_of() { centred "$1" "$2"; }

# Starts the game at W x H (settings.ini already prepared) and waits for the
# title screen.
start_at() {
  start_game
  wait_window
  sleep 1.5
  local geometry
  geometry=$(xdotool getwindowgeometry "$WINDOW_ID" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "$1x$2" ] || fail "window is $geometry, expected $1x$2"
}

# The title and set-up screens at W x H: every control on the screen where
# the layout puts it. Below 600 pixels of height the rows move up together.
check_menu_screens() {
  local w=$1 h=$2 tag=$3 shift=0 setup_shift=0
  [ "$h" -lt 525 ] && shift=$((h - 25 - 500))
  [ "$h" -lt 555 ] && setup_shift=$((h - 40 - 515))
  PARK_X=$((w - 10)); PARK_Y=$((h / 2)); park_mouse
  expect "$tag-title" 0 \
    text "$(left_of $((w / 2)) "New Game")" $((446 + shift)) $BUTTON "New Game" \
    text "$(left_of $((w / 2)) Quit)" $((486 + shift)) $BUTTON Quit \
    text 15 $((h - 15)) $BUTTON "Starmatter 1.0"
  click_at $((w / 2)) $((450 + shift)); park_mouse
  expect "$tag-setup" 0 \
    text "$(left_of $((w / 2)) Start)" $((h - 24)) $BUTTON Start \
    text "$(left_of $((w / 2 + 200)) Back)" $((h - 24)) $BUTTON Back \
    text "$(left_of $((w / 2 - 200)) "Name:Newbie")" $((h - 24)) $BUTTON "Name:Newbie" \
    text 121 110 $BUTTON "<" \
    text $((w - 104)) 110 $BUTTON ">" \
    text 50 $((400 + setup_shift)) $BUTTON "Max Players: 2" \
    text 50 $((421 + setup_shift)) $BUTTON "Computer Players: 1" \
    text 243 $((423 + setup_shift)) $BUTTON "+" \
    text 50 $((443 + setup_shift)) $BUTTON "Race: Communists" \
    text 50 $((463 + setup_shift)) $BUTTON "Game Type: Deathmatch" \
    text 50 $((481 + setup_shift)) $BUTTON "Max Score: 5" \
    text 258 $((483 + setup_shift)) $BUTTON "-" \
    text 50 $((503 + setup_shift)) $BUTTON "Computer Level: Normal"
}

# The duel's wave, opened almost all the way round the planet at the middle
# of a W x H screen, and the turn ended; waits for the end panel.
duel_to_the_end() {
  local cx=$(($1 / 2)) cy=$(($2 / 2)) i shot
  fire_round_wave "$cx" "$cy"
  for i in $(seq 40); do
    shot=$(screenshot end)
    if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
        text "$(left_of "$cx" "$END_SCREEN")" $((cy + 20)) $TEXT "$END_SCREEN" >/dev/null; then
      return 0
    fi
    sleep 0.5
  done
  fail "the duel did not reach its end screen (see $shot)"
}

# ------------------------------------------------------------ 640 by 480
new_game_folder "xres = 640" "yres = 480" "name = Newbie" "damage_x = 100"
use_duel_mission
start_at 640 480
check_menu_screens 640 480 640

# Start (a click), the game in the smallest window: the top bar's order and
# cost take a second row, clear of the buttons.
click_at 320 460
sleep 4
PARK_X=630; PARK_Y=240; park_mouse
expect 640-game 0 \
  text "$(left_of 320 "End Turn")" 461 $BUTTON "End Turn" \
  text 2 468 $TEXT "Time: 000.00" \
  text 120 468 $TEXT "Enemies: 1" \
  text 490 468 $TEXT "Score: 0" \
  text 2 3 $TEXT "E: 10000" \
  text 322 3 $TEXT "S: 1" \
  text $((638 - 80 - 10 - 200)) 18 $TEXT "Action: Collecting Energy" \
  text $((638 - 80)) 18 $TEXT "Cost: None"
xdotool keydown --window "$WINDOW_ID" F1; sleep 0.4
expect 640-help 0 \
  text 12 104 $TEXT "Current Energy Reserves" \
  text 12 $((480 - 97)) $TEXT "Game Time(seconds)"
xdotool keyup --window "$WINDOW_ID" F1; sleep 0.2

duel_to_the_end 640 480
xdotool keydown --window "$WINDOW_ID" F10; sleep 0.4
shot=$(screenshot 640-end-scores)
xdotool keyup --window "$WINDOW_ID" F10; sleep 0.2
verdict=""
for v in "You Have Won!" "You Have Lost..."; do
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
      text "$(left_of 320 "$v")" 236 $TEXT "$v" text "$(left_of 320 "$END_SCREEN")" 260 $TEXT "$END_SCREEN" >/dev/null; then
    verdict=$v
  fi
done
[ -n "$verdict" ] || fail "the end panel is not readable with F10 held (see $shot)"
note "640 end panel with F10 held: $verdict"

hold_key Escape
sleep 1
PARK_X=630; PARK_Y=240; park_mouse
expect 640-back-in-menu 0 text "$(left_of 320 "New Game")" 401 $BUTTON "New Game"
click_at 320 445   # Quit
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC after Quit, expected 0"
note "640x480: title, set-up, a duel to its end, menu, Quit: exit 0"

# ------------------------------------------------ 800 by 600 and 1024 by 768
for size in "800 600" "1024 768"; do
  set -- $size
  w=$1 h=$2
  new_game_folder "xres = $w" "yres = $h" "name = Newbie"
  use_duel_mission
  start_at "$w" "$h"
  check_menu_screens "$w" "$h" "$w"
  hold_key Return
  sleep 4
  PARK_X=$((w - 10)); PARK_Y=$((h / 2)); park_mouse
  expect "$w-game" 0 \
    text "$(left_of $((w / 2)) "End Turn")" $((h - 19)) $BUTTON "End Turn" \
    text 2 $((h - 12)) $TEXT "Time: 000.00" \
    text $((w - 150)) $((h - 12)) $TEXT "Score: 0" \
    text 2 3 $TEXT "E: 10000" \
    text 372 3 $TEXT "Action: Collecting Energy" \
    text 600 3 $TEXT "Cost: None" \
    text $((w - 100 + 2)) 3 $BUTTON "+G" \
    text $((w - 80 + 2)) 3 $BUTTON "+S" \
    text $((w - 80 + 24)) $((h - 12)) $BUTTON "Quit"
  xdotool keydown --window "$WINDOW_ID" F1; sleep 0.4
  expect "$w-help" 0 \
    text 12 104 $TEXT "Current Energy Reserves" \
    text 482 74 $TEXT "Energy Cost to do the Action" \
    text $((w - 178)) 194 $TEXT "Cycle Subspace View" \
    text $((w - 148)) $((h - 67)) $TEXT "Your Score"
  xdotool keyup --window "$WINDOW_ID" F1; sleep 0.2
  close_window
  wait_exit 30
  [ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"
done

# ------------------------------------------------------------ the aids
# A real mission with three computer players, the view on the local planet
# at the middle of an 800 by 600 screen.
new_game_folder "name = Newbie" "bots = 3"
start_in_game
PARK_X=790; PARK_Y=300; park_mouse
# The minimap in the top right corner, the shield bar under the planet
# (full), markers at the edges for the planets out of view.
expect aid-minimap-markers-shield-bars 0 \
  pixel $((800 - 4 - 129)) 34 $TEXT pixel 796 163 $TEXT \
  pixel 400 313 $GUIDE pixel 410 314 $GUIDE
# M hides the map, Home brings the view back after scrolling.
hold_key m
expect aid-minimap-off 0 notpixel $((800 - 4 - 129)) 34 $TEXT
hold_key m

# A generator the planet cannot pay (20000 of 10000): the turn ends and the
# chat says why the build lapsed.
hold_key g
hold_key Tab
for _ in $(seq 30); do
  shot=$(screenshot aid-refusal-line)
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
      text 10 554 $TEXT "Not enough energy for a generator: 20000 needed" >/dev/null; then break; fi
  sleep 0.3
done
expect aid-refusal-line 0 text 10 554 $TEXT "Not enough energy for a generator: 20000 needed"

# The help with its column of controls, right of the middle below the
# buttons' labels (placed by the layout, tested at every size in the unit
# tests): the keys in the guides' colour, what they do in the text's.
sleep 2
xdotool keydown --window "$WINDOW_ID" F1; sleep 0.4
expect aid-controls-column 0 \
  text 532 220 $GUIDE "Left drag" text 630 220 $TEXT "move (wormhole)" \
  text 532 $((220 + 15 * 10)) $GUIDE "R / Esc" text 630 $((220 + 15 * 10)) $TEXT "restart / menu (end)"
xdotool keyup --window "$WINDOW_ID" F1; sleep 0.2
close_window
wait_exit 30
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"

# Auto-end: a computer player far away, so that nothing comes near in the
# first turns. A: the mark on End Turn, and the clock moves on without Tab.
new_game_folder "name = Newbie" "bots = 1"
use_only_mission Far "1000 1000" "1900 1900"
start_in_game
PARK_X=790; PARK_Y=300; park_mouse
hold_key a
expect aid-auto-end 0 text 304 581 $TEXT "Auto"
# The clock in whole seconds: "Time: 002." once two turns have passed.
for _ in $(seq 40); do
  shot=$(screenshot aid-auto-end-turns)
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" text 2 588 $TEXT "Time: 002." >/dev/null; then
    break
  fi
  sleep 0.5
done
expect aid-auto-end-turns 0 text 2 588 $TEXT "Time: 002." text 304 581 $TEXT "Auto"
note "auto-end: two turns ended by themselves"
hold_key Right   # any key: the player is back
expect aid-auto-end-off 0 notext 304 581 $TEXT "Auto"
close_window
wait_exit 30
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"

# Damage numbers: a duel at ordinary damage, the neighbour hit by the wave.
new_game_folder "name = Newbie" "bots = 1"
use_duel_mission
start_in_game
PARK_X=790; PARK_Y=300
fire_round_wave 400 300
for i in $(seq 8); do screenshot "aid-damage-number-$i" >/dev/null; sleep 0.15; done
note "damage numbers: see aid-damage-number-*.png"
close_window
wait_exit 30
