# Sourced by the scripts that run zelk.exe under Wine: a headless, throw-away
# prefix, made once and removed when the calling script exits, with one server
# kept running for all the starts of Wine that follow.
export WINEDEBUG=-all
# No .NET or HTML runtime is wanted, so the first start installs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_home=$(mktemp -d)
export WINEPREFIX=$wine_home/prefix
cleanupWinePrefix() {
    wineserver -k 2>/dev/null || true
    rm -rf "$wine_home"
}
trap cleanupWinePrefix EXIT

# The first start creates the prefix and starts Wine's own background programs,
# which stay for the whole run; they keep the standard error of the program that
# started them, so that is a file here and never a test's output pipe, which
# ctest would wait on for ever. The first start takes seconds and prints to
# standard error; what it printed is shown only when it fails.
mkdir "$WINEPREFIX"
wineserver -p
if ! wineboot --init >"$wine_home/first-start.txt" 2>&1; then
    cat "$wine_home/first-start.txt" >&2
    exit 1
fi
