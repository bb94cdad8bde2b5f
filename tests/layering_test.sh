#!/bin/sh
# The layers reach only downwards: core (no Qt) < render < ui < app. A file
# that includes a header of a higher layer, or Qt in core, fails the test and
# is named.
# Arguments: the source folder.
set -u
SRC=$1
status=0
check() {
    layer=$1 pattern=$2 what=$3
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" "$SRC/$layer" \
        --include='*.h' --include='*.cpp' 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "layering: $layer/ includes $what:"
        echo "$hits" | sed "s#^$SRC/##; s/^/    /"
        status=1
    fi
}
check core '("(render|ui|app|desktop|batch)/|<Q)' "a higher layer or Qt"
check render '"(ui|app|batch)/' "a higher layer"
check desktop '"(ui|app|batch)/' "a higher layer"
check ui '"(app|batch)/' "the application layer"
[ $status -eq 0 ] && echo "layering: ok"
exit $status
