#!/usr/bin/env bash
# Takes docs/screenshot.png: the viewer under Xvfb on the demo game folder, the sample
# character loaded and a mounted action chosen. Needs xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cmake --build build --target pelmora pelmora-mkdemo
rm -rf build/shot-game && build/tools/mkdemo/pelmora-mkdemo build/shot-game
export DISPLAY=:93
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
(cd build/shot-game && exec "$root/build/src/app/pelmora") &
viewer=$!
sleep 2
window=$(xdotool search --name '^Pelmora$' | head -1)
xdotool windowfocus --sync "$window"
xdotool key alt+f l && sleep 1
xdotool type --delay 20 demo.plm && xdotool key Return && sleep 1
# The action list: open it, then pick "Ride" (the sixth entry).
xdotool mousemove 502 297 click 1 && sleep 0.7
xdotool key Down Down Down Down Down Return && sleep 0.7
import -window root -crop 667x392+0+0 +repage docs/screenshot.png
kill $viewer
echo "Wrote docs/screenshot.png"
