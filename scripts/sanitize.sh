#!/usr/bin/env bash
# Builds a debug build with a sanitizer into its own folder and runs every test there:
#   scripts/sanitize.sh address   AddressSanitizer + UndefinedBehaviorSanitizer with float-cast-overflow, with leak
#                                 checks (build-asan/)
#   scripts/sanitize.sh thread    ThreadSanitizer (build-tsan/)
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-}"
case "$kind" in
  address) folder=build-asan ;;
  thread) folder=build-tsan ;;
  *) echo "usage: $0 address|thread" >&2; exit 2 ;;
esac
bash scripts/setup.sh
# A folder configured for another kind (or by an older script) is configured afresh.
grep -qx "BREVANE_SANITIZE:STRING=$kind" "$folder/CMakeCache.txt" 2>/dev/null || rm -rf "$folder"
[ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE="$kind"
cmake --build "$folder" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1:suppressions=$PWD/scripts/tsan.supp"
ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)" --timeout 600
