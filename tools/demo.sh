#!/bin/sh
# Builds the QV-5170H downloader and the telephone-system simulator, then
# downloads a sample office's database from the simulator into
# demo/report.txt (and the memory image demo/tmp.hex).
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target qv_5170 pabx-sim qv-sample-db-5170

mkdir -p demo
cd demo
rm -f report.txt tmp.hex
../build/bin/qv-sample-db-5170 --seed 1 office.img
../build/bin/pabx-sim --model 5170 --image office.img --link "$PWD/com1" --background --idle 120 >/dev/null
status=0
QV_COM1="$PWD/com1" ../build/bin/qv_5170 0 report.txt || status=$?
if [ "$status" -eq 0 ]; then
  echo "Downloaded: demo/tmp.hex ($(wc -c <tmp.hex) bytes), report demo/report.txt ($(grep -c '' report.txt) lines)."
else
  echo "The download failed (exit status $status)." >&2
fi
exit "$status"
