#!/usr/bin/env bash
# Screenshots of every tab of both faces of the settings editor and of the
# boxes that keep the user's work (the question before edits go, a refused
# name, replacing a setting, the status after a save, the load dialog), to
# hold them side by side: ZelkConfig.exe under Wine and the Qt editor, each on a virtual
# display of its own. Not part of the test run.
#   scripts/screenshots.sh [OUTPUT_FOLDER]     (default: screenshots/)
# Needs build-windows (scripts/test_windows.sh makes it) and build (the Linux
# build with Qt); builds what is missing of the two programs.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-screenshots}")
mkdir -p "$out"
tabs=(Style Positional Material General Info)

# A virtual display of its own, on a free number.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -u "$displayfd" number
export DISPLAY=:$number
stopDisplay() { kill "$xvfb" 2>/dev/null || true; }
trap stopDisplay EXIT

# The window's picture: the screen cut to what is not its black background.
shoot() { import -window root "$1.full.png" && convert "$1.full.png" -trim +repage "$1" && rm "$1.full.png"; }

# Windows face: the test driver shows each tab in turn and waits for a line.
cmake --build build-windows --target ZelkConfig ZelkConfigGuiTest -j2 >/dev/null
source scripts/wine_prefix.sh
trap 'stopDisplay; cleanupWinePrefix' EXIT
coproc driver { wine build-windows/bin/ZelkConfigGuiTest.exe "$PWD/build-windows/bin/ZelkConfig.exe" --screenshots 2>&1; }
driver_pid=$driver_PID # unset by bash once the driver ends
while read -r -u "${driver[0]}" word name; do
    name=${name%$'\r'}
    [[ $word == tab || $word == dialog ]] || continue
    shoot "$out/win32-$name.png"
    echo >&"${driver[1]}"
done
wait "$driver_pid" || true

# Qt face, on the same display: Ctrl+Tab moves to the next tab.
if [[ -x build/bin/ZelkConfig ]]; then
    folder=$(mktemp -d)
    printf '[Zelk]\r\nLogging=1\r\nPonder=true\r\nOwnBook=true\r\n' > "$folder/Zelk.cfg"
    QT_QPA_PLATFORM=xcb build/bin/ZelkConfig "$folder" &
    qt=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Zelk Config$' 2>/dev/null | head -1) && [[ -n $window ]] && break
        sleep 0.2
    done
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    for name in "${tabs[@]}"; do
        sleep 1
        import -window "$window" "$out/qt-$name.png"
        xdotool key --window "$window" ctrl+Tab
    done
    # The boxes and dialogs that keep the user's work, through the keys a
    # user would press; each is answered so that nothing changes.
    printf '[Zelk]\r\nHash=64\r\n' > "$folder/fast.cfg"
    printf '[Zelk]\r\nHash=8\r\n' > "$folder/slow.cfg"
    qtDialog() { sleep 1; shoot "$out/qt-$1.png"; }
    # Without a window manager a closed box leaves no window with the focus.
    qtKey() { xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key --window "$window" "$@"; }
    qtKey alt+s
    sleep 1
    xdotool type --delay 50 'x:y'
    xdotool key Return
    qtDialog name-refused
    xdotool key Return
    qtKey alt+s
    sleep 1
    xdotool type --delay 50 'fast'
    xdotool key Return
    qtDialog replace-question
    xdotool key alt+y
    sleep 1
    import -window "$window" "$out/qt-saved-status.png"
    qtKey alt+l
    sleep 1
    # The second line, slow, which may be deleted.
    xdotool key Down Down
    qtDialog load-dialog
    xdotool key Escape
    # An edit (the null-move depth's up arrow), then Close: the question before it goes.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" 135 44 click 1
    qtKey alt+c
    qtDialog close-question
    xdotool key Escape
    kill "$qt" 2>/dev/null || true
    rm -rf "$folder"
fi
ls "$out"
