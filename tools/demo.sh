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
rm -f report.txt tmp.hex ready
../build/bin/qv-sample-db-5170 --seed 1 office.img
# The simulator prints its device once it serves; it ends when the downloader
# closes the line, and then prints what it saw.
mkfifo ready
../build/bin/pabx-sim --model 5170 --image office.img --link "$PWD/com1" --idle 120 >ready &
sim=$!
device=
read -r device <ready || true
rm -f ready
if [ -z "$device" ]; then
  wait "$sim" || true
  echo "The simulator did not start." >&2
  exit 1
fi
status=0
QV_COM1="$PWD/com1" ../build/bin/qv_5170 0 report.txt || status=$?
wait "$sim" || true
if [ "$status" -eq 0 ]; then
  # Every report line is a line break and its text; the file begins with a line break.
  lines=$(tr -d '\r' <report.txt | grep -c . || true)
  echo "Downloaded: demo/tmp.hex ($(wc -c <tmp.hex) bytes), report demo/report.txt ($lines lines)."
else
  echo "The download failed (exit status $status)." >&2
fi
exit "$status"
