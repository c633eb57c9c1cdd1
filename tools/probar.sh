#!/usr/bin/env bash
# Installs what is missing, builds Tarnelo and runs every test.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh" probar
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$raiz/build"
cd "$raiz/build"
ctest --output-on-failure -j2
