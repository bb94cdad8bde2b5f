#!/bin/sh
# Fails when a program defines a function of zlib itself: a definition in
# the program would take the place of the library's for every library of
# the process (libpng, Qt, the workbook's zip), and silently stop doing so
# under static linking or symbol hiding.
# Arguments: the programs.
status=0
for program in "$@"; do
    found=$(nm -D --defined-only "$program" |
        awk '{ print $NF }' |
        grep -E '^(deflate|inflate|compress|uncompress|crc32|adler32|gz|zlib|zError|get_crc_table)' || true)
    if [ -n "$found" ]; then
        echo "$program defines zlib functions:" $found
        status=1
    fi
done
exit $status
