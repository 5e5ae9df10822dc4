#!/bin/sh
# The control fields of the two packages: names, version, maintainer, sections,
# the description, Depends from the binaries, Recommends a terminal.
# usage: deb_control_test.sh DEB_DIR VERSION LISTS_DIR
set -eu
debs=$1 version=$2
. "$3/need.sh"
need dpkg-deb dpkg
failed=0

field() {  # field PACKAGE NAME
  dpkg-deb -f "$debs/$1_${version}_$(dpkg --print-architecture).deb" "$2"
}
expect() {  # expect PACKAGE FIELD PATTERN WHAT: the field matches the grep pattern
  if ! field "$1" "$2" | grep -Eq "$3"; then
    echo "$1: $2 is \"$(field "$1" "$2" | head -n 1)\"; expected $4" >&2
    failed=1
  fi
}
refuse() {  # refuse PACKAGE FIELD PATTERN WHAT: the field does not match
  if field "$1" "$2" | grep -Eq "$3"; then
    echo "$1: $2 is \"$(field "$1" "$2")\"; expected $4" >&2
    failed=1
  fi
}

for package in qv-downloader qv-simulator; do
  if [ ! -f "$debs/${package}_${version}_$(dpkg --print-architecture).deb" ]; then
    echo "no package ${package} ${version} in $debs" >&2
    exit 1
  fi
  expect $package Version "^$version\$" "$version, the project's version"
  expect $package Maintainer '^[^<]+ <[^@ ]+@[^> ]+>$' "a name and an address"
  expect $package Priority '^optional$' "optional"
  expect $package Depends '(^|, )libc6 \(>= ' "libc6 from dpkg-shlibdeps"
  expect $package Depends '(^|, )libstdc\+\+6 \(>= ' "libstdc++6 from dpkg-shlibdeps"
  expect $package Description '^.{10,80}$' "a summary of at most 80 characters"
  if [ "$(field $package Description | wc -l)" -lt 3 ]; then
    echo "$package: the description has no long description" >&2
    failed=1
  fi
done

expect qv-downloader Section '^comm$' "comm"
for library in libqt6widgets6 libqt6printsupport6 libncursesw6 libtinfo6; do
  expect qv-downloader Depends "(^|, )$library \\(>= " "$library from dpkg-shlibdeps"
done
refuse qv-downloader Depends 'qv-simulator' "no need of the simulator"
expect qv-downloader Recommends '(^|[,|] *)xterm( |,|$)' "a terminal, xterm"
expect qv-simulator Section '^devel$' "devel"
refuse qv-simulator Depends 'libqt6|ncurses|qv-downloader' "neither Qt, ncurses nor the downloader"
exit "$failed"
