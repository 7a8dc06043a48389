#!/usr/bin/env bash
# Builds one program with what it needs (its resources, language packs and thumbnails are
# made at build time) and starts it: vorn (the default), tarnwick or myvorn.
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
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "$program shows its windows on a desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set: run it in a desktop session (X11, or Wayland with XWayland), or under Xvfb (xvfb-run bash scripts/run.sh $program)." >&2
  exit 1
fi
bash scripts/build.sh "$program"
exec "$binary" "$@"
