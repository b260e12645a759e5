#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game on the generated sample title.
# In a desktop session it opens a window; without a display it runs headless on the
# virtual clock and writes screenshots to build/play-out/.  Extra arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")"
./deps/install.sh
launcher=()
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"  # cache hits across checkouts of the tree
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja "${launcher[@]}" >/dev/null
cmake --build build -j "$(nproc)"
host=build/Host/snorvel
if [ ! -x "$host" ]; then
  echo "The host program is not built yet: nothing to play." >&2
  exit 1
fi
args=(--title build/SampleTitle --data build/play-data)
mkdir -p build/play-data
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p build/play-out
  args+=(--headless --virtual-clock --screenshot-every 60 --out build/play-out)
  echo "No display: running headless, screenshots in build/play-out/"
fi
exec "$host" "${args[@]}" "$@"
