#!/usr/bin/env bash
# Sets up, builds the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as
# errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
