#!/usr/bin/env bash
# Builds a debug build with a sanitizer into its own folder and runs every test there:
#   scripts/sanitize.sh address   AddressSanitizer + UndefinedBehaviorSanitizer with float-cast-overflow, with leak
#                                 checks (build-asan/)
#   scripts/sanitize.sh thread    ThreadSanitizer (build-tsan/)
#   scripts/sanitize.sh memcheck  a plain debug build (build-memcheck/) whose tests of the messages between
#                                 windows and programs run under valgrind's memcheck: it also sees the
#                                 accesses inside Qt, which the sanitizers do not instrument
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-}"
sanitizer="$kind"
case "$kind" in
  address) folder=build-asan ;;
  thread) folder=build-tsan ;;
  memcheck) folder=build-memcheck; sanitizer= ;;
  *) echo "usage: $0 address|thread|memcheck" >&2; exit 2 ;;
esac
bash scripts/setup.sh
# A folder configured for another kind (or by an older script) is configured afresh.
grep -qx "BREVANE_SANITIZE:STRING=$sanitizer" "$folder/CMakeCache.txt" 2>/dev/null || rm -rf "$folder"
[ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE="$sanitizer"
export QT_QPA_PLATFORM=offscreen
if [ "$kind" = memcheck ]; then
  cmake --build "$folder" --parallel "$(nproc)" --target platform_tests foundation_tests
  memcheck=(valgrind --error-exitcode=1 --errors-for-leak-kinds=none --num-callers=30 --suppressions="$PWD/scripts/valgrind.supp")
  "${memcheck[@]}" "$folder/tests/platform/platform_tests" --gtest_filter='IpcWindows.*:Messages.*:RegisteredMessages.*'
  "${memcheck[@]}" "$folder/tests/foundation/foundation_tests" --gtest_filter='MsgWindow.*'
  exit 0
fi
cmake --build "$folder" --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$PWD/tests/fixtures/lsan-desktop-bus.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1:suppressions=$PWD/scripts/tsan.supp"
ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)" --timeout 600
