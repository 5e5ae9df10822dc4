#!/bin/sh
# Every manual page of the lists renders without a warning from man and groff.
# usage: man_pages_test.sh PAGES_DIR LISTS_DIR
set -eu
pages=$1 lists=$2
. "$lists/need.sh"
need man man-db
need groff groff-base
failed=0
for name in $(sed -n 's|^share/man/man1/||p' "$lists/downloader.files" "$lists/simulator.files"); do
  page=$pages/$name
  if [ ! -f "$page" ]; then
    echo "$page is missing" >&2
    failed=1
  elif ! out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
       [ -n "$out" ]; then
    echo "$page: $out" >&2
    failed=1
  elif ! LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME"; then
    echo "$page renders without a NAME section" >&2
    failed=1
  else
    echo "$name: rendered"
  fi
done
exit "$failed"
