# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the check scripts share, sourced by each: a scratch folder removed on exit, fail to
# count a failed check and say why, and finish to end with the count as the exit status.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    [ "$failures" -eq 0 ] && echo "$1: all checks passed"
    exit "$failures"
}
