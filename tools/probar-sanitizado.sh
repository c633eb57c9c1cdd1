#!/usr/bin/env bash
# Builds Tarnelo with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test there. Any sanitizer report (memory error,
# leak, undefined behaviour) ends the test that caused it with a failure.
# The options live in CMakePresets.json (presets "asan"); leaks inside system
# libraries are suppressed by tools/lsan.supp.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh" probar
cd "$raiz"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
