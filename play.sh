#!/usr/bin/env bash
# Installs what is missing, builds what playing needs, and runs the game on the
# generated sample title.  In a desktop session it opens a window; the player's
# progress is kept in ${XDG_DATA_HOME:-~/.local/share}/snorvel/ (the host prints
# where; --data DIR chooses another folder).  Without a display it plays a short
# scripted demonstration headless instead (Host/play-demo.sh) and ends.  Extra
# arguments go to the host (snorvel --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
./deps/install.sh
launcher=()
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"  # cache hits across checkouts of the tree
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)" --target play
host=build/Host/snorvel
if [ ! -x "$host" ]; then
  echo "The host program is not built yet: nothing to play." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: playing a short demonstration headless."
  exec Host/play-demo.sh build build/play-demo "$@"
fi
exec "$host" --title build/SampleTitle "$@"
