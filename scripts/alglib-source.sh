#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches Debian's source package of ALGLIB, the version whose headers libalglib-dev installs,
# and unpacks it into DIR (DIR/src holds ap.cpp, linalg.cpp, ...), for a build of ALGLIB into
# the analysis module (cmake -DKELM_ALGLIB_SOURCE_DIR=DIR, see cmake/KelmAlglib.cmake).
#
#   scripts/alglib-source.sh DIR
#
# The package comes through apt from deb.debian.org with a private configuration (its own
# sources list, lists and cache in a scratch folder), so the system's apt setup is neither
# read for sources nor changed, and it works as root and as an ordinary user. apt checks the
# package's files against the archive's signed index; the .dsc must also have the hash
# pinned below, and dpkg-source checks the tarballs against the .dsc. Nothing is done when DIR
# already holds this version, unpacked by this script. Exits non-zero, with one line on
# stderr saying why, when the source cannot be had (no network, no apt, no dpkg-source).
set -euo pipefail

package=alglib
version=3.19.0-1
dsc_sha256=8d2a8c327515da76e07da021233b15dcd222eb65a0c7c9aa06a65d54cd3d4d12
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
stamp_text="$package $version $dsc_sha256"

fail() {
    echo "alglib-source.sh: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: scripts/alglib-source.sh DIR"
dest="$1"
stamp="$dest/.kelm-alglib-source"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] && [ -f "$dest/src/ap.h" ]; then
    exit 0
fi
[ ! -e "$dest" ] || [ -f "$stamp" ] ||
    fail "$dest exists and was not made by this script; remove it or name another folder"

command -v apt-get >/dev/null || fail "apt-get not found (a Debian system is needed)"
command -v dpkg-source >/dev/null ||
    fail "dpkg-source not found: install Debian's dpkg-dev (scripts/bootstrap.sh does)"
[ -r "$keyring" ] || fail "$keyring not readable: install Debian's debian-archive-keyring"

parent="$(dirname "$dest")"
mkdir -p "$parent"
work="$(mktemp -d "${TMPDIR:-/tmp}/kelm-alglib.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/get"
echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main" \
    >"$work/apt/sources.list"
apt_options=(
    -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -q
    -o Acquire::Retries=1
)
# As root, apt downloads as its sandbox user _apt, which must be able to reach and write the
# scratch folders (mktemp made them private to root).
if [ "$(id -u)" -eq 0 ] && getent passwd _apt >/dev/null; then
    chmod 755 "$work"
    chown -R _apt:root "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/get"
fi

# apt-get update succeeds even when nothing could be fetched: the index itself tells.
apt-get "${apt_options[@]}" update >"$work/update.log" 2>&1 || true
if ! compgen -G "$work/apt/lists/*_Sources*" >/dev/null; then
    sed -n 's/^[WE]: //p' "$work/update.log" | head -n 3 >&2
    fail "cannot read Debian's source index for $suite from deb.debian.org (no network?)"
fi
if ! (cd "$work/get" && apt-get "${apt_options[@]}" source --download-only \
        "$package=$version") >"$work/source.log" 2>&1; then
    sed -n 's/^[WE]: //p' "$work/source.log" | head -n 3 >&2
    fail "cannot download $package $version's source package from deb.debian.org"
fi
dsc="$work/get/${package}_$version.dsc"
[ -f "$dsc" ] || fail "apt did not leave ${package}_$version.dsc"
actual="$(sha256sum "$dsc" | cut -d' ' -f1)"
[ "$actual" = "$dsc_sha256" ] || fail "${package}_$version.dsc has SHA-256 $actual, not $dsc_sha256"
# The .dsc's signature is covered by the signed index apt checked; dpkg-source checks the
# tarballs' sizes and hashes against it.
# Unpacked beside DIR, stamped, then renamed into place: the rename stays within one file
# system, so an interrupted run leaves either no DIR or a hidden scratch folder, never a
# stamped DIR with part of the source (a move from another file system copies file by file);
# -T: a DIR that another run made meanwhile is an error, not a folder to move the source into.
stage="$(mktemp -d "$parent/.$(basename "$dest").XXXXXX")"
trap 'rm -rf "$work" "$stage"' EXIT
if ! dpkg-source --no-copy -x "$dsc" "$stage/unpacked" >"$work/unpack.log" 2>&1; then
    tail -n 3 "$work/unpack.log" >&2
    fail "dpkg-source could not unpack ${package}_$version.dsc"
fi
[ -f "$stage/unpacked/src/ap.h" ] || fail "the unpacked source has no src/ap.h"

echo "$stamp_text" >"$stage/unpacked/.kelm-alglib-source"
rm -rf "$dest"
mv -T "$stage/unpacked" "$dest"
echo "alglib-source.sh: $package $version's source is in $dest"
