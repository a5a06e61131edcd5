#!/usr/bin/env bash
# Renders the Windows pictures from their SVG drawings: the icons
# packaging/windows/zelk.ico (the engine, the setup program) and ZelkConfig.ico
# (the editor), at the sizes Windows asks for: the title bar and lists (16,
# 24), the desktop and Alt+Tab (32, 48) and large views (256); and wizard.bmp,
# the side picture of the setup's first and last pages. They are kept in the
# source, so the build needs none of the tools; run this after changing a
# drawing.
#   scripts/make_windows_icons.sh   (needs rsvg-convert, icotool and convert)
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
render() {
    local svg=$1 ico=$2 size pngs=()
    for size in 16 24 32 48 256; do
        rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png"
        pngs+=("$work/$size.png")
    done
    # The large image stays PNG inside the icon, as Windows reads it.
    icotool -c -o "$ico" "${pngs[@]:0:4}" -r "${pngs[4]}"
}
render packaging/windows/zelk.svg packaging/windows/zelk.ico
render packaging/zelkconfig.svg packaging/windows/ZelkConfig.ico
# NSIS reads a plain 24-bit bitmap.
rsvg-convert packaging/windows/wizard.svg -o "$work/wizard.png"
convert "$work/wizard.png" -background "#000080" -flatten -type TrueColor BMP3:packaging/windows/wizard.bmp
ls -l packaging/windows/*.ico packaging/windows/wizard.bmp
