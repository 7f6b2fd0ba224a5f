# A whole run under LeakSanitizer: the menu, a game played to its end, a
# restart, back to the menu, and Quit. Nothing may leak from our code; the
# suppressions (tests/lsan.supp) name system libraries only, each with why.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/menu_helpers.bash"
source "$(dirname "$0")/game_helpers.bash"

make_game_copy
use_palettes
printf 'name = Tester\nbots = 1\ndamage_x = 100\n' >>"$GAME/settings.ini"
use_duel_mission

# Allegro is built without frame pointers: only the slow unwinder sees past
# it to the code that asked for the memory.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$E2E_ROOT/tests/lsan.supp:print_suppressions=1"

start_in_game
check_screen duel-start 0 text 120 588 110 "Enemies: 1"
fire_duel_wave_to_the_end
hold_key r
sleep 4
check_screen restarted 0 text 2 588 110 "Time: 000.00"
click 760 592   # Quit: back to the menu
sleep 1
check_screen back-in-menu 0 text "$(centred 400 "New Game")" 446 100 "New Game"
click_at 400 490   # Quit on the title screen
wait_exit 60
[ "$GAME_RC" -eq 0 ] || fail "exit code $GAME_RC"

report="$E2E_OUT/game-stderr.txt"
if grep -q "LeakSanitizer: detected memory leaks" "$report"; then
  grep -v '^ALSA' "$report" | head -n 80
  fail "leaks (the whole report is in $report)"
fi
grep -q "ERROR: AddressSanitizer\|runtime error" "$report" && fail "a sanitizer report (see $report)"
if grep -q "Suppressions used" "$report"; then
  note "no leak from our code; suppressed (system libraries):"
  sed -n '/Suppressions used/,/^---/p' "$report"
else
  note "no leak at all"
fi
