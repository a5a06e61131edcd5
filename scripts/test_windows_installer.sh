#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a throw-away prefix of
# its own: makes zelk-<version>-win64-setup.exe from the programs already built
# and tested in the cross build and checks what it holds (the user's README and
# the licence as Windows text, icons and version resources); installs it
# silently and checks its files, shortcuts and Apps entry; saves settings with
# the installed ZelkConfig.exe (driven through its window messages), starts the
# installed zelk.exe in the install folder and in another one to show those
# values at its console and play a UCI search; shows that setup stops for a
# running Zelk Config or engine instead of failing on their files, silently and
# through its wizard; uninstalls silently, keeping the user's files; installs
# through the wizard into another folder, where a second setup goes too, and
# starts Zelk Config from the finish page; and uninstalls through the wizard,
# removing the user's settings and logs when asked. Each failed check says what
# it expected and what it found. The wizards are walked by InstallerDriver.exe.
#   scripts/test_windows_installer.sh [BUILD_FOLDER]   (default: build-windows)
# ZELK_INSTALLER_SCREENSHOTS=FOLDER also takes a picture of every wizard page
# and box there (each wizard waits for its picture).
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
shots=${ZELK_INSTALLER_SCREENSHOTS:-}
[[ -z $shots ]] || mkdir -p "$shots"
# Walks a wizard with InstallerDriver.exe (its arguments are the driver's, the
# first a name for the walk), writing what it saw to $work/NAME.txt. With
# screenshots wanted, each page and box is pictured as NAME-N.png before the
# driver goes on. The driver's last line ends the reading: programs that the
# wizard starts may keep its output open.
drive() {
    local name=$1 line count=0
    shift
    local pause=()
    [[ -z $shots ]] || pause=(--pause)
    coproc walk { wine "$build/bin/InstallerDriver.exe" "$@" "${pause[@]}" 2>&1; }
    local walkPid=$walk_PID out=${walk[0]} in=${walk[1]}
    : >"$work/$name.txt"
    while IFS= read -r -t 300 -u "$out" line; do
        line=${line%$'\r'}
        printf '%s\n' "$line" >>"$work/$name.txt"
        [[ $line == "driver: done "* ]] && break
        if [[ -n $shots && ($line == "  button: "* || $line == "box: "*) ]]; then
            count=$((count + 1))
            # The page is drawn before the picture is taken.
            sleep 0.5
            import -window root "$work/shot.png" && convert "$work/shot.png" -trim +repage "$shots/$name-$count.png"
            echo >&"$in"
        fi
    done
    wait "$walkPid" 2>/dev/null || true
    tail -n 1 "$work/$name.txt" | grep -qx "driver: done 0"
}
# What a walk saw, for a failure's message.
seen() { sed 's/^/    /' "$work/$1.txt"; }
# Waits for a window of the class to show, or (gone) to be none.
waitWindow() { wine "$build/bin/InstallerDriver.exe" "--wait-$1" "$2" >/dev/null 2>&1; }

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
expectFiles "$folder/zelk.exe" "$folder/ZelkConfig.exe" "$folder/README.txt" "$folder/LICENSE.txt" \
    "$folder/Uninstall.exe" "$menu/Zelk Config.lnk" "$menu/Zelk README.lnk"

# The texts a Windows user opens: plain text with CR LF ends, the README the
# user's (what Zelk is, adding it to a GUI, where the settings live), not the
# developers' Markdown.
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$folder/$text")
    crlf=$(grep -c $'\r$' "$folder/$text" || true)
    [[ $lines -gt 0 && $crlf -eq $lines ]] || fail "expected $text with CR LF ends, found $crlf of $lines lines so"
done
head -n 1 "$folder/README.txt" | tr -d '\r' | grep -qx "Zelk for Windows" ||
    fail "expected README.txt to open on 'Zelk for Windows', found: $(head -n 1 "$folder/README.txt")"
for phrase in "chess engine" "Adding Zelk to a chess GUI" "zelk.exe" "%LOCALAPPDATA%\\Programs\\Zelk" \
    "Where the settings live" "Zelk.cfg" "%APPDATA%\\Zelk" "Version $version"; do
    grep -qF "$phrase" "$folder/README.txt" || fail "expected README.txt to say '$phrase', found it does not"
done
for phrase in "## " "scripts/" "Debian" "cmake"; do
    ! grep -qF "$phrase" "$folder/README.txt" || fail "expected no developer text '$phrase' in README.txt, found: $(grep -F "$phrase" "$folder/README.txt" | head -n 1)"
done
grep -q "free software" "$folder/LICENSE.txt" && ! grep -qE "^(Format|Files|License):" "$folder/LICENSE.txt" ||
    fail "expected a plain licence notice in LICENSE.txt, found: $(head -n 3 "$folder/LICENSE.txt")"

# Icons (Explorer, the shortcuts and the Apps entry show a program's first)
# and version resources carrying the package's version.
for program in "$folder/zelk.exe" "$folder/ZelkConfig.exe" "$setup" "$folder/Uninstall.exe"; do
    wrestool -l --type=14 "$program" 2>/dev/null | grep -q group_icon ||
        fail "expected an icon in $(basename "$program"), found none: $(wrestool -l "$program" 2>&1 | head -n 3)"
done
for program in zelk.exe ZelkConfig.exe; do
    wrestool -x --type=14 "$folder/$program" >"$work/icon.ico" 2>/dev/null || true
    icons=$(icotool -l "$work/icon.ico" 2>/dev/null | grep -o 'width=[0-9]*' | tr '\n' ' ')
    [[ $icons == "width=16 width=24 width=32 width=48 width=256 " ]] ||
        fail "expected $program's icon at 16, 24, 32, 48 and 256 pixels, found: ${icons:-none}"
    product=$(strings -el "$folder/$program" | grep -A1 -x ProductVersion | tail -n 1)
    [[ $product == "$version" ]] || fail "expected $program's product version $version, found: ${product:-none}"
done
[[ $(strings -el "$folder/zelk.exe" | grep -A1 -x FileVersion | tail -n 1) == "$version" ]] ||
    fail "expected zelk.exe's file version $version, found: $(strings -el "$folder/zelk.exe" | grep -A1 -x FileVersion)"
strings -el "$menu/Zelk Config.lnk" | grep -qi 'ZelkConfig\.exe' ||
    fail "expected the Zelk Config shortcut to name ZelkConfig.exe (its icon), found: $(strings -el "$menu/Zelk Config.lnk" | tr '\n' ' ')"

# The Apps entry: the user's own, with its install folder, its size, the
# editor's icon and no web address.
uninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelk'
entry=$(registryKey "$uninstallKey")
[[ $entry == *"DisplayName    REG_SZ    Zelk $version"* && $entry == *"$windowsFolder\\Uninstall.exe"* ]] ||
    fail "expected $uninstallKey naming Zelk $version and $windowsFolder\\Uninstall.exe, found: ${entry:-no such key}"
grep -qxF "    InstallLocation    REG_SZ    $windowsFolder" <<<"$entry" ||
    fail "expected the install folder $windowsFolder in $uninstallKey, found: $(grep InstallLocation <<<"$entry")"
grep -qxF "    DisplayIcon    REG_SZ    $windowsFolder\\ZelkConfig.exe,0" <<<"$entry" ||
    fail "expected the editor's icon in $uninstallKey, found: $(grep DisplayIcon <<<"$entry")"
# The size in kilobytes of what was installed, up to rounding.
installedKb=$(($(cat "$folder"/*.exe "$folder"/*.txt | wc -c) / 1024))
size=$(sed -n 's/^    EstimatedSize    REG_DWORD    0x\([0-9a-f]*\)$/\1/p' <<<"$entry")
[[ -n $size ]] && (($((16#$size)) >= installedKb - 8 && $((16#$size)) <= installedKb + 8)) ||
    fail "expected EstimatedSize near ${installedKb} KB in $uninstallKey, found: $(grep EstimatedSize <<<"$entry")"
for value in URLInfoAbout HelpLink URLUpdateInfo example.org; do
    ! grep -q "$value" <<<"$entry" || fail "expected no web address in $uninstallKey, found: $(grep "$value" <<<"$entry")"
done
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

# Started in another folder, as a GUI may start it, the engine reads the
# settings beside it and its log says which file that was.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && printf 'values\nquit\n' | timeout 120 wine "$windowsFolder\\zelk.exe") \
    >"$work/elsewhere.out" 2>"$work/elsewhere.err" || fail "expected zelk.exe started elsewhere to end after quit"
tr -d '\r' <"$work/elsewhere.out" | grep -qx "white knight: 320" ||
    fail "expected zelk.exe started elsewhere to read White Knight 320 beside it, found: $(tr -d '\r' <"$work/elsewhere.out" | grep -E 'knight|loading|warning')"
[[ ! -s $work/elsewhere.err ]] || fail "expected nothing on zelk.exe's standard error elsewhere, found: $(cat "$work/elsewhere.err")"
tr -d '\r' <"$folder/Zelk.log" 2>/dev/null | grep -qxF "values read from file: $windowsFolder\\Zelk.cfg" ||
    fail "expected the log to name $windowsFolder\\Zelk.cfg, found: $(grep -a 'values read' "$folder/Zelk.log" 2>&1)"

# A running Zelk Config stops a setup before it touches a file: a silent one
# ends with error level 2, the wizard asks and closes the editor.
# A file the setup would write first, taken away to see whether it does.
rm "$folder/README.txt"
wine "$folder/ZelkConfig.exe" >/dev/null 2>&1 &
editor=$!
waitWindow window ZelkConfigMain || fail "expected the installed Zelk Config to show its window"
code=0
wine "$setup" /S || code=$?
[[ $code -eq 2 ]] || fail "expected a silent setup to end with code 2 while Zelk Config runs, found $code"
expectNoFiles "$folder/README.txt"
drive editor-running "$setup" --answer "Zelk Config is running=1" --uncheck "Start Zelk Config" ||
    fail "expected the wizard to close a running Zelk Config and install, found:
$(seen editor-running)"
grep -q "^box: Zelk Config is running. Setup has to close it" "$work/editor-running.txt" ||
    fail "expected the wizard to ask to close Zelk Config, found:
$(seen editor-running)"
! grep -qi "error opening file" "$work/editor-running.txt" || fail "expected no error on the editor's file, found:
$(seen editor-running)"
wait "$editor" 2>/dev/null || true
waitWindow gone ZelkConfigMain || fail "expected Zelk Config closed by the setup, found it still open"
expectFiles "$folder/README.txt"

# An engine in use by a GUI is the user's to end: setup says so, and stops.
mkfifo "$work/busy.in"
(cd "$folder" && exec wine zelk.exe) <"$work/busy.in" >/dev/null 2>&1 &
engine=$!
exec {toBusy}>"$work/busy.in"
printf 'uci\n' >&"$toBusy"
for _ in $(seq 600); do
    [[ -f $folder/Zelk.log ]] && tr -d '\r' <"$folder/Zelk.log" | grep -q "RECEIVED FROM GUI >>> uci" && break
    sleep 0.1
done
code=0
wine "$setup" /S || code=$?
[[ $code -eq 2 ]] || fail "expected a silent setup to end with code 2 while zelk.exe runs, found $code"
drive engine-running "$setup" --answer "zelk.exe is running=2" || true
grep -q "^box: .*zelk.exe is running. It is in use by a chess GUI" "$work/engine-running.txt" &&
    grep -qx "exit code 2" "$work/engine-running.txt" ||
    fail "expected the wizard to name the running zelk.exe and stop when told, found:
$(seen engine-running)"
printf 'quit\n' >&"$toBusy"
exec {toBusy}>&-
wait "$engine" 2>/dev/null || true
engine=""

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

# Through the wizard, as a user installs: into another folder; a second setup
# proposes that folder and goes there, and its finish page starts Zelk Config.
chessFolder='C:\Chess\Zelk'
chess=$(winepath -u "$chessFolder" | tr -d '\r')
chess=${chess%/}
drive first-wizard "$setup" "/D=$chessFolder" --uncheck "Start Zelk Config" ||
    fail "expected the wizard to install into $chessFolder, found:
$(seen first-wizard)"
expectFiles "$chess/zelk.exe" "$chess/ZelkConfig.exe"
for page in "Static: Welcome to Zelk Setup" "Static: License" "RichEdit20W: Zelk and Zelk Config" \
    "Static: Choose Install Location" "Static: Completing Zelk Setup" "check[ ]: Show the README"; do
    grep -qF "  $page" "$work/first-wizard.txt" || fail "expected the wizard to show '$page', found:
$(seen first-wizard)"
done
! grep -qiE "Format: |debian|Nullsoft" "$work/first-wizard.txt" ||
    fail "expected no Debian copyright file nor the installer tool's name in the wizard, found: $(grep -iE 'Format: |debian|Nullsoft' "$work/first-wizard.txt")"
drive second-wizard "$setup" || fail "expected a second setup through the wizard, found:
$(seen second-wizard)"
# The folder page may show it with a "\" at its end.
grep -qxE "  Edit: ${chessFolder//\\/\\\\}\\\\?" "$work/second-wizard.txt" ||
    fail "expected the second setup to propose $chessFolder, found: $(grep 'Edit:' "$work/second-wizard.txt")"
grep -qxF "  check[x]: Start Zelk Config" "$work/second-wizard.txt" ||
    fail "expected the finish page to offer to start Zelk Config, found:
$(seen second-wizard)"
waitWindow window ZelkConfigMain || fail "expected the finish page to start Zelk Config, found no window"
wine "$build/bin/InstallerDriver.exe" --close ZelkConfigMain >/dev/null 2>&1 || true
waitWindow gone ZelkConfigMain || fail "expected Zelk Config to close"
wine "$setup" /S || fail "a silent second setup ended with code $?"
expectNoFiles "$folder/zelk.exe" "$folder/ZelkConfig.exe"
[[ $(registryKey "$uninstallKey") == *"InstallLocation    REG_SZ    $chessFolder"* ]] ||
    fail "expected the Apps entry to name $chessFolder, found: $(registryKey "$uninstallKey" | grep InstallLocation)"

# The wizard's uninstall, asked to remove the user's files too: their
# settings, named settings and logs (one named by Logfile=) go, another file of
# theirs stays.
printf '[Zelk]\r\nLogging=true\r\nLogfile=match.txt\r\n' >"$chess/Zelk.cfg"
printf '[Zelk]\r\n' >"$chess/tournament.cfg"
echo log >"$chess/Zelk.log"
echo log >"$chess/match.txt"
echo mine >"$chess/notes.doc"
drive uninstall-wizard "$chess/Uninstall.exe" "_?=$chessFolder" --answer "Remove them too?=6" ||
    fail "expected the uninstall wizard to run to its end, found:
$(seen uninstall-wizard)"
grep -qF "box: Your settings and logs are kept in | $chessFolder |" "$work/uninstall-wizard.txt" ||
    fail "expected the uninstaller to ask about the settings in $chessFolder, found:
$(seen uninstall-wizard)"
left=$(ls -A "$chess" | LC_ALL=C sort | tr '\n' ' ')
[[ $left == "Uninstall.exe notes.doc " ]] ||
    fail "expected only notes.doc (and the uninstaller run in place) left in $chessFolder, found: $left"
[[ -z $(registryKey "$uninstallKey") ]] || fail "expected $uninstallKey to be gone, found: $(registryKey "$uninstallKey")"

if [[ $failures -gt 0 ]]; then
    echo "Windows installer under Wine: $failures checks failed." >&2
    exit 1
fi
echo "Windows installer under Wine: passed in $(($(date +%s) - started)) s."
