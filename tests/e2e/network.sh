#!/usr/bin/env bash
# Two game windows under one X server play one network game over
# 127.0.0.1, driven with real clicks and keys: one hosts, the other joins,
# the host starts, each gives an order, a chat line reaches both, and after
# the turn both show the same world. The joiner has no copy of the host's
# mission: it plays it from memory and writes nothing of it.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"

PORT=$(python3 -c '
import random, socket
for _ in range(200):
    p = random.randint(20000, 60000)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind(("127.0.0.1", p)); s.close(); print(p); break
    except OSError:
        s.close()')

# Two copies of the game folder. The host's only mission puts both planets
# in the top-left corner of the world, where both views rest.
HOST="$E2E_OUT/host"
JOIN="$E2E_OUT/join"
for dir in "$HOST" "$JOIN"; do
  rm -rf "$dir"; cp -r "$E2E_GAME_DIR" "$dir"; rm -f "$dir/settings.ini"
done
rm -f "$HOST"/missions/*.mis
cat >"$HOST/missions/net_corner.mis" <<'MIS'
name = Net Corner
space_file = open_field_space.png
subspace_file = open_field_subspace.png
start0 = 300 250
start1 = 390 290
MIS
mapfile -t PALETTES < <(ls "$HOST/palettes" | sort)
for dir in "$HOST" "$JOIN"; do
  for i in "${!PALETTES[@]}"; do echo "palette$i = ${PALETTES[$i]}"; done >"$dir/settings.ini"
done
# The aids mark each player's own planet on the minimap: the two worlds are
# compared as the design draws them.
printf 'name = Hana\nrace = 0\nplayer_aids = 0\nnet_port = %s\n' "$PORT" >>"$HOST/settings.ini"
printf 'name = Jo\nrace = 1\nplayer_aids = 0\nnet_last_address = 127.0.0.1:%s\n' "$PORT" >>"$JOIN/settings.ini"
# Only settings.ini and the joiner's own replays (replays/) may change.
join_files() { (cd "$JOIN" && find . -type f ! -name settings.ini ! -path './replays/*' | sort | xargs md5sum); }
join_files >"$E2E_OUT/join-before.txt"

start_window() {  # start_window DIR NAME: sets PID_NAME and WIN_NAME
  local dir=$1 name=$2 before id pid i
  before=$(xdotool search --name '^Starmatter$' 2>/dev/null || true)
  (cd / && exec "$dir/starmatter") >"$E2E_OUT/$name-stdout.txt" 2>"$E2E_OUT/$name-stderr.txt" &
  pid=$!
  for i in $(seq 200); do
    id=$(xdotool search --name '^Starmatter$' 2>/dev/null | grep -vxF "$before" | head -n 1 || true)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the $name window's game exited before its window appeared"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window for $name"
  eval "PID_$name=$pid WIN_$name=$id"
}

# The windows overlap on the 1024x768 display: the one being used comes up.
use() {
  WINDOW_ID=$(eval echo "\$WIN_$1")
  xdotool windowraise "$WINDOW_ID"
  sleep 0.3
}

shot() {  # shot NAME: a screenshot of the current window, path echoed
  park_mouse
  sleep 0.3
  screenshot "$1"
}

see_text() {  # see_text SHOT X Y INDEX STRING
  local shot=$1
  shift
  "$E2E_BUILD_DIR/e2e/screen-check" "$shot" "$HOST/palettes/${PALETTES[0]}" text "$@" \
    || fail "$(basename "$shot") does not show \"$5\""
}

cleanup() { kill "${PID_host:-}" "${PID_join:-}" 2>/dev/null || true; }
trap cleanup EXIT

start_window "$HOST" host
start_window "$JOIN" join

note "host: New Game, Host on port $PORT"
use host
sleep 1
click 400 450
click 300 580          # Host: the port box opens with net_port
hold_key Return
sleep 1
s=$(shot host-lobby)
see_text "$s" 530 400 100 "Players: 1 of 8"

note "joiner: New Game, Join 127.0.0.1:$PORT"
use join
sleep 1
click 400 450
click 500 580          # Join: the address box opens with net_last_address
hold_key Return
sleep 3
s=$(shot join-lobby)
see_text "$s" 530 400 100 "Players: 2 of 8"
see_text "$s" 540 412 112 "Hana"
see_text "$s" 540 423 112 "Jo"
use host
s=$(shot host-lobby-2)
see_text "$s" 540 423 112 "Jo"

note "host: Start"
click 400 580
sleep 12               # both build the galaxy (the joiner from the host's bytes)
use join
s=$(shot join-game)
see_text "$s" 2 588 110 "Time: 000.00"

note "orders: the host fires a wave, the joiner launches a bomb"
use host
xdotool mousemove --window "$WINDOW_ID" 300 330; sleep 0.1
xdotool mousedown 3; sleep 0.1
xdotool mousemove --window "$WINDOW_ID" 380 330; sleep 0.2
xdotool mouseup 3; sleep 0.2
use join
xdotool mousemove --window "$WINDOW_ID" 600 400; sleep 0.1
xdotool mousedown 3; sleep 0.15; xdotool mouseup 3; sleep 0.2

note "chat: the host says a line"
use host
hold_key Return
type_text "good luck Jo"
hold_key Return
sleep 1
for who in host join; do
  use $who
  s=$(shot "$who-chat")
  see_text "$s" 10 554 110 "Hana: good luck Jo"
done

note "both end the turn"
use host
s=$(shot host-order)
see_text "$s" 372 3 110 "Action: Destroying Space"
hold_key Tab
use join
s=$(shot join-order)
see_text "$s" 372 3 110 "Action: Destroying Space"
hold_key Tab
sleep 8                # an action phase of 100 frames, slower with the sanitizers

note "the same world on both after turn 1"
use host
h=$(shot host-turn1)
use join
j=$(shot join-turn1)
see_text "$h" 2 588 110 "Time: 001.00"
see_text "$j" 2 588 110 "Time: 001.00"
# The world between the panels, without the planets' symbols (they pulse with
# each window's own clock, and the local planet shows its guides) and the
# names under them.
for f in "$h" "$j"; do
  convert "$f" -crop 800x470+0+14 +repage -fill black \
    -draw "rectangle 270,216 330,290" -draw "rectangle 360,256 420,330" "${f%.png}-world.png"
done
diff_pixels=$(compare -metric AE "${h%.png}-world.png" "${j%.png}-world.png" "$E2E_OUT/world-diff.png" 2>&1 || true)
[ "$diff_pixels" = "0" ] || fail "the two worlds differ in $diff_pixels pixels (see world-diff.png)"
[ "$(colour_count "${h%.png}-world.png")" -gt 20 ] || fail "the world crop shows nothing"

note "the joiner quits: the host hears it"
use join
click 760 592
sleep 2
use host
s=$(shot host-left)
see_text "$s" 10 554 110 "Jo left the game"

note "the joiner wrote nothing of the host's mission but its replay, which plays back"
join_files >"$E2E_OUT/join-after.txt"
cmp "$E2E_OUT/join-before.txt" "$E2E_OUT/join-after.txt" || fail "files in the joiner's folder changed"
replay=$(ls "$JOIN"/replays/*.smr 2>/dev/null | head -n 1)
[ -n "$replay" ] || fail "the joiner kept no replay"
"$JOIN/starmatter-autoplay" --replay "$replay" >"$E2E_OUT/join-replay.txt" 2>&1 \
  || fail "the joiner's replay does not play back: $(tail -n 1 "$E2E_OUT/join-replay.txt")"
grep -q "replay matches: 1 turns" "$E2E_OUT/join-replay.txt" || fail "the joiner's replay does not hold the turn"
note "done"
