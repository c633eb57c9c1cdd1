#!/usr/bin/env bash
# Installs what is missing, builds Tarnelo and starts it with its sample data.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$raiz/build"
programa="$raiz/build/programa/tarnelo"
if [ ! -x "$programa" ]; then
  echo "La clave ya se compila y se prueba, pero la ventana del programa aún no existe." >&2
  exit 1
fi
exec "$programa"
