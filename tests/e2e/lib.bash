# Shared helpers of the end-to-end tests. Each test is a bash script run by
# scripts/run-e2e with DISPLAY, E2E_GAME_DIR, E2E_BUILD_DIR and E2E_OUT set.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "--- $*"; }

# A private copy of the game folder, so settings.ini of one test never leaks
# into another and the build's own folder stays clean.
make_game_copy() {
  GAME="$E2E_OUT/game"
  rm -rf "$GAME"
  cp -r "$E2E_GAME_DIR" "$GAME"
  rm -f "$GAME/settings.ini"
}

# Starts the game from another directory (it must find its data itself).
# Sets GAME_PID. Extra arguments are ignored by the game.
start_game() {
  (cd / && exec "$GAME/starmatter") >"$E2E_OUT/game-stdout.txt" 2>"$E2E_OUT/game-stderr.txt" &
  GAME_PID=$!
}

# Waits for the game window and sets WINDOW_ID.
wait_window() {
  local i
  for i in $(seq 200); do
    WINDOW_ID=$(xdotool search --name '^Starmatter$' 2>/dev/null | head -n 1 || true)
    if [ -n "$WINDOW_ID" ]; then return 0; fi
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e; wait "$GAME_PID"; local rc=$?; set -e
      fail "the game exited (code $rc) before its window appeared"
    fi
    sleep 0.1
  done
  fail "no Starmatter window after 20 s"
}

# Waits for the game to exit; sets GAME_RC.
wait_exit() {
  local limit=${1:-30} i
  for i in $(seq $((limit * 10))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e; wait "$GAME_PID"; GAME_RC=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$GAME_PID" 2>/dev/null || true
  fail "the game did not exit within $limit s"
}

# The window's own pixels, as a PNG in the output folder.
screenshot() {
  local name=$1
  import -window "$WINDOW_ID" "$E2E_OUT/$name.png"
  echo "$E2E_OUT/$name.png"
}

# Number of distinct colours of an image.
colour_count() { identify -format '%k' "$1"; }

# "r,g,b" of one pixel.
pixel_at() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Sends the window manager's close request (WM_DELETE_WINDOW).
close_window() { "$E2E_BUILD_DIR/e2e/wm-close" "$WINDOW_ID"; }

# Moves the pointer to window coordinates and clicks the left button.
click_at() {
  xdotool mousemove --window "$WINDOW_ID" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
  sleep 0.2
}

press_key() { xdotool key --window "$WINDOW_ID" "$@"; sleep 0.15; }

settings_value() { sed -n "s/^$1 *= *//p" "$GAME/settings.ini" | tr -d '\r'; }
