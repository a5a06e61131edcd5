#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a throw-away prefix of
# its own: makes zelk-<version>-win64-setup.exe from the programs already built
# and tested in the cross build, installs it silently, saves settings with the
# installed ZelkConfig.exe (driven through its window messages), starts the
# installed zelk.exe in the install folder to show those values at its console
# and play a UCI search, then uninstalls silently and checks that the programs
# and the uninstall entry are gone while the user's Zelk.cfg, named setting and
# log are kept. Each failed check says what it expected and what it found.
#   scripts/test_windows_installer.sh [BUILD_FOLDER]   (default: build-windows)
# scripts/test_windows.sh runs it after its tests, on its virtual display and in
# its prefix; run alone, it needs a built cross build with tests and starts a
# display and a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
started=$(date +%s)
work=$(mktemp -d)
engine=""

if [[ -z ${DISPLAY:-} ]]; then
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 60 -u "$displayfd" display_number
    exec {displayfd}<&-
    export DISPLAY=:$display_number
fi

# The caller's throw-away prefix when it has one (its server is running, which
# spares a first start), else one of its own.
ownPrefix=false
if [[ -z ${WINEPREFIX:-} || ! -d ${WINEPREFIX:-} ]]; then
    source scripts/wine_prefix.sh
    ownPrefix=true
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
# Runs to its end whatever is already gone.
stopInstallerTest() {
    if [[ -n $engine ]]; then kill "$engine" 2>/dev/null || true; fi
    if $ownPrefix; then cleanupWinePrefix; fi
    if [[ -n ${xvfb:-} ]]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap stopInstallerTest EXIT

failures=0
fail() {
    echo "FAIL (installer): $*" >&2
    failures=$((failures + 1))
}
# Stops at once when a step leaves nothing for the next ones to check.
fatal() {
    echo "FAIL (installer): $*" >&2
    exit 1
}
# A Windows environment variable's value, as the installed programs see it.
windowsVariable() { wine cmd /c "echo %$1%" | tr -d '\r'; }
# What reg prints for a key, or nothing when the key does not exist.
registryKey() {
    local found
    if found=$(wine reg query "$1" 2>/dev/null); then printf '%s' "$found" | tr -d '\r'; fi
}
expectFiles() {
    local file
    for file in "$@"; do [[ -f $file ]] || fail "expected $file, found $(ls -A "$(dirname "$file")" 2>&1 | tr '\n' ' ')"; done
}
expectNoFiles() {
    local file
    for file in "$@"; do [[ ! -e $file ]] || fail "expected $file to be gone, found it still there"; done
}

# The installer, from the build's programs: CPack installs them into a staging
# folder and packs that, so nothing is compiled again.
rm -f "$build"/zelk-*-win64-setup.exe
(cd "$build" && cpack -G NSIS >"$work/cpack.txt" 2>&1) || {
    cat "$work/cpack.txt" >&2
    fatal "cpack could not make the installer"
}
setup=$(ls "$build"/zelk-*-win64-setup.exe)
version=${setup##*/zelk-}
version=${version%-win64-setup.exe}
echo "Installer $(basename "$setup"): $(stat -c %s "$setup") bytes."

# The silent install, for this user alone.
wine "$setup" /S || fatal "the silent install ended with code $?"
windowsFolder="$(windowsVariable LOCALAPPDATA)\\Programs\\Zelk"
folder=$(winepath -u "$windowsFolder" | tr -d '\r')
folder=${folder%/}
menu=$(winepath -u "$(windowsVariable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Zelk" | tr -d '\r')
menu=${menu%/}
[[ -d $folder ]] || fatal "expected the install folder $windowsFolder, found no such folder"
expectFiles "$folder/zelk.exe" "$folder/ZelkConfig.exe" "$folder/README.txt" "$folder/Uninstall.exe" \
    "$menu/Zelk Config.lnk" "$menu/Zelk README.lnk"
cmp -s "$folder/README.txt" README.md || fail "expected README.txt to be the README, found another text"
uninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelk'
entry=$(registryKey "$uninstallKey")
[[ $entry == *"DisplayName    REG_SZ    Zelk $version"* && $entry == *"$windowsFolder\\Uninstall.exe"* ]] ||
    fail "expected $uninstallKey naming Zelk $version and $windowsFolder\\Uninstall.exe, found: ${entry:-no such key}"
entry=$(registryKey "${uninstallKey/HKCU/HKLM}")
[[ -z $entry ]] || fail "expected no entry for all users, found ${uninstallKey/HKCU/HKLM}: $entry"

# The installed editor saves Zelk.cfg (White Knight 320) and a named setting,
# tournament.cfg, in its own folder.
wine "$build/bin/ZelkConfigGuiTest.exe" "$windowsFolder\\ZelkConfig.exe" --installed >"$work/editor.txt" 2>&1 || {
    cat "$work/editor.txt" >&2
    fail "the installed editor did not save its settings in $windowsFolder"
}

# The installed engine, started in its folder as a GUI starts it, reads them.
mkfifo "$work/engine.in"
(cd "$folder" && exec wine zelk.exe) <"$work/engine.in" >"$work/engine.out" 2>"$work/engine.err" &
engine=$!
exec {toEngine}>"$work/engine.in"
# A write to an engine that has ended ends the writing subshell alone, and the
# test with what the engine printed.
send() {
    (printf '%s\n' "$1" >&"$toEngine") 2>/dev/null ||
        fatal "expected zelk.exe to read '$1', found it ended after:
$(cat "$work/engine.out" "$work/engine.err")"
}
# Waits, polling with a generous limit, until a whole output line matches.
waitForLine() {
    local regex=$1
    for _ in $(seq 1200); do
        tr -d '\r' <"$work/engine.out" | grep -qE "^($regex)\$" && return 0
        kill -0 "$engine" 2>/dev/null || break
        sleep 0.1
    done
    fatal "expected a line matching '$regex' from the installed zelk.exe, found:
$(cat "$work/engine.out" "$work/engine.err")"
}
send values
waitForLine 'black pawn: [0-9]+'
for line in "white knight: 320" "black knight: 300"; do
    tr -d '\r' <"$work/engine.out" | grep -qx "$line" ||
        fail "expected '$line' from values, found: $(tr -d '\r' <"$work/engine.out" | grep -E 'knight' | tr '\n' ' ')"
done
send uci
waitForLine uciok
send isready
waitForLine readyok
send "position startpos moves e2e4"
send "go depth 4"
# After 1. e4 the best move is Black's: from the seventh or eighth rank.
waitForLine 'bestmove [a-h][1-8][a-h][1-8][qrbn]?( ponder .*)?'
tr -d '\r' <"$work/engine.out" | grep -qE '^bestmove [a-h][78][a-h][1-8]' ||
    fail "expected a move of Black's after 1. e4, found: $(tr -d '\r' <"$work/engine.out" | grep bestmove)"
send quit
exec {toEngine}>&-
code=0
wait "$engine" || code=$?
engine=""
[[ $code -eq 0 ]] || fail "expected zelk.exe to end with code 0 after quit, found $code"
[[ ! -s $work/engine.err ]] || fail "expected nothing on zelk.exe's standard error, found: $(cat "$work/engine.err")"
# The editor's Logging=true: the engine's log in the install folder.
expectFiles "$folder/Zelk.log"
grep -q "values read from file: Zelk.cfg" "$folder/Zelk.log" 2>/dev/null ||
    fail "expected the log to say the engine read Zelk.cfg, found: $(head -c 400 "$folder/Zelk.log" 2>&1)"

# The silent uninstall, run in place (_?=) so that it is over when it returns;
# run so, it cannot remove itself, which the copy it otherwise runs from the
# temporary folder does. All else it installed goes, the user's files stay.
wine "$folder/Uninstall.exe" /S "_?=$windowsFolder" || fail "the silent uninstall ended with code $?"
left=$(ls -A "$folder" | LC_ALL=C sort | tr '\n' ' ')
[[ $left == "Uninstall.exe Zelk.cfg Zelk.log tournament.cfg " ]] ||
    fail "expected the folder to keep Zelk.cfg, Zelk.log and tournament.cfg (and the uninstaller run in place), found: $left"
expectNoFiles "$menu"
grep -q '^WhiteKnight=320' "$folder/Zelk.cfg" 2>/dev/null ||
    fail "expected the kept Zelk.cfg to hold WhiteKnight=320, found: $(cat "$folder/Zelk.cfg" 2>&1)"
entry=$(registryKey "$uninstallKey")
[[ -z $entry ]] || fail "expected $uninstallKey to be gone, found: $entry"

if [[ $failures -gt 0 ]]; then
    echo "Windows installer under Wine: $failures checks failed." >&2
    exit 1
fi
echo "Windows installer under Wine: passed in $(($(date +%s) - started)) s."
