#!/usr/bin/env bash
# Installs what is missing, builds Tarnelo and starts it with its sample data.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh" ejecutar
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$raiz/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla disponible (DISPLAY y WAYLAND_DISPLAY están vacías): Tarnelo necesita un escritorio gráfico para abrir su ventana." >&2
  exit 1
fi
exec "$raiz/build/programa/tarnelo"
