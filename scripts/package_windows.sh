#!/usr/bin/env bash
# Builds the Windows packages from the cross build, without tests, in
# build-windows-package/: the installer zelk-<version>-win64-setup.exe and the
# portable zelk-<version>-win64.zip, each with zelk.exe, ZelkConfig.exe and
# the README in one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows-package
cmake -S . -B build-windows-package -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-windows-package -j"$(nproc)" --target zelk ZelkConfig
(cd build-windows-package && cpack -G "NSIS;ZIP")
ls -l build-windows-package/zelk-*-win64-setup.exe build-windows-package/zelk-*-win64.zip
