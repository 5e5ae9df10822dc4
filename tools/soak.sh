#!/bin/sh
# The fault soak: downloads of the real programs against the simulator with
# random faults on every request, each run classified (exact, clean failure,
# undetectable, defect, hang, crash). Fails on a hang, a crash or a defect.
#   tools/soak.sh [--runs N] [--jobs J] [--seed S] [--run R] [--keep] [--work DIR]
# Builds into build/ (or $QV_BUILD) first.
set -e
cd "$(dirname "$0")/.."
build=${QV_BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target soak-driver pabx-sim qv_5170 qv_530 qv_270 \
  qv-sample-db-5170 qv-sample-db-530 qv-sample-db-270 >/dev/null
exec "$build/bin/soak-driver" --bin "$build/bin" "$@"
