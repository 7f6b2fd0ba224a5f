# The bad-input matrix, data.dat: missing, truncated, of the wrong types, compressed.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/bad_input_helpers.bash"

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
