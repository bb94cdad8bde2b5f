#!/bin/sh
# Makes the Debian package with cpack and checks it as dpkg and apt see it:
# the runtime dependencies are named, apt can install it on this system (a
# simulated installation: the test changes nothing outside its temporary
# folder), lintian finds no error and no warning (beyond the package's own
# overrides, usr/share/lintian/overrides/nchi), the documents Debian expects
# are there, and the programs unpacked from it run the example project.
# Arguments: the build folder.
set -eu
BUILD=$1
for tool in cpack dpkg-deb; do
    command -v $tool >/dev/null || { echo "package test: skipped, $tool is missing"; exit 77; }
done
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1 ||
    { cat "$TMP/cpack.log" >&2; fail "cpack failed"; }
DEB=$(ls "$TMP"/out/nchi_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || fail "cpack wrote no .deb"

depends=$(dpkg-deb -f "$DEB" Depends)
for p in libqt6widgets6 libqt6printsupport6 libxlsxwriter4 libproj25 libdxflib3 qt6-translations-l10n fonts-ipafont-gothic \
         fonts-ipafont-mincho fonts-liberation; do
    echo "$depends" | grep -q "$p" || fail "the package does not depend on $p: $depends"
done
dpkg-deb -c "$DEB" >"$TMP/contents"
for f in ./usr/bin/nchi ./usr/bin/nchi-batch ./usr/share/applications/nchi.desktop ./usr/share/nchi/NchiReadme.txt \
         ./usr/share/doc/nchi/copyright ./usr/share/doc/nchi/changelog.gz ./usr/share/doc/nchi/changelog.Debian.gz \
         ./usr/share/man/man1/nchi.1.gz ./usr/share/man/man1/nchi-batch.1.gz \
         ./usr/share/man/ja/man1/nchi.1.gz ./usr/share/man/ja/man1/nchi-batch.1.gz \
         ./usr/share/metainfo/org.example.nchi.metainfo.xml ./usr/share/lintian/overrides/nchi; do
    grep -q " $f\$" "$TMP/contents" || fail "$f is not in the package"
done

# Debian's own checks of a binary package. Only the tags the package
# overrides itself pass (each with its reason in the overrides file); an
# error or a warning fails, informational tags are shown. As root lintian
# says it should not be run that way: that line is not a finding.
lintian_missing=""
if ! command -v lintian >/dev/null; then
    lintian_missing=1
else
    lintian --display-info --fail-on error,warning "$DEB" >"$TMP/lintian.log" 2>&1 && status=0 || status=$?
    grep -v '^running with root privileges is not recommended!$' "$TMP/lintian.log" >&2 || true
    if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$TMP/lintian.log"; then
        fail "lintian finds errors or warnings (exit status $status)"
    fi
fi

if command -v apt-get >/dev/null; then
    apt-get install -s "$DEB" >"$TMP/apt.log" 2>&1 || { cat "$TMP/apt.log" >&2; fail "apt cannot install the package"; }
    grep -q '^Inst nchi ' "$TMP/apt.log" || { cat "$TMP/apt.log" >&2; fail "apt would not install nchi"; }
fi

dpkg-deb -x "$DEB" "$TMP/root"
# the desktop entry as the desktop's menus read it: no error, no hint
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$TMP/root/usr/share/applications/nchi.desktop" >"$TMP/desktop.log" 2>&1 || true
    [ ! -s "$TMP/desktop.log" ] || { cat "$TMP/desktop.log" >&2; fail "desktop-file-validate"; }
fi
export QT_QPA_PLATFORM=offscreen HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/home/.config"
"$TMP/root/usr/bin/nchi" --version | grep -q '^nchi [0-9]' || fail "the packaged nchi does not run"
cp -r "$TMP/root/usr/share/nchi/examples" "$TMP/project"
TVG=$(ls "$TMP"/project/*.TVG | head -n 1)
"$TMP/root/usr/bin/nchi-batch" "$TVG" --list "$TMP/list.csv" 2>"$TMP/err" ||
    { cat "$TMP/err" >&2; fail "the packaged nchi-batch on the example project"; }
[ -s "$TMP/list.csv" ] || fail "no list written"
if [ -n "$lintian_missing" ]; then
    echo "package test: skipped, lintian is missing (apt install lintian); everything else passed"
    exit 77
fi
echo "package test: ok"
