#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests in build-package/,
# its engine built on a profile of its own play (scripts/build_profiled.sh),
# then CPack's package, build-package/zelk_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
scripts/build_profiled.sh build-package -DBUILD_TESTING=OFF
cmake --build build-package -j"$(nproc)" --target package
ls build-package/*.deb
