#!/usr/bin/env bash
# bash scripts/run.sh [DIR]
# Installs what is missing, builds the viewer, the renderer and the catalogue maker, and starts
# the viewer in the game folder DIR, or without one in the demo game folder (written once). A
# game folder without pelmora.dat first gets one that pelmora-catalogue makes from the folder's
# own tables. Without a display it says so and renders the start view to a PNG instead.
set -euo pipefail
game=""
# DIR is taken from where the script was started, before moving to the source tree.
if [ $# -ge 1 ]; then game=$(realpath -m -- "$1"); fi
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/configure.sh
cmake --build build -j "$(nproc)" --target pelmora pelmora-mkdemo pelmora-render pelmora-catalogue

if [ -z "$game" ]; then
  game=build/demo-game
  what="the demo character"
  if [ ! -f "$game/uo.cfg" ]; then
    build/tools/mkdemo/pelmora-mkdemo "$game"
    echo "Wrote the demo game folder: $game"
  fi
else
  what="$game"
  # Only a game folder gets a catalogue: elsewhere the viewer refuses to start anyway.
  if [ -n "$(find "$game" -maxdepth 1 -type f -iname uo.cfg 2>/dev/null)" ] &&
     [ ! -f "$game/pelmora.dat" ]; then
    build/tools/catalogue/pelmora-catalogue --game "$game"
  fi
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -f "$game/demo.plm" ]; then
    echo "Opening the viewer; File > Load Character > demo.plm dresses the sample character."
  else
    echo "Opening the viewer in $game."
  fi
  exec build/src/app/pelmora "$game"
fi

echo "No display is available, so the viewer cannot open a window here."
shot="$PWD/build/pelmora-start-view.png"
build/tools/render/pelmora-render --game "$game" -o "$shot"
echo "The start view of $what, rendered headless: $shot"
