#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, checks its files and
# dependencies, runs lintian on it, then unpacks it and runs the unpacked
# engine and settings editor from there.
# Usage: package_test.sh BUILD_DIR EXPECTED_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
expected=$(cd "$2" && pwd)
work=$(mktemp -d)
editor=0
cleanup() {
  [ "$editor" -gt 0 ] && kill "$editor" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The package
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Its files, exactly
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/files"
diff -u "$expected/files.txt" "$work/files" || fail "the package holds other files than expected"

# Its control fields: the editor needs the Qt 6 libraries, nothing of the tests.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zelk ] || fail "package name $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
depended=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for library in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  grep -Fxq "$library" <<<"$depended" || fail "Depends lacks $library"
done
if grep -Eq 'libqt6test|gtest' <<<"$depends"; then fail "Depends names test libraries"; fi

# lintian: no error (warnings are shown, not fatal).
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

# The unpacked programs
root="$work/root"
dpkg-deb -x "$deb" "$root"
games="$root/usr/games"
[ -x "$games/zelk" ] && [ -x "$games/ZelkConfig" ] || fail "programs missing in usr/games"

# xboard's registration, read as xboard reads it: the version line, the command
# (found on the PATH of /usr/games), the variants; and the logo beside it.
mapfile -t plugin <"$root/usr/share/games/plugins/xboard/zelk.eng"
[ "${plugin[0]}" = "plugin spec 0.0" ] || fail "zelk.eng: first line ${plugin[0]}"
[ -x "$games/${plugin[1]}" ] || fail "zelk.eng: command ${plugin[1]} is not in usr/games"
[[ ",${plugin[2]}," == *,chess,* ]] || fail "zelk.eng: variants ${plugin[2]}"
file -b "$root/usr/share/games/plugins/logos/zelk.png" | grep -q '^PNG image data, 100 x 50' \
  || fail "the logo is no 100 x 50 PNG"

# The engine reads the settings file of its working folder.
mkdir "$work/play"
printf '[Zelk]\r\nWhitePawn=120\r\nBlackQueen=1000\r\n' >"$work/play/Zelk.cfg"
(cd "$work/play" && printf 'values\nver\nquit\n' | "$games/zelk") >"$work/engine.out"
diff -u "$expected/engine.out" "$work/engine.out" || fail "the unpacked engine printed other text"

# The editor loads its libraries and tells its version.
QT_QPA_PLATFORM=offscreen "$games/ZelkConfig" --version >"$work/version.out"
[ "$(cat "$work/version.out")" = "ZelkConfig 0.0.10" ] || fail "ZelkConfig --version: $(cat "$work/version.out")"

# Installed, its program folder is not writable, so it works in the user's
# configuration folder and makes it. Root writes everywhere: run it as nobody.
chmod -R a+rX "$work"
mkdir -m 777 "$work/home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  chmod a-w "$games"
fi
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
  XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
  "${as_user[@]}" "$games/ZelkConfig" >"$work/editor.out" 2>&1 &
editor=$!
for _ in $(seq 600); do
  [ -d "$work/home/config/zelk" ] && break
  kill -0 "$editor" 2>/dev/null || break
  sleep 0.1
done
[ -d "$work/home/config/zelk" ] || { cat "$work/editor.out"; fail "the editor made no settings folder"; }
kill -0 "$editor" 2>/dev/null || { cat "$work/editor.out"; fail "the editor ended by itself"; }
kill "$editor"
wait "$editor" 2>/dev/null || true
editor=0
[ ! -e "$games/Zelk.cfg" ] || fail "the editor wrote into its program folder"
echo "package test passed"
