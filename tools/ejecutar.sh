#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts Tarnelo with its
# sample data.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh" ejecutar
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The programs and the sample key; the tests and benchmarks are built by
# tools/probar.sh.
cmake --build "$raiz/build" --target tarnelo tarnelo-check tarnelo-editor tarnelo_datos
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY están vacías): Tarnelo necesita un escritorio gráfico para abrir su ventana." >&2
  exit 1
fi
exec "$raiz/build/programa/tarnelo"
