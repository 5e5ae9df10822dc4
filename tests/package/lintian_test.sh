#!/bin/sh
# lintian finds neither an error nor a warning in the packages.
# usage: lintian_test.sh DEB_DIR LISTS_DIR
set -eu
. "$2/need.sh"
need lintian lintian
lintian --fail-on error,warning "$1"/*.deb
