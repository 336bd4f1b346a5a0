#!/usr/bin/env bash
# Builds the Debian package with cpack into WORK_DIR and checks it: the
# dependencies dpkg-shlibdeps found in the programs, the files a desktop needs,
# and lintian with no error (warnings are printed, for the record).
#   check_package.sh BUILD_DIR WORK_DIR
set -uo pipefail
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "cpack made ${#debs[@]} packages: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Computed, not written by hand: the Qt and C++ libraries the programs link, with versions.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    sed 's/, /\n/g' <<<"$depends" | grep -q "^$lib (>= [^)]*)$" || fail "Depends does not name $lib with a version"
done
# The window's dialogs read Russian with Qt's own translations installed.
dpkg-deb -f "$deb" Recommends | grep -qw qt6-translations-l10n || fail "Recommends does not name qt6-translations-l10n"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for f in /usr/bin/ormic /usr/share/man/man1/ormic.1.gz /usr/share/doc/ormic/copyright /usr/share/doc/ormic/changelog.gz \
         /usr/share/applications/io.github.ormic.Ormic.desktop /usr/share/metainfo/io.github.ormic.Ormic.metainfo.xml \
         /usr/share/mime/packages/io.github.ormic.Ormic.xml /usr/share/icons/hicolor/scalable/apps/io.github.ormic.Ormic.svg \
         /usr/share/icons/hicolor/256x256/apps/io.github.ormic.Ormic.png; do
    grep -qx "$f" "$work/contents" || fail "the package lacks $f"
done

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log"
[ $lintian_status -eq 0 ] || fail "lintian reports errors (status $lintian_status)"

[ $status -eq 0 ] && echo "package checks passed"
exit $status
