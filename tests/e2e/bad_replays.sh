# The bad-input matrix, replays: damaged files in replays/, a damaged file
# named on the command line, and a replays "folder" the game cannot write.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/bad_input_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

TEXT=110
SELECTED=128
CANNOT_WATCH="Cannot be watched: "

# ----------------------------------------------------------------- the list

fresh_game
use_palettes
mkdir -p "$GAME/replays"
good="$E2E_ROOT/tests/fixtures/replays/twin_suns_bounty.smr"
head -c 4000 "$good" >"$GAME/replays/a_truncated.smr"
head -c 3000 /dev/urandom >"$GAME/replays/b_noise.smr"
cp "$good" "$GAME/replays/c_good.smr"
# Newest first: the good one, then the noise, then the truncated one.
touch -d '3 minutes ago' "$GAME/replays/a_truncated.smr"
touch -d '2 minutes ago' "$GAME/replays/b_noise.smr"
touch -d '1 minute ago' "$GAME/replays/c_good.smr"
replays_before=$(cd "$GAME/replays" && sha256sum *)
run_row replays-damaged
wait_window
park_mouse
sleep 1.5
click 400 470
check_screen replays-damaged 0 \
  text 180 40 $SELECTED "Twin Suns" \
  text 40 77 $WARNING "${CANNOT_WATCH}not a Starmatter replay" \
  text 40 103 $WARNING "${CANNOT_WATCH}the replay is truncated (it has no end marker)"
# The damaged rows cannot be watched: Enter on them keeps the list.
hold_key Down Return
sleep 0.5
hold_key Down Return
sleep 0.5
check_screen replays-damaged-refused 0 text 40 103 $WARNING "${CANNOT_WATCH}the replay is truncated (it has no end marker)"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on a damaged replay"
hold_key Escape
close_and_expect_exit
files_intact
[ "$(cd "$GAME/replays" && sha256sum *)" = "$replays_before" ] || fail "replays-damaged: the replays changed"
note "replays-damaged: listed with their reasons, none played"

# ----------------------------------------------------------------- --replay FILE

fresh_game
use_palettes
head -c 5000 "$good" >"$E2E_OUT/cut.smr"
ROW=replay-argument-damaged
note "row: $ROW"
BEFORE=$(fingerprint)
(cd / && PATH="$QUIET_PATH" exec "$GAME/starmatter" --replay "$E2E_OUT/cut.smr") >"$E2E_OUT/$ROW.out" 2>&1 &
GAME_PID=$!
wait_window
park_mouse
sleep 1.5
HEADLINE="This replay cannot be played:"
REASON="the replay is truncated (it has no end marker)"
check_screen "$ROW" 0 text "$(centred 400 "$HEADLINE")" 288 $TEXT "$HEADLINE" \
  text "$(centred 400 "$REASON")" 300 $TEXT "$REASON"
hold_key Escape
sleep 1
check_screen "$ROW-menu" 0 text "$(centred 400 "New Game")" 446 100 "New Game"
close_and_expect_exit
files_intact
note "$ROW: the reason on screen, then the menu"

# ----------------------------------------------------------------- replays/ not writable

fresh_game
use_palettes
printf 'chat = 0\n' >>"$GAME/settings.ini"
echo "not a folder" >"$GAME/replays"
run_row replays-unwritable
wait_window
park_mouse
sleep 1
click 400 450
hold_key Return
sleep 4
check_screen "replays-unwritable" 0 text 2 588 $TEXT "Time: 000.00" text 10 554 $TEXT "This game is not recorded: cannot write"
hold_key Tab
wait_clock "Time: 001.00"
close_and_expect_exit
[ "$(cat "$GAME/replays")" = "not a folder" ] || fail "replays-unwritable: the file named replays changed"
note "replays-unwritable: the game is played, the chat says it is not recorded"
