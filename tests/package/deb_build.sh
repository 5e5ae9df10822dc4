#!/bin/sh
# Builds the Debian packages from the build folder into a fresh folder.
# usage: deb_build.sh CPACK BUILD_DIR DEB_DIR LISTS_DIR
set -eu
cpack=$1 build=$2 debs=$3
. "$4/need.sh"
need dpkg-shlibdeps dpkg-dev
need file file
rm -rf "$debs"
mkdir -p "$debs"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$debs" >"$debs/cpack.log" 2>&1; then
  cat "$debs/cpack.log" >&2
  echo "cpack -G DEB failed" >&2
  exit 1
fi
ls "$debs"/*.deb
