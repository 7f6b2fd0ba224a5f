# The bad-input matrix, palettes/ and missions/: empty, or holding what
# cannot be used.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/bad_input_helpers.bash"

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
  close_and_expect_exit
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
close_and_expect_exit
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
close_and_expect_exit
files_intact
expect_settings name Keeper maxscore 10
note "missions-broken: ${#LISTED[@]} missions listed with their reasons, none started"
