# A player sets up a game with mouse and keyboard only: the title screen, New
# Game, missions with the arrow keys and the "<" ">" buttons, race, game
# type, computer players and score limit with their limits, the name box
# (typing, Backspace, Escape, Enter), palettes with F5/F6, a game started
# and back, Back and Quit. Started again, the game shows every choice and
# settings.ini holds them. Each screen is checked pixel for pixel where its
# labels and the mission frame must be, in the colours of the palette in use.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"

make_game_copy
use_palettes
read_missions
count=${#MIS_NAMES[@]}
[ "$count" -ge 3 ] || fail "the game folder needs at least 3 missions, has $count"
last=$((count - 1))
note "missions in scan order: ${MIS_NAMES[*]} (start points ${MIS_MAX[*]})"

# Palette indices the menu draws in.
TEXT=100
HOVER=120
NAME=112
CREDIT_LEFT="Starmatter 1.0"
CREDIT_RIGHT="F5/F6 change the colours - made with Allegro"
# The cursor's hot spot is a bright pixel: index 0 where it is parked means hidden.
CURSOR_SHOWN=(notpixel "$PARK_X" "$PARK_Y" 0)
CURSOR_HIDDEN=(pixel "$PARK_X" "$PARK_Y" 0)

TITLE=(
  text "$(centred 400 "New Game")" 446 $TEXT "New Game"
  text "$(centred 400 Quit)" 486 $TEXT Quit
  text 15 585 $TEXT "$CREDIT_LEFT"
  text $((800 - 15 - 8 * ${#CREDIT_RIGHT})) 585 $TEXT "$CREDIT_RIGHT"
)

# The set-up screen: every label, the three values, the selected mission's
# frame and name. Arguments: selection, name, race, game type, bots, score.
setup_checks() {
  local sel=$1 name=$2 race=$3 type=$4 bots=$5 score=$6
  local mission=${MIS_NAMES[$sel]}
  SETUP=(
    text "$(centred 400 Start)" 576 $TEXT Start
    text "$(centred 600 Back)" 576 $TEXT Back
    text "$(centred 200 "Name:$name")" 576 $TEXT "Name:$name"
    text 121 110 $TEXT "<"
    text 696 110 $TEXT ">"
    text 243 423 $TEXT "+" text 258 423 $TEXT "-"
    text 243 483 $TEXT "+" text 258 483 $TEXT "-"
    text 50 443 $TEXT "$race"
    text 50 463 $TEXT "$type"
    text 50 400 $TEXT "Max Players: ${MIS_MAX[$sel]}"
    text 50 421 $TEXT "Computer Players: $bots"
    text 50 481 $TEXT "Max Score: $score"
    pixel 336 50 $TEXT pixel 464 50 $TEXT pixel 336 178 $TEXT pixel 464 178 $TEXT
    pixel 336 114 $TEXT pixel 464 114 $TEXT pixel 400 50 $TEXT pixel 400 178 $TEXT
    text "$(centred 400 "$mission")" 193 $NAME "$mission"
  )
}

# Only the selected mission's name, for stepping through the strip.
selected_checks() {
  local sel=$1
  SELECTED=(
    text "$(centred 400 "${MIS_NAMES[$sel]}")" 193 $NAME "${MIS_NAMES[$sel]}"
    text 50 400 $TEXT "Max Players: ${MIS_MAX[$sel]}"
    pixel 336 50 $TEXT pixel 464 178 $TEXT
  )
}

NEW_GAME=(400 450)
QUIT=(400 490)
START=(400 580)
BACK=(600 580)
PREV=(125 114)
NEXT=(700 114)
NAME_BUTTON=(200 580)
BOTS_MORE=(247 427)
BOTS_FEWER=(262 427)
RACE=(100 447)
GAME_TYPE=(100 467)
SCORE_MORE=(247 487)
SCORE_LESS=(262 487)

click_times() {  # n x y
  local i
  for i in $(seq "$1"); do click "$2" "$3"; done
}

# ---------------------------------------------------------------- first run
start_game
wait_window
sleep 1.5
park_mouse
check_screen title 0 "${TITLE[@]}" "${CURSOR_SHOWN[@]}"

click "${NEW_GAME[@]}"
# A new player starts against 3 computer players, fewer where the mission
# has fewer start points.
first_bots=$((MIS_MAX[0] - 1 < 3 ? MIS_MAX[0] - 1 : 3))
setup_checks 0 Player "Race: Communists" "Game Type: Deathmatch" "$first_bots" 5
check_screen setup 0 "${SETUP[@]}" "${CURSOR_SHOWN[@]}"

# A label under the mouse takes the hover colour.
xdotool mousemove --window "$WINDOW_ID" 640 585
sleep 0.2
check_screen hover 0 text "$(centred 600 Back)" 576 $HOVER Back
park_mouse

# Missions: arrow keys and buttons, no wrapping at either end.
hold_key Right
selected_checks 1; check_screen mission-right 0 "${SELECTED[@]}"
click "${NEXT[@]}"
selected_checks 2; check_screen mission-next 0 "${SELECTED[@]}"
click "${PREV[@]}"
hold_key Left
click "${PREV[@]}"
hold_key Left
selected_checks 0; check_screen mission-first 0 "${SELECTED[@]}"
click_times "$count" "${NEXT[@]}"
hold_key Right
selected_checks "$last"; check_screen mission-last 0 "${SELECTED[@]}"

# Computer players between 0 and the last mission's start points less one.
max_bots=$((MIS_MAX[last] - 1))
click_times $((max_bots + 2)) "${BOTS_MORE[@]}"
check_screen bots-max 0 text 50 421 $TEXT "Computer Players: $max_bots"
click_times $((max_bots + 2)) "${BOTS_FEWER[@]}"
check_screen bots-none 0 text 50 421 $TEXT "Computer Players: 0"
click_times 2 "${BOTS_MORE[@]}"
bots=$((max_bots < 2 ? max_bots : 2))

# Race and game type cycle; the score limit never drops below 5.
click "${RACE[@]}"
check_screen race-1 0 text 50 443 $TEXT "Race: Anarchists"
click "${RACE[@]}"
click "${GAME_TYPE[@]}"
click_times 2 "${SCORE_LESS[@]}"
check_screen score-floor 0 text 50 481 $TEXT "Max Score: 5"
click_times 3 "${SCORE_MORE[@]}"
click "${SCORE_LESS[@]}"
setup_checks "$last" Player "Race: Capitalists" "Game Type: Bounty" "$bots" 15
check_screen choices 0 "${SETUP[@]}"

# The name box: typing and Backspace, then Escape keeps the old name.
click "${NAME_BUTTON[@]}"
check_screen name-box 0 text "$(centred 400 Player)" 296 $NAME Player pixel 424 304 $NAME "${CURSOR_HIDDEN[@]}"
type_text Zed
hold_key BackSpace
check_screen name-typed 0 text "$(centred 400 PlayerZe)" 296 $NAME PlayerZe
hold_key Escape
check_screen name-cancelled 0 text "$(centred 200 Name:Player)" 576 $TEXT Name:Player \
  notext "$(centred 400 PlayerZe)" 296 $NAME PlayerZe "${CURSOR_SHOWN[@]}"
# Enter keeps the new name and only closes the box.
click "${NAME_BUTTON[@]}"
hold_key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
type_text Nova
hold_key Return
setup_checks "$last" Nova "Race: Capitalists" "Game Type: Bounty" "$bots" 15
check_screen name-kept 0 "${SETUP[@]}" notext "$(centred 400 Nova)" 296 $NAME Nova

# Palettes: F6 forward, F5 back; the screen is drawn in the new colours.
hold_key F6
check_screen palette-1 1 "${SETUP[@]}"
hold_key F6 F6 F5
check_screen palette-2 2 "${SETUP[@]}"
hold_key F5
check_screen palette-1-again 1 "${SETUP[@]}"

# Enter starts the game; its "Quit" button leads back to the title screen.
hold_key Return
GAME_SCREEN=(text "$(centred 400 "End Turn")" 581 $TEXT "End Turn")
for _ in $(seq 120); do
  sleep 0.5
  shot=$(screenshot in-game)
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[1]}" "${GAME_SCREEN[@]}" >/dev/null; then break; fi
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while loading"
done
check_screen in-game 1 "${GAME_SCREEN[@]}"
click 760 592
for _ in $(seq 40); do
  sleep 0.5
  shot=$(screenshot after-game)
  if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[1]}" "${TITLE[@]}" >/dev/null; then break; fi
done
check_screen after-game 1 "${TITLE[@]}"
click "${NEW_GAME[@]}"
check_screen setup-again 1 "${SETUP[@]}"
click "${BACK[@]}"
check_screen back 1 "${TITLE[@]}"
click_at "${QUIT[@]}"
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"

note "settings.ini:"; cat "$GAME/settings.ini"
expect_setting() { [ "$(settings_value "$1")" = "$2" ] || fail "settings.ini: $1 is '$(settings_value "$1")', expected '$2'"; }
expect_setting name Nova
expect_setting race 2
expect_setting gametype 1
expect_setting maxscore 15
expect_setting bots "$bots"
expect_setting current_palette 1

# ---------------------------------------------------------------- second run
start_game
wait_window
sleep 1.5
park_mouse
check_screen restart-title 1 "${TITLE[@]}"
click "${NEW_GAME[@]}"
# The mission is chosen anew each run: the strip starts at the first.
# The choice of computer players is kept; the first mission plays at most
# its start points less one.
setup_checks 0 Nova "Race: Capitalists" "Game Type: Bounty" $((MIS_MAX[0] - 1 < bots ? MIS_MAX[0] - 1 : bots)) 15
check_screen restart-setup 1 "${SETUP[@]}"
click "${BACK[@]}"
click_at "${QUIT[@]}"
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"
expect_setting name Nova
expect_setting current_palette 1
