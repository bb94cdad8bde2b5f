#!/bin/sh
# The layers reach only downwards. Inside core/ (no Qt): base < model <
# formats < analysis < region < document; then render < ui < app (desktop
# and batch beside them). A file that includes a header of a higher layer,
# Qt in core, or a source of core/ outside its layer folders fails the test
# and is named.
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

# the folders of core/, lowest first; each may include its own and lower ones
core_layers="base model formats analysis region document"
higher=$core_layers
for layer in $core_layers; do
    higher=${higher#"$layer"}
    higher=${higher# }
    if [ -n "$higher" ]; then
        alt=$(echo "$higher" | tr ' ' '|')
        check "core/$layer" "\"core/($alt)/" "a higher layer of core"
    fi
done
# every include of core names its layer folder, and every source of core/
# lies in one of them
alt=$(echo "$core_layers" | tr ' ' '|')
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/' "$SRC" --include='*.h' --include='*.cpp' 2>/dev/null |
    grep -vE "\"core/($alt)/" | grep -v "^$SRC/build")
if [ -n "$hits" ]; then
    echo "layering: includes of core/ without a layer folder:"
    echo "$hits" | sed "s#^$SRC/##; s/^/    /"
    status=1
fi
stray=$(find "$SRC/core" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)
for dir in $(find "$SRC/core" -mindepth 1 -maxdepth 1 -type d); do
    case " $core_layers " in *" $(basename "$dir") "*) ;; *) stray="$stray $dir" ;; esac
done
if [ -n "$(echo "$stray" | tr -d ' ')" ]; then
    echo "layering: core/ holds sources outside its layer folders ($core_layers):"
    for s in $stray; do echo "    ${s#"$SRC/"}"; done
    status=1
fi
[ $status -eq 0 ] && echo "layering: ok"
exit $status
