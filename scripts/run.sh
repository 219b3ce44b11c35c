#!/usr/bin/env bash
# Installs what is missing, builds the viewer, writes the demo game folder once and starts the
# viewer in it. Without a display it says so and renders the start view to a PNG instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/configure.sh
cmake --build build -j "$(nproc)" --target pelmora pelmora-mkdemo pelmora-render

game=build/demo-game
if [ ! -f "$game/uo.cfg" ]; then
  build/tools/mkdemo/pelmora-mkdemo "$game"
  echo "Wrote the demo game folder: $game"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the viewer; File > Load Character > demo.plm dresses the sample character."
  cd "$game"
  exec ../src/app/pelmora
fi

echo "No display is available, so the viewer cannot open a window here."
shot="$PWD/build/pelmora-start-view.png"
build/tools/render/pelmora-render --game "$game" -o "$shot"
echo "The start view of the demo character, rendered headless: $shot"
