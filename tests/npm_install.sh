# Sourced by the tests that drive zelk with an npm package: installs the version
# pinned in the test's package.json into a work folder (once; a later run finds
# it there), retrying a failed download.
#   installNpmPackage <folder of package.json> <work folder> <package>
installNpmPackage() {
    local from=$1 work=$2 package=$3 tool wanted attempt=1
    for tool in node npm; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL: the $package test needs $tool (Node.js with npm)" >&2
            return 1
        fi
    done
    cp "$from/package.json" "$work/package.json"
    wanted=$(node -p "require('$from/package.json').dependencies['$package']")
    while [ "$(node -p "try { require('$work/node_modules/$package/package.json').version } catch (e) { '' }")" != "$wanted" ]; do
        if [ "$attempt" -gt 3 ]; then
            echo "FAIL: npm could not install $package $wanted" >&2
            return 1
        fi
        (cd "$work" && npm install --no-package-lock --no-audit --no-fund --no-update-notifier --loglevel=error) >&2 ||
            sleep $((5 * attempt))
        attempt=$((attempt + 1))
    done
}
