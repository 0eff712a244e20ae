#!/usr/bin/env bash
# The Debian package as a packager checks it: version 4.1, the manual page, copyright file,
# changelog and metainfo inside, a hardened executable (PIE, relro, bind-now, fortified calls),
# and lintian with no error and no warning. (The install and removal on the system are in
# scripts/package-check, which needs root.)
#   package_test.sh <cpack> <build folder>
set -euo pipefail
cpack=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake" >/dev/null 2>&1 || fail "cpack"
deb=$(ls "$work"/ravelin_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "4.1" ] || fail "version $(dpkg-deb -f "$deb" Version)"
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/ravelin usr/share/man/man1/ravelin.1.gz usr/share/doc/ravelin/copyright \
    usr/share/doc/ravelin/changelog.gz usr/share/metainfo/org.example.ravelin.metainfo.xml \
    usr/share/applications/ravelin.desktop usr/share/ravelin/ravelin.hlp \
    usr/share/kio/servicemenus/ravelin.desktop; do
    grep -q " \./$f\$" <<<"$contents" || fail "$f is not in the package"
done
dpkg-deb -x "$deb" "$work/root"
exe=$work/root/usr/bin/ravelin
# (here-strings: grep -q leaving early must not fail the pipe)
grep -q 'DYN (Position-Independent' <<<"$(readelf -h "$exe")" || fail "not a PIE"
grep -q 'BIND_NOW' <<<"$(readelf -d "$exe")" || fail "no bind-now"
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$exe")" || fail "no relro"
grep -q '_chk@' <<<"$(nm -D "$exe")" || fail "no fortified calls"
out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$out" ] || { echo "$out" >&2; fail "lintian has remarks"; }
echo "package 4.1: complete, hardened, lintian clean"
