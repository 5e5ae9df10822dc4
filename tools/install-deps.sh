#!/bin/sh
# Installs what building and testing need on Debian 12 (clang and its run-time
# libraries, libFuzzer among them, for the fuzz targets; dpkg-dev, file, lintian,
# desktop-file-utils, man-db and groff-base to build the Debian packages and judge
# them, the menu entry and the manual pages).
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  cmake g++ ninja-build libncurses-dev googletest libgtest-dev libgmock-dev \
  qt6-base-dev libgl-dev xvfb xauth tmux poppler-utils fonts-dejavu-core ncurses-term \
  clang libclang-rt-14-dev xterm \
  dpkg-dev file lintian desktop-file-utils man-db groff-base >/dev/null
