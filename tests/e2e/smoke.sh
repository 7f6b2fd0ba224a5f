# The built game starts in a real 800x600 window from another directory,
# draws something, and ends through the window's close button with exit
# code 1 and a settings.ini holding the keys it keeps.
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
[ "$GAME_RC" -eq 1 ] || fail "exit code $GAME_RC, expected 1"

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
