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

mkdir -p "$work"
work=$(cd "$work" && pwd)
. "$here/../npm_install.sh"
installNpmPackage "$here" "$work" chess.js

exec node "$here/legality_oracle.mjs" "$zelk" "$work" "$@"
