#!/usr/bin/env bash
# Builds everything and starts the wallpaper program once it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -x build/wallpaper/vorn ]; then
  exec build/wallpaper/vorn "$@"
fi
echo "Built the libraries and their tests. Not built yet: vorn, tarnwick, myvorn."
