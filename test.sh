#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests.
#   ./test.sh           build in build/ and run every test (ctest)
#   ./test.sh --whole   run each test program of build/ whole, once, in a shuffled order
#                       (tests may not depend on what another test of the program left behind)
#   ./test.sh --asan    the tests built with clang, AddressSanitizer + UBSan, in build-asan/,
#                       with the libFuzzer targets beside them (their seeds are replayed as tests);
#                       each test program runs whole, shuffled, as --whole runs them
#   ./test.sh --tsan    the threading tests, built with ThreadSanitizer in build-tsan/
#   ./test.sh --fuzz    fuzz each libFuzzer target of build-asan/ for $FUZZ_SECONDS (60) s
#                       from its seeds; --asan builds the targets first if needed
# The sanitizer builds take the generated content (sample title, fuzz seeds) from build/,
# which is built first where it is missing.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-}
./deps/install.sh
jobs=$(nproc)
launcher=()
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"  # cache hits across checkouts of the tree
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1

# Sanitizer builds: light optimisation and line tables keep them quick to build and still readable.
sanflags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1"
          -DTOLVANE_BENCH=OFF "-DTOLVANE_CONTENT_FROM=$PWD/build")

configure() { # dir, extra args…
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# The plain build's generated content, for the sanitizer builds.
content() {
  configure build
  cmake --build build -j "$jobs" --target sample_title sample_content fuzz_seeds json_seeds save_seeds
}

fuzz_targets() {
  for src in Tests/Fuzz/*.cpp; do echo "$(basename "$src" .cpp)"; done
}

# The targets that read model files start from one another's findings too, as they replay them.
model_file_targets="varrow_read varrow_read_noalloc skinned_mesh"

# fuzz SECONDS PARALLEL: each target from its seeds (build-asan/FuzzSeeds/<target>, written by
# the project's own tools) and saved findings (Tests/Fuzz/findings/<target>); new inputs go to
# build-asan/corpus/<target>, crashes to build-asan/findings/<target>.
fuzz() {
  local seconds=$1 parallel=$2 failed=0 name
  local -a running=()
  run_one() {
    local name=$1 dirs=("build-asan/corpus/$1" "build-asan/FuzzSeeds/$1") from=$1 found
    mkdir -p "build-asan/corpus/$name" "build-asan/findings/$name"
    case " $model_file_targets " in *" $name "*) from=$model_file_targets;; esac
    for found in $from; do
      if [ -d "Tests/Fuzz/findings/$found" ]; then dirs+=("Tests/Fuzz/findings/$found"); fi
    done
    UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
      "build-asan/Tests/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
      -artifact_prefix="build-asan/findings/$name/" "${dirs[@]}" >"build-asan/fuzz-$name.log" 2>&1
  }
  for name in $(fuzz_targets); do
    run_one "$name" &
    running+=("$!:$name")
    if [ ${#running[@]} -ge "$parallel" ]; then
      entry=${running[0]}; running=("${running[@]:1}")
      wait "${entry%%:*}" || { failed=1; echo "fuzz_${entry#*:} failed:"; tail -n 40 "build-asan/fuzz-${entry#*:}.log"; }
    fi
  done
  for entry in "${running[@]}"; do
    wait "${entry%%:*}" || { failed=1; echo "fuzz_${entry#*:} failed:"; tail -n 40 "build-asan/fuzz-${entry#*:}.log"; }
  done
  for name in $(fuzz_targets); do
    grep -h -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|cov: [0-9]+ ft: [0-9]+' \
      "build-asan/fuzz-$name.log" | tail -n 3 | tr '\n' ' ' | sed "s/^/fuzz_$name: /"; echo
  done
  return $failed
}

# whole DIR: each test program of DIR/ run whole, once, in a shuffled order, side by side (one
# per core) from the program's own folder, as ctest runs its tests; the host's program (the
# longest) first, then the largest.  A program's output is shown when it fails.
whole() {
  local dir=$1
  [ -d "$dir/Tests" ] || { echo "$dir/ is missing: run ./test.sh first" >&2; exit 2; }
  { ls "$dir/Tests/Test_Host" 2>/dev/null || true
    ls -S "$dir"/Tests/Test_* "$dir"/Tests/Game/Test_Game_* | grep -v -e '\.cmake$' -e '/Test_Host$'; } |
    xargs -P "$jobs" -I{} bash -c 'seed=$((RANDOM % 99999 + 1)); cd "$(dirname {})" &&
      out=$(timeout 1800 "./$(basename {})" --gtest_shuffle --gtest_random_seed=$seed --gtest_brief=1 2>&1) &&
      echo "passed whole: {}" || { echo "$out"; echo "FAILED whole: {} (--gtest_shuffle --gtest_random_seed=$seed)"; exit 1; }'
}

case "$mode" in
  "")
    configure build
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  --whole)
    whole build
    ;;
  --asan)
    content
    CC=clang CXX=clang++ configure build-asan -DSANITIZE=address,undefined -DTOLVANE_FUZZ=ON "${sanflags[@]}"
    cmake --build build-asan -j "$jobs"
    # intercept_tls_get_addr=0: LeakSanitizer's tracer otherwise crashes on a stale
    # dynamic-TLS block that Mesa's drivers leave behind (depends on the environment's
    # layout, so it comes and goes); leaks are still found.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1
    # The seed and finding replays (and any other test that is not a test program's), then
    # each test program whole, shuffled.
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE gtest
    whole build-asan
    ;;
  --tsan)
    content
    configure build-tsan -DSANITIZE=thread "${sanflags[@]}"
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
    if [ ! -x "build-asan/Tests/fuzz_$(fuzz_targets | head -n 1)" ]; then
      content
      CC=clang CXX=clang++ configure build-asan -DSANITIZE=address,undefined -DTOLVANE_FUZZ=ON "${sanflags[@]}"
    fi
    targets=()
    for name in $(fuzz_targets); do targets+=("fuzz_$name"); done
    cmake --build build-asan -j "$jobs" --target "${targets[@]}"
    fuzz "${FUZZ_SECONDS:-60}" "${FUZZ_PARALLEL:-1}"
    ;;
  *) echo "usage: $0 [--whole|--asan|--tsan|--fuzz]" >&2; exit 2;;
esac
