#!/usr/bin/env bash
# Windows: which Zelk.cfg zelk.exe reads when a GUI starts it in a folder of
# its own. A copy of the program sits in a folder with settings beside it; it
# is started elsewhere, with or without settings in the working folder and in
# the user's settings folder (%APPDATA%\Zelk), and must read the working
# folder's first, then the program's, then the user's, name the file it loaded,
# and write its log beside the file it read, saying which file that was.
#   settings_beside_program.sh ZELK.EXE   (ZELK_EMULATOR: the command before it)
set -uo pipefail
read -r -a emulator <<<"${ZELK_EMULATOR:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL (settings beside the program, $case): $*" >&2
    failures=$((failures + 1))
}
# The Windows name of a folder of this machine, with its separator.
windowsName() {
    local name
    name=$(winepath -w "$1" 2>/dev/null | tr -d '\r')
    printf '%s\\' "${name%\\}"
}

# Each case: its name, the folders that hold a Zelk.cfg, and the folder whose
# file must be read (each file gives White Knight its own value).
cases=(
    "program folder alone|program|program"
    "working folder first|working program user|working"
    "program before the user's folder|program user|program"
    "user's folder last|user|user"
)
values() { case $1 in working) echo 311 ;; program) echo 322 ;; user) echo 333 ;; esac; }

for entry in "${cases[@]}"; do
    IFS='|' read -r case holders wanted <<<"$entry"
    rm -rf "$work/run"
    mkdir -p "$work/run/program" "$work/run/working" "$work/run/appdata/Zelk"
    cp "$1" "$work/run/program/zelk.exe"
    declare -A folderOf=([working]=$work/run/working [program]=$work/run/program [user]=$work/run/appdata/Zelk)
    for holder in $holders; do
        printf '[Zelk]\r\nWhiteKnight=%s\r\nLogging=true\r\nLogfile=%s.log\r\n' "$(values "$holder")" "$holder" \
            >"${folderOf[$holder]}/Zelk.cfg"
    done
    # Wine sets APPDATA itself: the command interpreter gives the engine this one.
    appData=$(windowsName "$work/run/appdata")
    output=$(cd "$work/run/working" &&
        printf 'values\nquit\n' | WINEDEBUG=-all timeout 120 "${emulator[@]}" cmd /c \
            "set APPDATA=${appData%\\}&& $(windowsName "$work/run/program")zelk.exe" 2>"$work/errors" | tr -d '\r')
    [[ ! -s $work/errors ]] || fail "expected nothing on standard error, found: $(cat "$work/errors")"
    grep -qx "white knight: $(values "$wanted")" <<<"$output" ||
        fail "expected the $wanted folder's White Knight $(values "$wanted"), found: $(grep 'white knight' <<<"$output")"
    if [[ $wanted == working ]]; then
        loaded=Zelk.cfg
    else
        loaded="$(windowsName "${folderOf[$wanted]}")Zelk.cfg"
    fi
    grep -qF "loading: $loaded" <<<"$output" || fail "expected 'loading: $loaded', found: $(head -n 3 <<<"$output")"
    log=${folderOf[$wanted]}/$wanted.log
    if [[ ! -f $log ]]; then
        fail "expected the log $log beside the settings read, found: $(cd "$work/run" && find . -name '*.log')"
    else
        grep -qxF "values read from file: $loaded" <(tr -d '\r' <"$log") ||
            fail "expected the log to say 'values read from file: $loaded', found: $(grep -a 'values read' "$log")"
    fi
done

if [[ $failures -gt 0 ]]; then
    echo "settings beside the program: $failures checks failed" >&2
    exit 1
fi
echo "settings beside the program: ${#cases[@]} cases passed"
