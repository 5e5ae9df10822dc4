#!/bin/sh
# Builds everything and runs every test and a short fault soak; then every test
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the tests that
# still have threads beside the program's (test threads that type keys or move
# the clock, the simulator in the download tests) once more under
# ThreadSanitizer, and every fuzz target for 30 seconds.
set -e
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
tools/soak.sh --runs 50

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=address,undefined
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread -DQV_FRONTEND=OFF
cmake --build build-tsan -j "$jobs" --target platform_tests link_download_test_5170
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/platform_tests --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/link_download_test_5170 --gtest_brief=1

tools/fuzz.sh 30
