#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
# As root it runs apt-get itself; otherwise it prints the line to run.
# Usage: scripts/deps.sh build|test|package|windows-package
set -euo pipefail

build_packages=(g++ cmake make libgtest-dev qt6-base-dev)
test_packages=(clang-format stockfish polyglot xboard fairymax pychess xvfb xauth clang libclang-rt-14-dev libfuzzer-14-dev python3)
# The Windows build and the emulator its tests run under.
test_packages+=(g++-mingw-w64-x86-64 wine wine64)
# The Windows installer, made and installed under Wine by the Windows tests.
test_packages+=(nsis)
# Its checks read the programs' icons.
test_packages+=(icoutils)
# The package test: dpkg-shlibdeps finds the package's dependencies, lintian checks it.
test_packages+=(dpkg-dev lintian)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
  wanted+=("${test_packages[@]}")
fi
if [ "${1:-build}" = package ]; then
  wanted+=(dpkg-dev)
fi
# The Windows installer and zip: the cross compilers and NSIS, no Qt.
if [ "${1:-build}" = windows-package ]; then
  wanted=(cmake make g++-mingw-w64-x86-64 nsis)
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
