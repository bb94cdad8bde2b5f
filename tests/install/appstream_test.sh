#!/bin/sh
# The AppStream metainfo of the desktop program as software centres read it:
# appstreamcli finds no error and no warning (no network: the screenshot's
# address is not fetched), and the file names the project's version as its
# newest release and the desktop entry and MIME type the package installs.
# Arguments: the metainfo file, the desktop entry, the MIME type file, the
# project's version.
set -eu
METAINFO=$1 DESKTOP=$2 MIME=$3 VERSION=$4
command -v appstreamcli >/dev/null || { echo "appstream test: skipped, appstreamcli is missing (apt install appstream)"; exit 77; }
fail() { echo "appstream test: $*" >&2; exit 1; }

out=$(appstreamcli validate --no-net --no-color "$METAINFO" 2>&1) || { echo "$out" >&2; fail "appstreamcli validate failed"; }
# infos and pedantic notes pass; a warning does not
if echo "$out" | grep -q '^W:'; then echo "$out" >&2; fail "appstreamcli validate warns"; fi

first_release=$(grep -o '<release [^>]*version="[^"]*"' "$METAINFO" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')
[ "$first_release" = "$VERSION" ] || fail "the newest release is $first_release, the project is $VERSION"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$METAINFO")
[ "$launchable" = "$(basename "$DESKTOP")" ] || fail "launchable $launchable is not the desktop entry $(basename "$DESKTOP")"
mediatype=$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$METAINFO")
grep -q "<mime-type type=\"$mediatype\"" "$MIME" || fail "mediatype $mediatype is not the MIME type of $MIME"
grep -q "^MimeType=$mediatype;" "$DESKTOP" || fail "the desktop entry does not open $mediatype"
# the screenshot is the one kept in the repository's doc/ folder
image=$(sed -n 's:.*<image>[^<]*/\(doc/[^<]*\)</image>.*:\1:p' "$METAINFO")
if [ -z "$image" ] || [ ! -f "$(dirname "$METAINFO")/../$image" ]; then
    fail "the screenshot ${image:-(none)} is not in the repository"
fi
echo "appstream test: ok"
