# Helpers of the menu's end-to-end tests; sourced after lib.bash.

# Holds each key for 60 ms. The game reads the keyboard once per frame, so a
# bare tap can fall between two frames; 60 ms spans a few frames and stays
# under the 100 ms after which a held editing key acts again.
hold_key() {
  local k
  for k in "$@"; do
    xdotool keydown --window "$WINDOW_ID" "$k" sleep 0.06 keyup --window "$WINDOW_ID" "$k" 2>/dev/null
    sleep 0.15
  done
}

# Typed characters go through the keyboard buffer: plain taps are enough.
type_text() { xdotool type --window "$WINDOW_ID" --delay 100 "$1" 2>/dev/null; sleep 0.2; }

# The cursor where no screen draws anything, so it hides no label.
PARK_X=780
PARK_Y=330
park_mouse() { xdotool mousemove --window "$WINDOW_ID" "$PARK_X" "$PARK_Y"; sleep 0.15; }
click() { click_at "$1" "$2"; park_mouse; }

# Left edge of a text of the built-in 8-pixel font centred at x.
centred() { echo $(( $1 - ${#2} * 4 )); }

# Names every palette image in settings.ini (sorted), so that a test knows
# which image palette N is; PALETTES holds them in that order.
use_palettes() {
  mapfile -t PALETTES < <(ls "$GAME/palettes" | sort)
  local i
  for i in "${!PALETTES[@]}"; do echo "palette$i = ${PALETTES[$i]}"; done >>"$GAME/settings.ini"
}

# Takes a screenshot and checks it with screen-check, in palette N's colours:
#   check_screen NAME N text X Y INDEX STRING | pixel X Y INDEX | ...
check_screen() {
  local name=$1 palette=$2 shot
  shift 2
  shot=$(screenshot "$name")
  if ! "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[$palette]}" "$@"; then
    fail "the $name screen does not show what it must (see $shot)"
  fi
  note "$name: as expected"
}

# Missions in the order the game's scan finds them (the directory's order),
# with their names and numbers of start points.
read_missions() {
  MIS_NAMES=()
  MIS_MAX=()
  local f name n
  while read -r f; do
    name=$(sed -n 's/^name *= *//p' "$GAME/missions/$f" | tr -d '\r')
    n=0
    while grep -q "^start$n *= *[^ ]" "$GAME/missions/$f"; do n=$((n + 1)); done
    MIS_NAMES+=("${name:-Unnamed}")
    MIS_MAX+=("$n")
  done < <(ls -U "$GAME/missions" | grep '\.mis$')
}
