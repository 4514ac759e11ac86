#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (BUILD_DIR to change it), only they and the
# libraries they link, JOBS at a time (default: one per core); writes their seeds and runs each
# target for FUZZ_SECONDS (default 20) on its seeds and the stored finds (tests/fixtures/fuzz/).
# The first crash, leak, sanitizer report or input slower than 10 s fails the run; the input is
# left in <build>/fuzz-finds/. Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh # installs only what is missing
build_dir=${BUILD_DIR:-build-fuzz}
flags="-O1 -g1 -DNDEBUG"
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DRUXA_FUZZ=ON -DRUXA_FORMS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" "$@" >/dev/null
# Each target with the folder of its seeds and stored finds (the entries of tests/fuzz/fuzz_inputs.h).
targets=(
  paradoxIndex:paradox_index paradoxMemo:paradox_memo paradoxTable:paradox_table modelFile:model_file
  dbaseTable:dbase expressionText:expression iniFile:ini phsFile:phs localSql:local_sql
  exchangeFolder:exchange planRecords:plan_records
)
# The model-file reader's leaks are not reported (fuzz_inputs.h tells why).
without_leak_check=(modelFile)
names=(fuzz_seeds)
for t in "${targets[@]}"; do names+=("fuzz_${t%%:*}"); done
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${names[@]}"

seeds=$build_dir/fuzz-seeds
rm -rf "$seeds" "$build_dir/fuzz-corpus"
"$build_dir/tests/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$build_dir/fuzz-finds"
asan_options=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  entry=${t%%:*} folder=${t#*:}
  # New inputs go to a corpus of the run; the seeds and the stored finds stay as they are.
  corpus=$build_dir/fuzz-corpus/$folder
  mkdir -p "$corpus"
  inputs=("$seeds/$folder")
  [ -d "tests/fixtures/fuzz/$folder" ] && inputs+=("tests/fixtures/fuzz/$folder")
  options=$asan_options
  [[ " ${without_leak_check[*]} " == *" $entry "* ]] && options=$options:detect_leaks=0
  echo "fuzz: $entry for ${FUZZ_SECONDS:-20} s"
  ASAN_OPTIONS=$options "$build_dir/tests/fuzz/fuzz_$entry" -seed=1 -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 -artifact_prefix="$build_dir/fuzz-finds/$entry-" "$corpus" "${inputs[@]}" \
      2>"$build_dir/fuzz-finds/$entry.log" || { tail -n 60 "$build_dir/fuzz-finds/$entry.log"; exit 1; }
  tail -n 1 "$build_dir/fuzz-finds/$entry.log"
done
