#!/usr/bin/env bash
# Takes a screenshot of the real main window under a virtual X server, after a
# press of "Determinar" with every answer left at "¿?", into docs/form1.png.
# Usage: bash tools/captura.sh [build folder, default build] [image, default docs/form1.png]
set -euo pipefail

# The part that runs on the virtual X server, which this script starts by
# calling itself through xvfb-run.
if [ "${1:-}" = "--en-xvfb" ]; then
  programa="$2" imagen="$3"
  # A runtime folder of its own, so that a copy running on the desktop does
  # not make this one refuse to start.
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  "$programa" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  ventana="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^ Tarnelo 1\.1$' | head -n 1)"
  # "Determinar" has the focus when the window opens.
  xdotool windowfocus --sync "$ventana"
  xdotool key space
  sleep 1
  import -window "$ventana" "$imagen"
  exit 0
fi

raiz="$(cd "$(dirname "$0")/.." && pwd)"
compilacion="$(realpath "${1:-$raiz/build}")"
imagen="$(realpath -m "${2:-$raiz/docs/form1.png}")"
programa="$compilacion/programa/tarnelo"
if [ ! -x "$programa" ]; then
  echo "No encuentro $programa: compila antes el programa." >&2
  exit 1
fi
mkdir -p "$(dirname "$imagen")"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --en-xvfb "$programa" "$imagen"
echo "Captura guardada en $imagen"
