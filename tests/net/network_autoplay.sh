#!/usr/bin/env bash
# Network games of starmatter-autoplay processes on 127.0.0.1: every peer's
# trace must equal the host's byte for byte, every replay must play back,
# and peers that die, make noise or speak another protocol must not stop
# the others. Usage: network_autoplay.sh GAME_DIR CASE
#   CASE: two | four | noise | kill-joiner | kill-host | version
set -uo pipefail
game=$(cd "${1:?usage: network_autoplay.sh GAME_DIR CASE}" && pwd)
case_name=${2:?}
auto="$game/starmatter-autoplay"
work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.err "$work"/*.out; do [ -f "$f" ] && { echo "== $f"; tail -n 5 "$f"; }; done; exit 1; }

# A port nobody else on this machine is using right now (several test runs
# may be going at once).
pick_port() {
  python3 - <<'PY'
import random, socket
for _ in range(200):
    port = random.randint(20000, 60000)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
PY
}
port=$(pick_port)

# start_host NAME ARGS... ; start_joiner NAME ARGS...: background processes
# whose pid lands in $work/NAME.pid and exit code in $work/NAME.rc.
start_peer() {
  local name=$1; shift
  ( "$auto" --data-dir "$game" "$@" --trace "$work/$name.trace" --record "$work/$name.smr" \
      >"$work/$name.out" 2>"$work/$name.err" &
    echo $! >"$work/$name.pid"
    wait $!
    echo $? >"$work/$name.rc" ) &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$name.pid" ] && break; sleep 0.02; done
  pids+=("$(cat "$work/$name.pid")")
}
start_host() {
  local name=$1 players=$2; shift 2
  start_peer "$name" --host "127.0.0.1:$port" --players "$players" --mission missions/open_field.mis "$@"
  # The joiners may come before the host listens: they would find nobody.
  for _ in $(seq 50); do grep -q "Waiting for players" "$work/$name.err" 2>/dev/null && return; sleep 0.1; done
  fail "the host never listened"
}
start_joiner() { local name=$1; shift; start_peer "$name" --join "127.0.0.1:$port" --name "$name" "$@"; }

# wait_rc NAME SECONDS: the peer's exit code, once it has exited.
wait_rc() {
  local name=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    [ -s "$work/$name.rc" ] && { cat "$work/$name.rc"; return; }
    sleep 0.1
  done
  echo timeout
}

expect_rc() {
  local name=$1 want=$2 limit=${3:-120} got
  got=$(wait_rc "$name" "$limit")
  [ "$got" = "$want" ] || fail "$name exited with $got, not $want"
}

same_traces() {
  local first=$1 other
  shift
  [ -s "$work/$first.trace" ] || fail "$first wrote no trace"
  for other in "$@"; do
    cmp "$work/$first.trace" "$work/$other.trace" || fail "$other's trace differs from $first's"
  done
}

replays_play_back() {
  local name
  for name in "$@"; do
    "$auto" --data-dir "$game" --replay "$work/$name.smr" >"$work/$name.replay.out" 2>&1 \
      || fail "$name's replay does not play back: $(tail -n 1 "$work/$name.replay.out")"
  done
}

# turns_done NAME N: waits until the peer's trace has N turns.
turns_done() {
  local name=$1 n=$2
  for _ in $(seq 600); do
    [ -f "$work/$name.trace" ] && [ "$(wc -l <"$work/$name.trace")" -ge "$n" ] && return
    sleep 0.05
  done
  fail "$name did not reach turn $n"
}

game_args=(--bots 2 --seed 5 --turns 60)
case $case_name in
  two)
    start_host A 2 "${game_args[@]}"
    start_joiner B
    expect_rc A 0; expect_rc B 0
    [ "$(wc -l <"$work/A.trace")" -eq 60 ] || fail "the game did not last 60 turns"
    same_traces A B
    replays_play_back A B
    # The host draws every seed: the same arguments give the same game again.
    mv "$work/A.trace" "$work/first.trace"; rm -f "$work"/*.rc
    start_host A 2 "${game_args[@]}"
    start_joiner B
    expect_rc A 0; expect_rc B 0
    same_traces first A B
    ;;
  four)
    start_host A 4 "${game_args[@]}"
    for j in B C D; do start_joiner $j; done
    for p in A B C D; do expect_rc $p 0; done
    same_traces A B C D
    replays_play_back A B C D
    ;;
  noise)
    start_host A 2 "${game_args[@]}"
    start_joiner B
    # Random datagrams at the host's port for as long as the game lasts, a
    # thousand or so a second (a flood that fills the socket's buffer would
    # only show that a full buffer drops datagrams).
    python3 - "$port" "$work/A.rc" <<'PY' &
import os, random, socket, sys, time
port, done = int(sys.argv[1]), sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
rng = random.Random(7)
sent = 0
deadline = time.time() + 120
while not os.path.exists(done) and time.time() < deadline and sent < 200000:
    s.sendto(os.urandom(rng.choice([1, 4, 12, 40, 300, 1400])), ("127.0.0.1", port))
    sent += 1
    if sent % 10 == 0:
        time.sleep(0.01)
print("noise: %d datagrams" % sent)
PY
    pids+=($!)
    expect_rc A 0; expect_rc B 0
    same_traces A B
    replays_play_back A B
    ;;
  kill-joiner)
    # Bounty to a score nobody reaches: the game lasts its turns, long
    # enough for the host to notice the silence.
    start_host A 3 --bots 2 --seed 5 --turns 40 --gametype 1 --maxscore 1000000
    start_joiner B
    start_joiner C
    turns_done A 3
    kill -9 "$(cat "$work/B.pid")"
    expect_rc A 0 180; expect_rc C 0 180
    [ "$(wc -l <"$work/A.trace")" -eq 40 ] || fail "the host's game did not go on to its 40 turns"
    same_traces A C
    grep -q "B left the game" "$work/A.err" || fail "the host never noticed B leaving"
    replays_play_back A C
    ;;
  kill-host)
    start_host A 2 --bots 2 --seed 5 --turns 100000 --gametype 1 --maxscore 1000000
    start_joiner B
    turns_done B 3
    kill -9 "$(cat "$work/A.pid")"
    expect_rc B 1 60
    grep -q "The host left the game" "$work/B.err" || fail "the joiner gave no clear message: $(tail -n 2 "$work/B.err")"
    ;;
  version)
    start_host A 2 "${game_args[@]}"
    start_peer B --join "127.0.0.1:$port" --protocol 999
    expect_rc B 1 60
    grep -q "network protocol 999" "$work/A.err" || fail "the host did not log the refusal"
    # The host's own protocol, as it names it in the refusal.
    ours=$(sed -n 's/.*this game is .*(network protocol \([0-9]*\)).*/\1/p' "$work/A.err" | head -n 1)
    [ -n "$ours" ] && [ "$ours" != 999 ] || fail "the host's refusal does not name its own protocol"
    grep -q "network protocol 999" "$work/B.err" && grep -q "network protocol $ours)" "$work/B.err" \
      || fail "the joiner's message does not name both versions: $(tail -n 1 "$work/B.err")"
    # The host still takes a joiner of its own version.
    start_joiner C
    expect_rc A 0; expect_rc C 0
    same_traces A C
    ;;
  *) echo "unknown case $case_name"; exit 2 ;;
esac
echo "PASS $case_name"
