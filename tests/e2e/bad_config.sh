# The bad-input matrix, settings.ini and ai.ini: garbage, values out of
# range, unreadable, missing, empty.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/bad_input_helpers.bash"

# ----------------------------------------------------------------- settings.ini

fresh_game
printf '\x01\x02 garbage [[[\nxres = wide\nyres = 1e9\nname =\ndamage_x = nan\n= = =\nmaxscore = 99999999999\n\xff\x89\x89\x89\x89\x89\x89\x89\n[other]\nfoo = 1\n' \
  >"$GAME/settings.ini"
run_row settings-garbage
expect_title_and_close
files_intact
expect_settings name Player chat 0 race 0 gametype 0 maxscore 5 bots 3 damage_x 1.000000 current_palette 0 player_aids 1
# Lines the game does not write stay as the player left them.
for kept in $'\x01\x02 garbage [[[' 'xres = wide' 'yres = 1e9' '= = =' $'\xff\x89\x89\x89\x89\x89\x89\x89' '[other]' 'foo = 1'; do
  grep -qxF -- "$kept" "$GAME/settings.ini" || fail "settings-garbage: the line '$kept' was not kept"
done
[ "$(tail -n 2 "$GAME/settings.ini")" = $'[other]\nfoo = 1' ] || fail "settings-garbage: the [other] section moved"
note "settings-garbage: defaults; the game's keys rewritten, every other line kept"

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

# A long name in UTF-8 whose euro sign ends at the 256th byte of its line
# (where Allegro's line reader wrote past its buffer) and an overlong form
# of zero, which Allegro would read as the end of the name.
long_name="$(head -c 247 /dev/zero | tr '\0' a)€$(printf 'é%.0s' $(seq 20))"
fresh_game
printf 'name = %s\nchat = 2 \xf0\x80\x80\x80\n' "$long_name" >"$GAME/settings.ini"
run_row settings-long-utf8
expect_title_and_close
files_intact
expect_settings name "$long_name" chat 0
note "settings-long-utf8: the name kept whole, the overlong bytes read as '?'"

for size in "-800 -600" "100000 100000" "0 0"; do
  fresh_game
  set -- $size
  printf 'xres = %s\nyres = %s\nname = Keeper\n' "$1" "$2" >"$GAME/settings.ini"
  run_row "settings-size-$1x$2"
  expect_refusal "Unable to set any graphic mode" \
    "settings.ini asks for a screen of $1 by $2 (xres, yres); it must be 640 to 8192 wide and 480 to 8192 high"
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
  close_and_expect_exit
  files_intact
  expect_settings name Keeper bots 2
  note "$ROW: a game with two computer players called Bot; ai.ini as it was"
done
