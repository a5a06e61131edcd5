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

mkdir -p "$work"
work=$(cd "$work" && pwd)
. "$here/../../npm_install.sh"
installNpmPackage "$here" "$work" node-uci

# The engine runs in a folder of its own with empty settings: no warning, and
# nothing read from the machine's settings.
mkdir -p "$work/engine"
: >"$work/engine/Zelk.cfg"
cd "$work/engine"
export XDG_CONFIG_HOME=$work/engine/user-config
exec node "$here/node_uci.mjs" "$zelk" "$work"
