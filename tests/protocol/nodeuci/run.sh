#!/usr/bin/env bash
# Drives zelk with the npm UCI client library node-uci: installs the pinned
# version with npm into a work folder (once; a later run finds it there), then
# runs the client's searches against the engine.
#
#   run.sh <path-to-zelk> <work folder>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <path-to-zelk> <work folder>" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2

for tool in node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: the node-uci test needs $tool (Node.js with npm)" >&2
        exit 1
    fi
done

mkdir -p "$work"
work=$(cd "$work" && pwd)
cp "$here/package.json" "$work/package.json"
wanted=$(node -p "require('$here/package.json').dependencies['node-uci']")
installed() {
    node -p "try { require('$work/node_modules/node-uci/package.json').version } catch (e) { '' }"
}
attempt=1
while [ "$(installed)" != "$wanted" ]; do
    if [ "$attempt" -gt 3 ]; then
        echo "FAIL: npm could not install node-uci $wanted" >&2
        exit 1
    fi
    (cd "$work" && npm install --no-package-lock --no-audit --no-fund --no-update-notifier --loglevel=error) >&2 ||
        sleep $((5 * attempt))
    attempt=$((attempt + 1))
done

# The engine runs in a folder of its own with empty settings: no warning, and
# nothing read from the machine's settings.
mkdir -p "$work/engine"
: >"$work/engine/Zelk.cfg"
cd "$work/engine"
export XDG_CONFIG_HOME=$work/engine/user-config
exec node "$here/node_uci.mjs" "$zelk" "$work"
