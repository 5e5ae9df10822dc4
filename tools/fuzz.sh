#!/bin/sh
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ (or $QV_FUZZ_BUILD) and runs all of them at once for SECONDS
# each (default 60), from the seed corpora in fuzz/corpus. New inputs go to
# build-fuzz/corpus/, findings to build-fuzz/findings/. Fails on any finding.
#   tools/fuzz.sh [SECONDS]
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${QV_FUZZ_BUILD:-build-fuzz}
targets="fuzz_reply fuzz_report_5170 fuzz_report_530 fuzz_report_270 fuzz_report_reader"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQV_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target $targets >/dev/null
mkdir -p "$build/findings"

pids=
for t in $targets; do
  name=${t#fuzz_}
  seeds=fuzz/corpus/$name
  [ "$t" = fuzz_report_reader ] && seeds="$seeds tests/frontend/data"
  mkdir -p "$build/corpus/$name"
  # shellcheck disable=SC2086
  "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$build/corpus/$name" $seeds >"$build/$t.log" 2>&1 &
  pids="$pids $!"
done

failed=0
set -- $pids
for t in $targets; do
  if wait "$1"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log")
    last=$(grep -E '^#[0-9]+.*cov:' "$build/$t.log" | tail -n 1 | sed 's/.*\(cov: [0-9]* ft: [0-9]*\).*/\1/')
    echo "$t: $runs runs, $last, no finding"
  else
    failed=1
    echo "$t: FINDING (log $build/$t.log):"
    grep -E 'ERROR|runtime error|SUMMARY|#[0-9]+ 0x' "$build/$t.log" | head -n 20 | sed 's/^/    /'
    unit=$(sed -n 's/.*Test unit written to //p' "$build/$t.log" | tail -n 1)
    [ -n "$unit" ] && echo "    repeat: $build/bin/$t $unit"
  fi
  shift
done
exit $failed
