#!/usr/bin/env bash
# Sets up, builds the release build and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ ! -x build/release/bookshop ]; then
  echo "The game is not built yet: the bookshop executable does not exist in this version." >&2
  exit 1
fi
exec build/release/bookshop "$@"
