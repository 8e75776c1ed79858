#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# a build directory of their own and runs them side by side, each for FUZZ_SECONDS (60 unless
# set), starting from the seed corpus and the kept regressions. Fails on any finding: the input
# that failed is left in <build>/findings/<target>/; keep it in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
targets=(schema_reader whole_run command_line dump_reader value_check)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTABLEWRIGHT_FUZZ=ON -DTABLEWRIGHT_TESTS=OFF -DTABLEWRIGHT_WERROR=ON
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus" "fuzz/corpus/$target")
  if [ -d "fuzz/regressions/$target" ]; then inputs+=("fuzz/regressions/$target"); fi
  # The example schema seeds the schema reader as it stands.
  if [ "$target" = schema_reader ]; then inputs+=(examples); fi
  # The dump reader tests' dumps seed the dump reader; their first byte picks a dialect.
  if [ "$target" = dump_reader ]; then inputs+=(tests/fixtures/ddl); fi
  options=()
  if [ "$target" != command_line ]; then options+=(-dict=fuzz/sql.dict); fi
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${options[@]}" "${inputs[@]}" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $target: no finding ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' \
      "$build/$target.log" || echo 'runs unknown'))"
  else
    failed=1
    echo "fuzz $target: FINDING; the log ends:"
    tail -n 60 "$build/$target.log"
    ls -l "$build/findings/$target"
  fi
done
exit "$failed"
