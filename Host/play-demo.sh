#!/usr/bin/env bash
# A short demonstration of the game's road, headless on the virtual clock: the title,
# adopting and naming a puppy, the house and the town map (Host/play-demo.txt), one
# screenshot per screen into OUT_DIR.  The developer switch lets the house be left
# before its tutorial is over.  The progress goes to a fresh temporary folder that
# the host removes at the end, never the player's.  ./play.sh runs it when there is
# no display.
# usage: Host/play-demo.sh BUILD_DIR OUT_DIR [host options...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR [host options...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
shift 2
mkdir -p "$out"
rm -f "$out"/*.png
"$build/Host/snorvel" --title "$build/SampleTitle" --temporary-data --headless --virtual-clock \
  --developer --script "$here/play-demo.txt" --out "$out" "$@"
echo "The demonstration's screenshots are in $out/"
