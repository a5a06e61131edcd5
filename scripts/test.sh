#!/usr/bin/env bash
# Builds everything and runs every test: once as a Release build, then once more
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# Every source as .clang-format lays it out.
scripts/check_format.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# Plain CMake where Qt 6 is missing: the configure skips the Qt editor and its
# tests, and the engine builds.
mkdir -p build-noqt
cmake -S . -B build-noqt -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >build-noqt/steps.log ||
    { cat build-noqt/steps.log; exit 1; }
cmake --build build-noqt -j"$jobs" --target zelk >>build-noqt/steps.log || { cat build-noqt/steps.log; exit 1; }

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -LE slow)

# ThreadSanitizer: the engine and the search's unit tests, whose searches run on
# several threads, and the UCI and xboard sessions, some of them on several
# threads with Classic off. Any report fails.
export TSAN_OPTIONS=halt_on_error=1:abort_on_error=1
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_TSAN=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build build-tsan -j"$jobs" --target zelk search_tests
(cd build-tsan && ctest --output-on-failure -j"$jobs" -R '^(ModernTest[.]|protocol[.](uci|xboard)[.])')

# The fuzzers for a short fixed time and seed: the libFuzzer harnesses (built with
# clang) and the session fuzzer against the sanitizer build. fuzz/run_long.sh
# runs them for longer.
bash fuzz/run.sh build-sanitize/bin/zelk 10 60 1

# The Windows build: zelk.exe cross-built and its sessions run under Wine.
scripts/test_windows.sh
echo "All tests passed."
