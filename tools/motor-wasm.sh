#!/usr/bin/env bash
# Compiles the engine (src/motor) with Debian's emscripten, each source with
# warnings as errors, links it with tools/motor-wasm.cpp and runs that in
# Node: the engine stays standard C++ that WebAssembly takes. Outside the
# desktop build on purpose, which never sees emscripten.
#
#   bash tools/motor-wasm.sh [DIR]     objects and program in DIR (build-web/motor-wasm)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
salida="$(realpath -m "${1:-$raiz/build-web/motor-wasm}")"
bash "$raiz/tools/dependencias.sh" web
mkdir -p "$salida"

# Debian's emscripten runs its JavaScript tools with Debian's node modules,
# and its system libraries come built in its package: nothing is fetched.
acorn="$(dpkg -L node-acorn | grep '/acorn$')"
acorn="${acorn%%$'\n'*}"
export NODE_PATH="${acorn%/acorn}"
unset EM_CACHE EM_FROZEN_CACHE

opciones=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -I"$raiz/src/motor")
objetos=()
for fuente in "$raiz"/src/motor/*.cpp "$raiz/tools/motor-wasm.cpp"; do
  objeto="$salida/$(basename "$fuente" .cpp).o"
  em++ "${opciones[@]}" -c "$fuente" -o "$objeto"
  objetos+=("$objeto")
done
em++ -O2 "${objetos[@]}" -o "$salida/motor-wasm.js"
# Node's own fetch cannot load a local .wasm the way this emscripten asks for it.
node --no-experimental-fetch "$salida/motor-wasm.js"
