#!/usr/bin/env bash
# Builds everything and starts one program: vorn (the default), tarnwick or myvorn.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-vorn}"
case "$program" in
  vorn) binary=build/wallpaper/vorn ;;
  tarnwick) binary=build/recovery/tarnwick ;;
  myvorn) binary=build/designer/myvorn ;;
  *) echo "usage: bash scripts/run.sh [vorn|tarnwick|myvorn]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
bash scripts/build.sh
if [ -x "$binary" ]; then
  exec "$binary" "$@"
fi
echo "Built the libraries and their tests. Not built yet: $program."
