#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests in build-package/,
# then CPack's package, build-package/zelk_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-package -j"$(nproc)" --target package
ls build-package/*.deb
