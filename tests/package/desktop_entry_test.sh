#!/bin/sh
# The menu entry passes desktop-file-validate without a message.
# usage: desktop_entry_test.sh DESKTOP_FILE LISTS_DIR
set -eu
. "$2/need.sh"
need desktop-file-validate desktop-file-utils
out=$(desktop-file-validate "$1" 2>&1) || true
if [ -n "$out" ]; then
  echo "$out" >&2
  echo "desktop-file-validate has something to say about $1" >&2
  exit 1
fi
