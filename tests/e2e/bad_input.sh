# The bad-input matrix: the real game started on a damaged or missing file
# of every kind it reads. Each row checks what the player sees (a message,
# or the menu without what is wrong), the exit code, and that settings.ini
# and every other file of the folder are left as they were or rewritten as
# they should be. The README's "Troubleshooting" table is this file's twin.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"

TEXT=100
WARNING=120
BASE_SETTINGS=$'name = Keeper\nbots = 2\nmaxscore = 10\n'

# Allegro shows a message with xmessage when it is on the PATH; the rows
# run with a PATH without it, and the message comes on standard output.
QUIET_PATH="$E2E_OUT/path-without-xmessage"
mkdir -p "$QUIET_PATH"
for tool in addr2line llvm-symbolizer; do
  if command -v "$tool" >/dev/null; then ln -sf "$(command -v "$tool")" "$QUIET_PATH/$tool"; fi
done

# A fresh copy of the game folder for one row, with BASE_SETTINGS.
fresh_game() {
  make_game_copy
  printf '%s' "$BASE_SETTINGS" >"$GAME/settings.ini"
}

# Checksums of every file but settings.ini, to compare before and after.
fingerprint() { (cd "$GAME" && find . -path ./settings.ini -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
settings_sum() { sha256sum <"$GAME/settings.ini"; }

# run_row NAME [PREFIX...]: starts the game quietly (PREFIX runs it, e.g.
# with fewer privileges); sets OUT and ERR to its output files.
run_row() {
  ROW=$1
  shift
  OUT="$E2E_OUT/$ROW.out"
  ERR="$E2E_OUT/$ROW.err"
  note "row: $ROW"
  BEFORE=$(fingerprint)
  (cd / && PATH="$QUIET_PATH" exec "$@" "$GAME/starmatter") >"$OUT" 2>"$ERR" &
  GAME_PID=$!
}

files_intact() { [ "$(fingerprint)" = "$BEFORE" ] || fail "$ROW: a file of the game folder changed"; }

# A start-up refusal: exit code 1, the two lines of the message (the reason
# may be a pattern), nothing written anywhere.
expect_refusal() {
  local headline=$1 reason=$2 settings_before
  settings_before=$(settings_sum)
  wait_exit 30
  [ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC, expected 1"
  [ "$(sed -n 1p "$OUT")" = "$headline" ] || fail "$ROW: the message is not \"$headline\": $(cat "$OUT")"
  [[ "$(sed -n 2p "$OUT")" == $reason ]] || fail "$ROW: the reason is not \"$reason\": $(cat "$OUT")"
  [ "$(settings_sum)" = "$settings_before" ] || fail "$ROW: settings.ini changed"
  files_intact
  note "$ROW: \"$headline\" / \"$(sed -n 2p "$OUT")\", exit 1, files intact"
}

# The game runs: its window, the title screen, then the close button.
expect_title_and_close() {
  wait_window
  park_mouse
  sleep 1.5
  local shot colours
  shot=$(screenshot "$ROW-title")
  colours=$(colour_count "$shot")
  [ "$colours" -gt 4 ] || fail "$ROW: the title screen is blank (see $shot)"
  close_window
  wait_exit 30
  [ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC, expected 1"
}

# Every pixel grey: the built-in grey ramp is the palette.
expect_grey() {
  local shot=$1 saturation
  saturation=$(convert "$shot" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)
  [ "$saturation" = "0" ] || fail "$ROW: the screen is not grey (saturation $saturation; see $shot)"
}

# settings.ini holds KEY = VALUE for every pair given, once each.
expect_settings() {
  while [ $# -gt 0 ]; do
    [ "$(grep -c "^$1 *=" "$GAME/settings.ini")" = 1 ] || fail "$ROW: settings.ini has no single $1: $(cat "$GAME/settings.ini")"
    [ "$(settings_value "$1")" = "$2" ] || fail "$ROW: $1 = $(settings_value "$1"), expected $2"
    shift 2
  done
}

# ----------------------------------------------------------------- data.dat

# With xmessage on the PATH the message is a window that waits for OK.
fresh_game
rm "$GAME/data.dat"
ROW=datafile-missing-xmessage
BEFORE=$(fingerprint)
start_game
for _ in $(seq 100); do
  MESSAGE_ID=$(xdotool search --class Xmessage 2>/dev/null | head -n 1 || true)
  [ -n "$MESSAGE_ID" ] && break
  sleep 0.2
done
[ -n "$MESSAGE_ID" ] || fail "$ROW: no xmessage window"
sleep 0.5
import -window "$MESSAGE_ID" "$E2E_OUT/$ROW.png"
kill -0 "$GAME_PID" 2>/dev/null || fail "$ROW: the game did not wait for the message to be read"
xdotool key --window "$MESSAGE_ID" Return 2>/dev/null || true
wait_exit 20
[ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC"
[ ! -s "$E2E_OUT/game-stdout.txt" ] || fail "$ROW: the message went to the terminal too"
files_intact
note "$ROW: an xmessage window, dismissed; exit 1"

fresh_game
rm "$GAME/data.dat"
run_row datafile-missing
expect_refusal "Unable to load main data file" "cannot read data.dat: No such file or directory"

fresh_game
size=$(stat -c %s "$GAME/data.dat")
head -c $((size / 2)) "$E2E_GAME_DIR/data.dat" >"$GAME/data.dat"
run_row datafile-truncated
expect_refusal "Unable to load main data file" "data.dat is truncated or damaged at object *"

# Datafiles packed from the build's own asset sources with Allegro's dat
# tool; in ASSETS_SWAPPED a sound stands where the cursor picture belongs.
ASSETS="$E2E_OUT/assets"
ASSETS_SWAPPED="$E2E_OUT/assets-swapped"
rm -rf "$ASSETS" "$ASSETS_SWAPPED"
cp -r "$E2E_BUILD_DIR/assets" "$ASSETS"
cp -r "$E2E_BUILD_DIR/assets" "$ASSETS_SWAPPED"
cursor=$(cd "$ASSETS_SWAPPED" && ls 04_*)
mv "$ASSETS_SWAPPED/$cursor" "$ASSETS_SWAPPED/${cursor%.*}.wav"
cp "$ASSETS_SWAPPED"/05_*.wav "$ASSETS_SWAPPED/${cursor%.*}.wav"
pack() {  # pack OUT DAT_OPTION SOURCE_FOLDER [COUNT]: the first COUNT sources (all by default)
  local out=$1 option=$2 folder=$3 src type
  local -a sources
  mapfile -t sources < <(cd "$folder" && ls | LC_ALL=C sort)
  rm -f "$out"
  for src in "${sources[@]:0:${4:-${#sources[@]}}}"; do
    case $src in *.wav) type=SAMP ;; *) type=BMP ;; esac
    (cd "$folder" && dat "$out" -k -n0 -s1 "$option" -bpp 8 -t "$type" -a "$src") >/dev/null \
      || fail "dat could not pack $src"
  done
}

fresh_game
pack "$GAME/data.dat" -c0 "$ASSETS_SWAPPED"
run_row datafile-wrong-type
expect_refusal "Unable to load main data file" "data.dat: an object of the datafile has the wrong type"

fresh_game
pack "$GAME/data.dat" -c0 "$ASSETS" 19
run_row datafile-19-objects
expect_refusal "Unable to load main data file" "data.dat holds 19 objects; the game needs 20"

fresh_game
pack "$GAME/data.dat" -c2 "$ASSETS"
run_row datafile-compressed
expect_refusal "Unable to load main data file" \
  "data.dat is compressed; the game reads datafiles stored without compression"

# ----------------------------------------------------------------- palettes

for ROW in palettes-empty palettes-not-images; do
  fresh_game
  rm -f "$GAME"/palettes/*
  if [ "$ROW" = palettes-not-images ]; then
    echo "not a picture" >"$GAME/palettes/junk.bmp"
    head -c 3000 /dev/urandom >"$GAME/palettes/noise.pcx"
    echo "notes" >"$GAME/palettes/readme.txt"
  fi
  run_row "$ROW"
  wait_window
  park_mouse
  sleep 1.5
  expect_grey "$(screenshot "$ROW-title")"
  close_window
  wait_exit 30
  [ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC"
  files_intact
  expect_settings name Keeper bots 2 maxscore 10 current_palette 0
  if grep -q '^palette' "$GAME/settings.ini"; then fail "$ROW: a palette key names no image"; fi
  note "$ROW: the menu in greys; settings.ini rewritten without palette keys"
done

# ----------------------------------------------------------------- missions

NO_MISSIONS="No missions found: put mission files (*.mis) into the missions folder."
CANNOT_PLAY="This mission cannot be played:"

fresh_game
use_palettes
rm -f "$GAME"/missions/*
run_row missions-empty
wait_window
park_mouse
sleep 1.5
click 400 450
check_screen missions-empty 0 text "$(centred 400 "$NO_MISSIONS")" 110 $WARNING "$NO_MISSIONS"
hold_key Return
sleep 1
check_screen missions-empty-no-start 0 text "$(centred 400 "$NO_MISSIONS")" 110 $WARNING "$NO_MISSIONS"
close_window
wait_exit 30
[ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC"
files_intact
expect_settings name Keeper maxscore 10

# Every broken mission of the fixtures is listed with its reason, which is
# the one the preview tool gives, and Start refuses it.
fresh_game
use_palettes
rm -f "$GAME"/missions/*
cp "$E2E_ROOT"/tests/fixtures/missions/*.png "$GAME/missions/"
BROKEN=()
for mis in "$E2E_ROOT"/tests/fixtures/missions/*.mis; do
  name=$(basename "$mis")
  cp "$mis" "$GAME/missions/$name"
  if reason=$("$GAME/starmatter-galaxy" --data-dir "$GAME" "missions/$name" "$E2E_OUT/galaxy-$name" 2>&1 >/dev/null); then
    rm "$GAME/missions/$name"   # a playable fixture: not this row's business
  else
    BROKEN+=("$name")
    printf '%s\n' "${reason#*"$name: "}" >"$E2E_OUT/reason-$name.txt"
  fi
done
rm -rf "$E2E_OUT"/galaxy-*
[ ${#BROKEN[@]} -ge 10 ] || fail "only ${#BROKEN[@]} broken fixtures"
run_row missions-broken
wait_window
park_mouse
sleep 1.5
click 400 450
mapfile -t LISTED < <(ls -U "$GAME/missions" | grep '\.mis$')
for i in "${!LISTED[@]}"; do
  name=${LISTED[$i]}
  # The reason in lines of at most 95 characters (the screen less 40 pixels).
  mapfile -t lines < <(awk '{ n = split($0, w, " "); line = "";
    for (i = 1; i <= n; i++) { c = (line == "" ? w[i] : line " " w[i]);
      if (line == "" || length(c) <= 95) line = c; else { print line; line = w[i] } }
    if (line != "") print line }' "$E2E_OUT/reason-$name.txt")
  checks=(text "$(centred 400 "$CANNOT_PLAY")" 215 $WARNING "$CANNOT_PLAY")
  for k in "${!lines[@]}"; do
    checks+=(text "$(centred 400 "${lines[$k]}")" $((227 + 12 * k)) $WARNING "${lines[$k]}")
  done
  check_screen "broken-$name" 0 "${checks[@]}"
  hold_key Return   # refused: the set-up screen stays
  sleep 0.5
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on $name"
  hold_key Right
done
check_screen broken-still-in-menu 0 text "$(centred 400 "$CANNOT_PLAY")" 215 $WARNING "$CANNOT_PLAY"
close_window
wait_exit 30
[ "$GAME_RC" -eq 1 ] || fail "missions-broken: exit code $GAME_RC"
files_intact
expect_settings name Keeper maxscore 10
note "missions-broken: ${#LISTED[@]} missions listed with their reasons, none started"

# ----------------------------------------------------------------- settings.ini

fresh_game
printf '\x01\x02 garbage [[[\nxres = wide\nyres = 1e9\nname =\ndamage_x = nan\n= = =\nmaxscore = 99999999999\n\xff\x89\x89\x89\x89\x89\x89\x89\n' \
  >"$GAME/settings.ini"
run_row settings-garbage
expect_title_and_close
files_intact
expect_settings name Player chat 0 race 0 gametype 0 maxscore 5 bots 0 damage_x 1.000000 current_palette 0
if grep -qE 'garbage|xres|yres|= = =' "$GAME/settings.ini"; then fail "settings-garbage: junk kept"; fi
note "settings-garbage: defaults, and settings.ini rewritten cleanly"

fresh_game
printf 'chat = -1\nrace = -3\ngametype = -1\nmaxscore = -40\nbots = -2\ndamage_x = -3\ncurrent_palette = -1\n' >"$GAME/settings.ini"
run_row settings-negative
expect_title_and_close
files_intact
expect_settings chat 3 race 0 gametype 0 maxscore 5 bots 0 damage_x 0.000000
note "settings-negative: values brought into range and written back so"

fresh_game
printf 'chat = 2147483647\nrace = 100000\ngametype = 9\nmaxscore = 2147483647\nbots = 100000000\ndamage_x = 1e30\nname = %s\n' \
  "$(head -c 300 /dev/zero | tr '\0' N)" >"$GAME/settings.ini"
run_row settings-enormous
expect_title_and_close
files_intact
expect_settings chat 3 race 2 gametype 1 maxscore 1000000 bots 63 damage_x 100.000000 name "$(head -c 300 /dev/zero | tr '\0' N)"
note "settings-enormous: values clamped and written back so"

for size in "-800 -600" "100000 100000" "0 0"; do
  fresh_game
  set -- $size
  printf 'xres = %s\nyres = %s\nname = Keeper\n' "$1" "$2" >"$GAME/settings.ini"
  run_row "settings-size-$1x$2"
  expect_refusal "Unable to set any graphic mode" \
    "settings.ini asks for a screen of $1 by $2 (xres, yres); it must be 320 to 8192 wide and 200 to 8192 high"
done

# A settings.ini that cannot be read is no failure, and stays as it was.
fresh_game
rm "$GAME/settings.ini"
mkdir "$GAME/settings.ini"
run_row settings-is-a-folder
expect_title_and_close
[ -d "$GAME/settings.ini" ] || fail "settings-is-a-folder: the folder is gone"
[ ! -e "$GAME/settings.ini.new" ] || fail "settings-is-a-folder: settings.ini.new left behind"
files_intact
note "settings-is-a-folder: defaults; the folder left alone"

fresh_game
chmod 000 "$GAME/settings.ini"
# Root reads any file: drop the capabilities that let it.
unreadable=()
if [ "$(id -u)" -eq 0 ]; then
  unreadable=("$(command -v setpriv)" --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search)
fi
if "${unreadable[@]}" cat "$GAME/settings.ini" >/dev/null 2>&1; then fail "settings.ini is still readable"; fi
settings_before=$(chmod 644 "$GAME/settings.ini" && settings_sum && chmod 000 "$GAME/settings.ini")
run_row settings-unreadable "${unreadable[@]}"
expect_title_and_close
[ "$(stat -c %a "$GAME/settings.ini")" = 0 ] || fail "settings-unreadable: its mode changed"
chmod 644 "$GAME/settings.ini"
[ "$(settings_sum)" = "$settings_before" ] || fail "settings-unreadable: its text changed"
[ ! -e "$GAME/settings.ini.new" ] || fail "settings-unreadable: settings.ini.new left behind"
files_intact
note "settings-unreadable: defaults; the file left as it was"

# ----------------------------------------------------------------- ai.ini

for ROW in ai-missing ai-empty; do
  fresh_game
  use_palettes
  if [ "$ROW" = ai-missing ]; then rm "$GAME/ai.ini"; else : >"$GAME/ai.ini"; fi
  run_row "$ROW"
  wait_window
  park_mouse
  sleep 1
  click 400 450      # New Game
  hold_key Return    # Start
  sleep 5            # the loading screen
  xdotool keydown --window "$WINDOW_ID" F10; sleep 0.5
  shot=$(screenshot "$ROW-scores")
  xdotool keyup --window "$WINDOW_ID" F10; sleep 0.2
  bots=0
  for row in 0 1 2; do
    if "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$GAME/palettes/${PALETTES[0]}" \
        text 320 $((277 + 15 * row + 4)) 110 "Bot" >/dev/null; then bots=$((bots + 1)); fi
  done
  [ "$bots" -eq 2 ] || fail "$ROW: $bots computer players called Bot, expected 2 (see $shot)"
  click 760 592      # Quit to the menu
  sleep 1
  close_window
  wait_exit 30
  [ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC"
  files_intact
  expect_settings name Keeper bots 2
  note "$ROW: a game with two computer players called Bot; ai.ini as it was"
done
