#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests.
#   ./test.sh           build in build/ and run every test (ctest)
#   ./test.sh --asan    the same, built with AddressSanitizer + UBSan in build-asan/
#   ./test.sh --tsan    the threading tests, built with ThreadSanitizer in build-tsan/
#   ./test.sh --fuzz    build the libFuzzer targets with clang (AddressSanitizer + UBSan) and fuzz
#                       each for $FUZZ_SECONDS (60) s; the plain and --asan runs replay their seeds
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-}
./deps/install.sh
jobs=$(nproc)
launcher=()
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"  # cache hits across checkouts of the tree
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# Sanitizer builds: light optimisation and line tables keep them quick to build and still readable.
sanflags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1")

configure() { # dir, extra args…
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

case "$mode" in
  "")
    configure build
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  --asan)
    configure build-asan -DSANITIZE=address,undefined -DTOLVANE_BENCH=OFF "${sanflags[@]}"
    cmake --build build-asan -j "$jobs"
    # intercept_tls_get_addr=0: LeakSanitizer's tracer otherwise crashes on a stale
    # dynamic-TLS block that Mesa's drivers leave behind (depends on the environment's
    # layout, so it comes and goes); leaks are still found.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  --tsan)
    configure build-tsan -DSANITIZE=thread -DTOLVANE_BENCH=OFF "${sanflags[@]}"
    # Only the test programs that hold a "Threads" test: Tests/<Folder> -> Test_<Folder>,
    # Tests/Game/<Area> -> Test_Game_<Area>.
    known=$(cmake --build build-tsan --target help | sed -n 's/^\(Test_[A-Za-z0-9_]*\):.*/\1/p')
    targets=()
    for dir in Tests/*/ Tests/Game/*/; do
      grep -qsE '^TEST(_F)?\([^)]*Threads' "$dir"*.cpp || continue
      name=${dir#Tests/}; name=Test_${name%/}; name=${name//\//_}
      if grep -qx "$name" <<<"$known"; then targets+=("$name"); fi
    done
    [ ${#targets[@]} -gt 0 ] || { echo "no threading tests"; exit 0; }
    cmake --build build-tsan -j "$jobs" --target "${targets[@]}"
    TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R 'Threads'
    ;;
  --fuzz)
    # Each target starts from its seeds (build-fuzz/FuzzSeeds/<target>, written by the
    # project's own tools) and the saved findings (Tests/Fuzz/findings/<target>); new
    # inputs go to build-fuzz/corpus/<target>, crashes to build-fuzz/findings/<target>.
    seconds=${FUZZ_SECONDS:-60}
    CC=clang CXX=clang++ configure build-fuzz -DTOLVANE_FUZZ=ON -DSANITIZE=address,undefined -DTOLVANE_BENCH=OFF
    targets=(fuzz_seeds)
    for src in Tests/Fuzz/*.cpp; do targets+=("fuzz_$(basename "$src" .cpp)"); done
    cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
    for src in Tests/Fuzz/*.cpp; do
      name=$(basename "$src" .cpp)
      mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
      dirs=("build-fuzz/corpus/$name" "build-fuzz/FuzzSeeds/$name")
      [ -d "Tests/Fuzz/findings/$name" ] && dirs+=("Tests/Fuzz/findings/$name")
      echo "== fuzz_$name ($seconds s)"
      SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
        "build-fuzz/Tests/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$name/" "${dirs[@]}"
    done
    ;;
  *) echo "usage: $0 [--asan|--tsan|--fuzz]" >&2; exit 2;;
esac
