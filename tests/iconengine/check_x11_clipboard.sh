#!/usr/bin/env bash
# After tesvarov-extract --clipboard has exited, another X11 client reads the
# CLIPBOARD selection back as image/bmp, and real decoders see the XOR pixels
# of the first image. Run under tools/with-display.
# Usage: check_x11_clipboard.sh TESVAROV_EXTRACT FIXTURE_DIR WORK_DIR
set -euo pipefail
extract=$1 fixtures=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
status=0

check() {  # source group name-for-the-checker
  local source=$1 group=$2 name=$3
  local bmp=$work/$name.clipboard.bmp
  timeout 20 "$extract" "$fixtures/$source" --clipboard --group "$group" >"$work/out.txt"
  # The command has returned; its owner process answers from now on.
  targets=$(timeout 10 xclip -selection clipboard -t TARGETS -o)
  if ! grep -qx 'image/bmp' <<<"$targets"; then
    echo "$source: image/bmp not offered (targets: $targets)"
    status=1
    return
  fi
  timeout 10 xclip -selection clipboard -t image/bmp -o >"$bmp"
  /usr/bin/python3 "$here/check_bitmaps.py" "$fixtures" --source "$name" "$bmp" || status=1
}

check ico/palette4.ico 1 ico-palette4.ico
check ico/rgba32.ico 1 ico-rgba32.ico
check module/three-groups-x64.dll 1 module-three-groups-x64.dll

# Another client takes the selection: the owner steps down and the new
# content is what clients get.
echo replaced | timeout 10 xclip -selection clipboard -i
got=$(timeout 10 xclip -selection clipboard -o)
if [ "$got" != replaced ]; then
  echo "the selection was not handed over: got '$got'"
  status=1
fi
exit $status
