#!/usr/bin/env bash
# Runs the legality oracle: installs the pinned chess.js with npm into a work
# folder (once; a later run finds it there), then compares the engine's move
# lists with it.
#
#   run.sh <path-to-zelk> <work folder> <epd file>...
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 <path-to-zelk> <work folder> <epd file>..." >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
shift 2

for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: the legality oracle needs $tool (Node.js with npm)" >&2
        exit 1
    fi
done

mkdir -p "$work"
work=$(cd "$work" && pwd)
cp "$here/package.json" "$work/package.json"
wanted=$(node -p "require('$here/package.json').dependencies['chess.js']")
installed() {
    node -p "try { require('$work/node_modules/chess.js/package.json').version } catch (e) { '' }"
}
attempt=1
while [ "$(installed)" != "$wanted" ]; do
    if [ "$attempt" -gt 3 ]; then
        echo "FAIL: npm could not install chess.js $wanted" >&2
        exit 1
    fi
    (cd "$work" && npm install --no-package-lock --no-audit --no-fund --no-update-notifier --loglevel=error) >&2 ||
        sleep $((5 * attempt))
    attempt=$((attempt + 1))
done

exec node "$here/legality_oracle.mjs" "$zelk" "$work" "$@"
