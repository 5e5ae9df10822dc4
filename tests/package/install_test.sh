#!/bin/sh
# Installs the build into fresh prefixes, the default install and the simulator
# component, and compares what lands there with the lists; every program has its
# manual page.
# usage: install_test.sh CMAKE BUILD_DIR WORK_DIR LISTS_DIR
set -eu
cmake=$1 build=$2 work=$3 lists=$4
. "$lists/need.sh"
failed=0

check() {  # check NAME LIST [--component C]
  name=$1 list=$2
  shift 2
  prefix=$work/$name
  rm -rf "$prefix"
  "$cmake" --install "$build" --prefix "$prefix" "$@" >"$work/$name.log" ||
    { cat "$work/$name.log"; echo "cmake --install $* failed" >&2; exit 1; }
  (cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/$name.found"
  if ! diff -u "$lists/$list" "$work/$name.found"; then
    echo "the $name install differs from $list (- expected, + installed)" >&2
    failed=1
  fi
  for program in $(sed -n 's|^bin/||p' "$work/$name.found"); do
    if ! grep -qx "share/man/man1/$program.1.gz" "$work/$name.found"; then
      echo "$program has no manual page in the $name install" >&2
      failed=1
    fi
  done
}

mkdir -p "$work"
check default downloader.files
check simulator simulator.files --component simulator
exit "$failed"
