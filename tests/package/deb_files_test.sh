#!/bin/sh
# The files of the two packages are those of the lists, under /usr; the menu
# entry's program and icon are in the package.
# usage: deb_files_test.sh DEB_DIR VERSION LISTS_DIR
set -eu
debs=$1 version=$2 lists=$3
. "$lists/need.sh"
need dpkg-deb dpkg
failed=0
arch=$(dpkg --print-architecture)
work=$debs/files
mkdir -p "$work"

for package in downloader simulator; do
  deb=$debs/qv-${package}_${version}_$arch.deb
  dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | LC_ALL=C sort >"$work/$package.found"
  files "$lists/$package.files" ./usr/ >"$work/$package.expected"
  if ! diff -u "$work/$package.expected" "$work/$package.found"; then
    echo "qv-$package holds other files than $package.files (- expected, + in the package)" >&2
    failed=1
  fi
done

deb=$debs/qv-downloader_${version}_$arch.deb
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/qv-down.desktop)
program=$(echo "$entry" | sed -n 's/^Exec=\([^ ]*\).*/\1/p')
icon=$(echo "$entry" | sed -n 's/^Icon=//p')
if ! grep -qx "./usr/bin/$program" "$work/downloader.found"; then
  echo "the menu entry runs \"$program\", which is not in usr/bin of the package" >&2
  failed=1
fi
for size in scalable/apps/$icon.svg 48x48/apps/$icon.png; do
  if ! grep -qx "./usr/share/icons/hicolor/$size" "$work/downloader.found"; then
    echo "the menu entry's icon \"$icon\" has no $size in the package" >&2
    failed=1
  fi
done
exit "$failed"
