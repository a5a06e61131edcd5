#!/usr/bin/env bash
# Checks that the engine's includes run one way, platform <- position <- search
# <- frontend: a file may include its own layer and the layers below it, never
# one above. Prints every include that breaks this and fails when there is one.
#
# The settings editor has three parts: its core (no Qt, no Win32 windows), the
# Qt face and the Win32 face; a face may include the core, never the other
# face, and the core includes neither.
#
#   scripts/check_layers.sh [engine-folder]     (default: engine)
#   scripts/check_layers.sh --editor [config-folder]   (default: config)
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

# The part of the editor that holds a header named by a quoted include from a
# file of part (its own part first), or nothing for a header of no part.
editor_part_of() {
    local root=$1 part=$2 name=$3 other
    if [ -e "$root/$part/$name" ]; then echo "$part"; return; fi
    for other in core qt win32; do
        if [ -e "$root/$other/$name" ]; then echo "$other"; return; fi
    done
}

check_editor_tree() {
    local root=$1 failures=0 part file number text name target
    for part in core qt win32; do
        [ -d "$root/$part" ] || continue
        while IFS=: read -r file number text; do
            target=
            if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
                name=${BASH_REMATCH[1]}
                target=$(editor_part_of "$root" "$part" "$name")
            elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z/]*)\> ]]; then
                name=${BASH_REMATCH[1]}
                target=qt
            elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(commctrl|commdlg|uxtheme|windowsx)\.h\> ]]; then
                name=${BASH_REMATCH[1]}.h
                target=win32
            fi
            [ -n "$target" ] || continue
            if [ "$target" != "$part" ] && [ "$target" != core ]; then
                echo "$part/$file:$number: $part/ includes $target/: \"$name\""
                failures=$((failures + 1))
            fi
        done < <(cd "$root/$part" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' . |
                 sed -E 's|^\./||')
    done
    if [ "$failures" -gt 0 ]; then
        echo "includes against the editor's parts (a face includes the core, never the other face)"
        return 1
    fi
    return 0
}

editor_self_test() {
    local work ok=1
    work=$(mktemp -d)
    mkdir -p "$work"/{core,qt,win32}
    touch "$work/core/IniFile.h" "$work/qt/UiCommon.h" "$work/win32/WinCommon.h"
    printf '#include "IniFile.h"\n#include <windows.h>\n' >"$work/core/FileBytesWindows.cpp"
    printf '#include "IniFile.h"\n#include "UiCommon.h"\n#include <QWidget>\n' >"$work/qt/Window.cpp"
    printf '#include "IniFile.h"\n#include "WinCommon.h"\n#include <commctrl.h>\n' >"$work/win32/Window.cpp"
    if ! check_editor_tree "$work" >/dev/null; then
        echo "self-test: an editor whose faces include only the core was refused"
        ok=0
    fi
    local bad
    for bad in 'core/a.cpp:#include "UiCommon.h"' \
               'core/b.h:#include "WinCommon.h"' \
               'core/c.cpp:#include <QString>' \
               'core/d.cpp:#include <commctrl.h>' \
               'qt/e.cpp:#include "WinCommon.h"' \
               'qt/f.cpp:  #  include <commctrl.h>' \
               'win32/g.cpp:#include "UiCommon.h"' \
               'win32/h.h:#include <QtCore/QString>'; do
        local file=${bad%%:*} text=${bad#*:}
        printf '%s\n' "$text" >"$work/$file"
        if check_editor_tree "$work" >/dev/null; then
            echo "self-test: not caught: $file: $text"
            ok=0
        fi
        rm "$work/$file"
    done
    rm -rf "$work"
    [ "$ok" = 1 ]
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
    editor_self_test || ok=0
    if [ "$ok" = 1 ]; then
        echo "self-test passed"
        return 0
    fi
    return 1
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
elif [ "${1:-}" = "--editor" ]; then
    check_editor_tree "${2:-$(dirname "$0")/../config}"
    echo "the editor's faces include only the core"
else
    check_tree "${1:-$(dirname "$0")/../engine}"
    echo "includes follow the layering"
fi
