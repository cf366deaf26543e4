#!/usr/bin/env bash
# Thunar, with tumbler behind it, shows a folder of Windows programs with
# their own icons: our thumbnailer is installed to a private prefix, found
# through XDG_DATA_DIRS, and tumbler must have made a thumbnail of every
# program that has an icon (and none of the one without). A screenshot of
# the window is left as SCRATCH/thunar.png for a person to look at.
# Run under a display (tools/with-display); needs a D-Bus session (dbus-launch).
# Usage: check_thunar.sh BUILD_DIR FIXTURES SCRATCH
set -euo pipefail
build=$1 fixtures=$2 scratch=$3
tumbler=/usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd
for tool in thunar dbus-launch xdotool import "$tumbler"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/prefix" "$scratch/home" "$scratch/Windows programs"
folder="$scratch/Windows programs"
cmake --install "$build" --prefix "$scratch/prefix" --component thumbnailer >/dev/null
cp "$fixtures/module/one-group-x64.dll" "$folder/Setup.exe"
cp "$fixtures/module/png-group-x64.dll" "$folder/Modern.dll"
cp "$fixtures/module/library.icl" "$folder/Icons.icl"
cp "$fixtures/module/one-group-x86.exe" "$folder/download"
cp "$fixtures/module/two-languages-x64.dll" "$folder/Control.cpl"
cp "$fixtures/module/no-icon-x64.dll" "$folder/Plain.dll"
with_icon=(Setup.exe Modern.dll Icons.icl download Control.cpl)
# Real programs, where Wine is installed: their icons are worth a look.
wine=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
for program in notepad.exe winemine.exe wordpad.exe regedit.exe winecfg.exe; do
  if [ -f "$wine/$program" ]; then
    cp "$wine/$program" "$folder/$program"
    with_icon+=("$program")
  fi
done

export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/cache XDG_CONFIG_HOME=$scratch/home/config
export XDG_DATA_HOME=$scratch/home/data XDG_DATA_DIRS=$scratch/prefix/share:/usr/share
export NO_AT_BRIDGE=1
eval "$(dbus-launch --sh-syntax)"
"$tumbler" >"$scratch/tumbler.log" 2>&1 &
tumbler_pid=$!
thunar_pid=
# Any of them may have gone already (tumblerd ends itself when idle); a
# failed kill must not become the script's status under set -e.
cleanup() {
  if [ -n "$thunar_pid" ]; then kill "$thunar_pid" 2>/dev/null || true; fi
  kill "$tumbler_pid" 2>/dev/null || true
  kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
thunar "$folder" >"$scratch/thunar.log" 2>&1 &
thunar_pid=$!

thumbnail_of() {
  local uri
  uri=$(/usr/bin/python3 -c 'import pathlib,sys; print(pathlib.Path(sys.argv[1]).absolute().as_uri())' "$1")
  printf '%s/thumbnails/normal/%s.png' "$XDG_CACHE_HOME" "$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)"
}
# Up to two minutes: tumbler works through the folder at its own pace on a busy machine.
# Thunar, not ours, has been seen to end early on a loaded machine, before it
# asked for every thumbnail: it is started again then, as a user would.
for _ in $(seq 240); do
  missing=0
  for name in "${with_icon[@]}"; do [ -f "$(thumbnail_of "$folder/$name")" ] || missing=1; done
  [ $missing -eq 0 ] && break
  if ! kill -0 "$thunar_pid" 2>/dev/null; then
    echo "Thunar ended early; starting it again"
    thunar "$folder" >>"$scratch/thunar.log" 2>&1 &
    thunar_pid=$!
  fi
  sleep 0.5
done
sleep 2  # let Thunar draw what tumbler made
window=$(timeout 20 xdotool search --sync --onlyvisible --class Thunar | head -1 || true)
if [ -z "$window" ]; then
  echo "FAIL no Thunar window to show; its log:"
  cat "$scratch/thunar.log"
  exit 1
fi
xdotool windowsize "$window" 900 600 windowmove "$window" 0 0
sleep 1
import -window root -crop 900x600+0+0 "$scratch/thunar.png"

status=0
for name in "${with_icon[@]}"; do
  thumb=$(thumbnail_of "$folder/$name")
  if [ -f "$thumb" ]; then
    # Tumbler adds its own text chunks; the pixels must be ours.
    "$scratch/prefix/bin/tesvarov-thumbnailer" -s 128 "$folder/$name" "$scratch/ours.png"
    if /usr/bin/python3 -c '
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGBA") for p in sys.argv[1:3])
sys.exit(0 if a.size == b.size and a.tobytes() == b.tobytes() else 1)' "$thumb" "$scratch/ours.png"; then
      echo "$name: $(file -b "$thumb" | cut -d, -f1-2), drawn by tesvarov-thumbnailer"
    else
      echo "FAIL $name: tumbler's thumbnail is not the one tesvarov-thumbnailer draws"
      status=1
    fi
  else
    echo "FAIL $name: no thumbnail from tumbler"
    status=1
  fi
done
if [ -f "$(thumbnail_of "$folder/Plain.dll")" ]; then
  echo "FAIL Plain.dll: a thumbnail of a module without icons"
  status=1
fi
echo "screenshot: $scratch/thunar.png"
exit $status
