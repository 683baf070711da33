#!/bin/sh
# args_check.sh PROGRAM: PROGRAM answers --help and -h with its usage on the
# standard output and status 0, and refuses an argument it does not know with
# a message naming it on the standard error and status 2; neither makes a
# file (it runs in an empty folder, with an empty folder for temporary files).
set -u
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd" "$work/tmp"
fail() {
  echo "FAIL: $(basename "$program") $*" >&2
  echo "-- standard output:" >&2; cat "$work/out" >&2
  echo "-- standard error:" >&2; cat "$work/err" >&2
  exit 1
}
run() {
  (cd "$work/cwd" && TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen timeout 60 "$program" "$@" \
    >"$work/out" 2>"$work/err")
  echo $?
}
made() {
  [ -z "$(find "$work/cwd" "$work/tmp" -mindepth 1 | head -n 1)" ] || fail "$1: made $(find "$work/cwd" "$work/tmp" -mindepth 1 | head -n 3)"
}
for help in --help -h; do
  rc="$(run "$help")"
  [ "$rc" = 0 ] || fail "$help: status $rc, not 0"
  grep -q '^usage: ' "$work/out" || fail "$help: no usage on the standard output"
  [ -s "$work/err" ] && fail "$help: something on the standard error"
  made "$help"
done
rc="$(run --no-such-argument)"
[ "$rc" = 2 ] || fail "--no-such-argument: status $rc, not 2"
grep -q -- '--no-such-argument' "$work/err" || fail "--no-such-argument: not named on the standard error"
[ -s "$work/out" ] && fail "--no-such-argument: something on the standard output"
made "--no-such-argument"
exit 0
