# The built game starts in a real 800x600 window from another directory,
# draws something, keeps the terminal quiet but for one line about sound,
# and ends through the window's close button with exit code 0 and a
# settings.ini holding the keys it keeps. Without a display it says why on
# standard error and ends with 1.
source "$(dirname "$0")/lib.bash"

make_game_copy
start_game
wait_window
sleep 1.5
geometry=$(xdotool getwindowgeometry "$WINDOW_ID" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "window is $geometry, expected 800x600"

shot=$(screenshot first-frame)
colours=$(colour_count "$shot")
note "first frame has $colours colours"
[ "$colours" -gt 4 ] || fail "the first frame is blank ($colours colours)"

close_window
wait_exit 20
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC, expected 0"

[ -f "$GAME/settings.ini" ] || fail "no settings.ini written"
for key in name chat race gametype maxscore damage_x bots current_palette; do
  grep -q "^$key *=" "$GAME/settings.ini" || fail "settings.ini lacks $key"
done
for key in xres yres fullscreen; do
  if grep -q "^$key *=" "$GAME/settings.ini"; then fail "settings.ini holds $key"; fi
done
[ "$(settings_value name)" = "Player" ] || fail "name is not Player"
[ "$(settings_value maxscore)" = "5" ] || fail "maxscore is not 5"
note "settings.ini:"; cat "$GAME/settings.ini"

# The terminal: nothing from the sound library, at most the line saying the
# game runs without sound (a machine with a sound card prints nothing).
note "standard error:"; cat "$E2E_OUT/game-stderr.txt"
if grep -q "ALSA" "$E2E_OUT/game-stderr.txt"; then fail "the sound library's complaints reached the terminal"; fi
grep -v -x "Starmatter: no sound card found; the game runs without sound" "$E2E_OUT/game-stderr.txt" \
  | grep -v "^Shutting down Allegro" && fail "unexpected lines on standard error"
[ "$(grep -c . "$E2E_OUT/game-stderr.txt")" -le 1 ] || fail "more than one line on standard error"

# No display at all.
rm -f "$GAME/settings.ini"
set +e
(cd / && exec env -u DISPLAY "$GAME/starmatter") >"$E2E_OUT/no-display-stdout.txt" 2>"$E2E_OUT/no-display-stderr.txt"
rc=$?
set -e
note "without DISPLAY: exit $rc, standard error: $(cat "$E2E_OUT/no-display-stderr.txt")"
[ "$rc" -eq 1 ] || fail "exit code $rc without a display, expected 1"
grep -q "^Starmatter: no window could be opened: DISPLAY is not set" "$E2E_OUT/no-display-stderr.txt" \
  || fail "no word on standard error about the missing display"
[ ! -e "$GAME/settings.ini" ] || fail "a settings.ini was written without a display"
