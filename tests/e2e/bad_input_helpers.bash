# Helpers of the bad-input matrix (tests/e2e/bad_*.sh): the real game
# started on a damaged or missing file of every kind it reads. Each row checks
# what the player sees (a message, or the menu without what is wrong), the
# exit code, and that settings.ini and every other file of the folder are left
# as they were or rewritten as they should be. The README's "Troubleshooting"
# table is the matrix's twin. Sourced after lib.bash and menu_helpers.bash.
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

# Checksums of every file but settings.ini and the replays a game played
# writes, to compare before and after.
fingerprint() {
  (cd "$GAME" && find . \( -path ./settings.ini -o -path ./replays \) -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
}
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

# The close button, then exit code 1.
close_and_expect_exit() {
  close_window
  wait_exit 30
  [ "$GAME_RC" -eq 1 ] || fail "$ROW: exit code $GAME_RC, expected 1"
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
  close_and_expect_exit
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

