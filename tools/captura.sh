#!/usr/bin/env bash
# Takes screenshots of the real windows on a virtual X server with a window
# manager: the main window after a press of "Determinar" with every answer left
# at "¿?" (docs/form1.png), and the picture window of the first species listed
# (docs/form2.png).
# Usage: bash tools/captura.sh [build folder, default build] [image folder, default docs]
set -euo pipefail

# The part that runs on the virtual X server, which this script starts by
# calling itself through xvfb-run.
if [ "${1:-}" = "--en-xvfb" ]; then
  programa="$2" carpeta="$3" editor="$4"
  # A runtime folder of its own, so that a copy running on the desktop does
  # not make this one refuse to start.
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  openbox --config-file /dev/null >/dev/null 2>&1 &
  wm=$!
  "$programa" &
  pid=$!
  trap 'kill "$pid" "$wm" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  ventana="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^ Tarnelo 1\.1$' | head -n 1)"
  # "Determinar" has the focus when the window opens.
  xdotool windowactivate --sync "$ventana" key space
  sleep 1
  import -frame -window "$ventana" "$carpeta/form1.png"
  # Seven Tabs reach the list; Space chooses its first entry.
  xdotool key Tab Tab Tab Tab Tab Tab Tab space
  sleep 1
  foto="$(xdotool getactivewindow)"
  import -frame -window "$foto" "$carpeta/form2.png"

  # The editor, on the sample key beside the program, with settings of its
  # own so that no folder remembered on this machine is opened instead.
  XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/config" "$editor" "$(dirname "$programa")" &
  pid_editor=$!
  trap 'kill "$pid" "$pid_editor" "$wm" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  ventana="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_editor" --name 'Editor de claves Tarnelo$' | head -n 1)"
  xdotool windowactivate --sync "$ventana"
  # The checks run beside the window: give them a moment to be shown.
  sleep 2
  import -frame -window "$ventana" "$carpeta/editor.png"
  exit 0
fi

raiz="$(cd "$(dirname "$0")/.." && pwd)"
compilacion="$(realpath "${1:-$raiz/build}")"
carpeta="$(realpath -m "${2:-$raiz/docs}")"
programa="$compilacion/programa/tarnelo"
editor="$compilacion/programa/tarnelo-editor"
if [ ! -x "$programa" ] || [ ! -x "$editor" ]; then
  echo "No encuentro $programa: compila antes el programa y el editor." >&2
  exit 1
fi
mkdir -p "$carpeta"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --en-xvfb "$programa" "$carpeta" "$editor"
echo "Capturas guardadas en $carpeta/form1.png, $carpeta/form2.png y $carpeta/editor.png"
