#!/usr/bin/env bash
# Run by hand, not by CI: many rounds of a user's day with vorn under AddressSanitizer and
# UndefinedBehaviorSanitizer (the settings window, the journal, photo changes, the slide show,
# the icon cover, the language switch, a pack deleted), driven through the tray menu with
# xdotool under Xvfb, openbox and trayer. The test suite runs one round; an hour of use takes
# too long for it.
#   scripts/vorn-use.sh [rounds]     (30 rounds when none is given; builds build-asan/)
# A fault stops vorn with the sanitizer's report on its standard error, which the test prints.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-30}"
bash scripts/setup.sh
folder=build-asan
grep -qx "BREVANE_SANITIZE:STRING=address" "$folder/CMakeCache.txt" 2>/dev/null || rm -rf "$folder"
[ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE=address
cmake --build "$folder" --parallel "$(nproc)" --target wallpaper_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen VORN_USE_ROUNDS="$rounds"
"$folder/tests/wallpaper/wallpaper_tests" --gtest_filter='VornProcess.RoundsOfADaysUseThroughTheTrayMenuKeepTheProgramRunning'
