#!/usr/bin/env bash
# Makes the README's picture from the real window: starts the program on a
# virtual display with settings and sample folders of its own, shows the Sync
# page comparing the two folders, and saves the window as a PNG. Run it again
# whenever the window changes.
#
#   tools/screenshot/make-screenshot.sh [BUILD_DIR] [OUTPUT]
#
# BUILD_DIR defaults to build, OUTPUT to docs/screenshot.png. Needs Xvfb
# (xvfb), xdotool and ImageMagick's import (imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build}
output=${2:-docs/screenshot.png}
program=$build/bin/ardl20

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "$0: no program at $program; build it first (make build)" >&2; exit 1; }

# The sample folders sit under a short fixed name, so that their paths fit
# the path boxes whole; everything else goes to a temporary folder.
samples=/tmp/ardl
mkdir "$samples" 2>/dev/null || { echo "$0: $samples is in the way (another run, or one that was killed?)" >&2; exit 1; }
work=$(mktemp -d /tmp/ardelune-screenshot.XXXXXX)
xvfb_pid=
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work" "$samples"
}
trap cleanup EXIT

# waits up to 30 seconds for a command to succeed
wait_for() {
  for _ in $(seq 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "$0: gave up waiting for: $*" >&2
  return 1
}

# A display nobody uses, from :90 up.
display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do
  display=$((display + 1))
done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for xdotool getdisplaygeometry

# Two folders that differ the four ways a compare tells apart, with fixed
# sizes and times so that the picture comes out the same each time.
export TZ=UTC
make_file() {  # path size [date]
  mkdir -p "$(dirname "$1")"
  head -c "$2" /dev/zero | tr '\0' 'x' >"$1"
  touch -d "${3:-2024-05-01 10:00}" "$1"
}
left=$samples/laptop
right=$samples/backup
for side in "$left" "$right"; do
  make_file "$side/budget.ods" 18432
  make_file "$side/report.odt" 52210
  make_file "$side/photos/beach.jpg" 2411304
done
make_file "$left/notes.txt" 1930 "2024-06-02 18:30"
make_file "$right/notes.txt" 1412
make_file "$left/photos/harbour.jpg" 3145728 "2024-06-01 09:12"
make_file "$right/photos/market.jpg" 1876543 "2024-04-20 16:45"

# Settings of its own: the Sync page opens on those two folders.
mkdir -p "$work/config/Tolvern/ARDL" "$work/data"
cat >"$work/config/Tolvern/ARDL/settings.reg" <<SETTINGS
[SOFTWARE]

[SOFTWARE\\Tolvern]

[SOFTWARE\\Tolvern\\ARDL]

[SOFTWARE\\Tolvern\\ARDL\\Sync]
"DirFile"="Dir"
"RootRight"="$right"

[SOFTWARE\\Tolvern\\ARDL\\Sync\\RootLeft]
@=dword:0000000a

[SOFTWARE\\Tolvern\\ARDL\\Sync\\RootLeft\\Recent1]
@="Dir|$left||"
SETTINGS

XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb \
  "$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Ardelune'
window=$(xdotool search --onlyvisible --name '^Ardelune' | head -1)
xdotool windowfocus --sync "$window"

# Ctrl+Page Down three times: Rename, Undo, Split, Sync. Then Recursive
# Search and Compare by their access keys.
xdotool key --delay 100 ctrl+Next ctrl+Next ctrl+Next alt+r alt+c

# The compare has ended when the window stops changing.
grab() { import -window "$window" -strip -define png:exclude-chunks=date,time "png:$1"; }
grab "$work/before.png"
for _ in $(seq 60); do
  sleep 0.5
  grab "$work/now.png"
  if cmp -s "$work/before.png" "$work/now.png"; then
    break
  fi
  mv "$work/now.png" "$work/before.png"
done
mkdir -p "$(dirname "$output")"
mv "$work/now.png" "$output"
echo "$output: the Sync page comparing two folders"
