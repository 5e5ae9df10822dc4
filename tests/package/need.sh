# need PROGRAM PACKAGE: ends the check, failed, when PROGRAM is not installed.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$1 is missing: install the Debian package $2 (tools/install-deps.sh does)" >&2
  exit 1
}

# files LIST PREFIX: the paths of LIST, each after PREFIX.
files() {
  sed "s|^|$2|" "$1"
}
