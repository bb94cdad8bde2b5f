#!/bin/sh
# Installs the build into a temporary prefix and runs the installed programs:
# nchi --version, nchi-batch --help and the example project that comes with
# the installation, moved away from the prefix with a file named the Windows
# way.
# Arguments: the build folder.
set -eu
BUILD=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
PREFIX=$TMP/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
for f in bin/nchi bin/nchi-batch share/nchi/NchiReadme.txt share/applications/nchi.desktop \
         share/icons/hicolor/scalable/apps/nchi.svg share/mime/packages/nchi.xml; do
    [ -f "$PREFIX/$f" ] || fail "$f is not installed"
done
grep -q '^Name\[ja\]=Ｎ値統計$' "$PREFIX/share/applications/nchi.desktop" || fail "desktop entry without its Japanese name"
grep -q '^Exec=nchi %f$' "$PREFIX/share/applications/nchi.desktop" || fail "desktop entry does not open a file"
if command -v xmllint >/dev/null; then
    xmllint --noout "$PREFIX/share/mime/packages/nchi.xml" "$PREFIX/share/icons/hicolor/scalable/apps/nchi.svg"
fi

export QT_QPA_PLATFORM=offscreen HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/home/.config" XDG_STATE_HOME="$TMP/home/.local/state"
"$PREFIX/bin/nchi" --version | grep -q '^nchi [0-9]' || fail "nchi --version"
"$PREFIX/bin/nchi-batch" --help | grep -q -- '--figure' || fail "nchi-batch --help"

# the example project, copied elsewhere: its file names are relative
PROJECT_DIR=$TMP/project
cp -r "$PREFIX/share/nchi/examples" "$PROJECT_DIR"
TVG=$(ls "$PROJECT_DIR"/*.TVG | head -n 1)
"$PREFIX/bin/nchi-batch" "$TVG" --list "$TMP/list.csv" --figure "$TMP/figure.svg" 2>"$TMP/err" \
    || { cat "$TMP/err" >&2; fail "nchi-batch on the example project"; }
[ -s "$TMP/list.csv" ] || fail "no list written"
grep -q '<svg' "$TMP/figure.svg" || fail "no figure written"
[ ! -s "$TMP/err" ] || { cat "$TMP/err" >&2; fail "messages for the example project"; }
echo "install test: ok"
