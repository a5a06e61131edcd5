#!/usr/bin/env bash
# Checks that the engine's includes run one way, platform <- position <- search
# <- frontend: a file may include its own layer and the layers below it, never
# one above. Prints every include that breaks this and fails when there is one.
#
#   scripts/check_layers.sh [engine-folder]     (default: engine)
#   scripts/check_layers.sh --self-test         the check must catch each kind of
#                                                wrong include in a small made-up tree
set -euo pipefail

# The layers from the bottom up; a file of a layer may include only these and
# the ones before them.
layers=(platform position search frontend)

# Reads "file<TAB>line number<TAB>line" records of the include lines, file
# names relative to the engine folder, and prints each include against the layering.
judge_includes() {
    awk -F '\t' -v order="${layers[*]}" '
        BEGIN { n = split(order, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
        # The path of an include relative to the engine folder: as written when it
        # names a folder, else against the including file folder.
        function resolve(dir, path,    parts, k, m, out, count) {
            if (path !~ /^\.\.?\// && path ~ /\//) return path
            count = split(dir "/" path, parts, "/")
            m = 0
            for (k = 1; k <= count; ++k) {
                if (parts[k] == "" || parts[k] == ".") continue
                if (parts[k] == "..") { if (m > 0) --m; continue }
                out[++m] = parts[k]
            }
            path = ""
            for (k = 1; k <= m; ++k) path = path (k > 1 ? "/" : "") out[k]
            return path
        }
        {
            file = $1
            layer = file; sub(/\/.*/, "", layer)
            if (!(layer in rank)) next
            path = $3
            sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", path); sub(/".*/, "", path)
            dir = file; sub(/\/[^\/]*$/, "", dir)
            target = resolve(dir, path); sub(/\/.*/, "", target)
            if ((target in rank) && rank[target] > rank[layer]) {
                printf "%s:%s: %s/ includes %s/: \"%s\"\n", file, $2, layer, target, path
                ++failures
            }
        }
        END { exit failures > 0 }'
}

check_tree() {
    local root=$1
    if ! (cd "$root" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
          sed -E 's|^\./||; s|^([^:]*):([0-9]+):|\1\t\2\t|' | sort | judge_includes); then
        echo "includes against the layering (platform <- position <- search <- frontend)"
        return 1
    fi
    return 0
}

self_test() {
    local work ok=1
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$work"/{platform,position,search,frontend}
    printf '#include <cstdio>\n' >"$work/platform/clock.h"
    printf '#include "platform/clock.h"\n#include "position/board.h"\n' >"$work/position/board.cpp"
    printf '#include "position/board.h"\n#include "search/search.h"\n' >"$work/search/search.cpp"
    printf '#include "search/search.h"\n#include "platform/clock.h"\n' >"$work/frontend/console.cpp"
    touch "$work/position/board.h" "$work/search/search.h"
    if ! check_tree "$work" >/dev/null; then
        echo "self-test: a tree with only downward includes was refused"
        ok=0
    fi
    local bad
    for bad in 'position/a.cpp:#include "search/search.h"' \
               'position/b.h:#include "frontend/console.h"' \
               'search/c.cpp:#include "frontend/console.h"' \
               'search/d.cpp:#include "../frontend/console.h"' \
               'platform/e.cpp:#include "position/board.h"' \
               'position/f.cpp:  #  include "search/search.h"'; do
        local file=${bad%%:*} text=${bad#*:}
        printf '%s\n' "$text" >"$work/$file"
        if check_tree "$work" >/dev/null; then
            echo "self-test: not caught: $file: $text"
            ok=0
        fi
        rm "$work/$file"
    done
    if [ "$ok" = 1 ]; then
        echo "self-test passed"
        return 0
    fi
    return 1
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
else
    check_tree "${1:-$(dirname "$0")/../engine}"
    echo "includes follow the layering"
fi
