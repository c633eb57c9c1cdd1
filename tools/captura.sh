#!/usr/bin/env bash
# Takes screenshots of the real windows on a virtual X server with a window
# manager: the main window after a press of "Determinar" with every answer left
# at "¿?" (docs/form1.png), the picture window of the first species listed
# (docs/form2.png), and the key editor on the sample key (docs/editor.png), with
# its panel of the answers' pictures (docs/editor-respuestas.png) and a sheet
# being written in its Ficha panel (docs/editor-ficha.png).
# Usage: bash tools/captura.sh [build folder, default build] [image folder, default docs]
set -euo pipefail

# The part that runs on the virtual X server, which this script starts by
# calling itself through xvfb-run.
if [ "${1:-}" = "--en-xvfb" ]; then
  programa="$2" carpeta="$3" titulo="$4" editor="$5"
  # The environment the tests give the program (tests/entorno.sh), so that the
  # pictures are the same from any terminal; a runtime folder of its own, so
  # that a copy running on the desktop does not make this one refuse to start.
  source "$(dirname "$0")/../tests/entorno.sh"
  ejecucion="$(mktemp -d)"
  en_la_pantalla=("${limpio[@]}" QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}"
                  XDG_RUNTIME_DIR="$ejecucion" TMPDIR="$ejecucion")
  "${en_la_pantalla[@]}" openbox --config-file /dev/null >/dev/null 2>&1 &
  wm=$!
  # Activating a window needs the window manager to manage the screen already.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  "${en_la_pantalla[@]}" "$programa" &
  pid=$!
  trap 'kill "$pid" "$wm" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$ejecucion"' EXIT
  ventana="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^$titulo\$" \
             | head -n 1)"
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
  "${en_la_pantalla[@]}" XDG_CONFIG_HOME="$ejecucion/config" "$editor" "$(dirname "$programa")" &
  pid_editor=$!
  trap 'kill "$pid" "$pid_editor" "$wm" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$ejecucion"' EXIT
  ventana="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid_editor" \
             --name 'Editor de claves Tarnelo$' | head -n 1)"
  xdotool windowactivate --sync "$ventana"
  # The checks run beside the window: give them a moment to be shown.
  sleep 2
  import -frame -window "$ventana" "$carpeta/editor.png"
  # Ver lists the panels in order: Fotografía, Ficha, Respuestas… Choosing one
  # brings it forward with the keyboard in it.
  xdotool key alt+v Down Down Return
  sleep 0.5
  # The first question's answers, the third chosen; and the first species'
  # answers to it opened for editing (a double click on its cell, which lies
  # under the caption "Color de la cutícula…"), each beside its picture.
  xdotool key Tab Down Down
  xdotool mousemove --window "$ventana" 280 100 click --repeat 2 --delay 100 1
  sleep 1
  import -frame -window "$ventana" "$carpeta/editor-respuestas.png"
  xdotool key Escape
  # The first species' sheet: the sample key's own, or else one written
  # here (edible, one look-alike ticked, two paragraphs).
  xdotool key alt+v Down Return
  sleep 0.5
  if [ ! -d "$(dirname "$programa")/fichas" ]; then
    xdotool key Down Down Down Down Tab space Tab
    xdotool type --delay 20 'Sombrero pardo y pie robusto, con retículo en la parte alta.'
    xdotool key Return Return
    xdotool type --delay 20 'Bajo hayas y robles, de finales de verano a otoño.'
  fi
  sleep 1
  import -frame -window "$ventana" "$carpeta/editor-ficha.png"
  exit 0
fi

raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/tools/dependencias.sh" captura
compilacion="$(realpath "${1:-$raiz/build}")"
carpeta="$(realpath -m "${2:-$raiz/docs}")"
programa="$compilacion/programa/tarnelo"
editor="$compilacion/programa/tarnelo-editor"
if [ ! -x "$programa" ] || [ ! -x "$editor" ]; then
  echo "No encuentro $programa: compila antes el programa y el editor." >&2
  exit 1
fi
# The main window's title, " Tarnelo 1.1", as the build generated it.
titulo="$(sed -n 's/.*kNombreYVersion = QStringLiteral("\(.*\)");/\1/p' \
          "$compilacion/src/common/generado/nombreprograma.h")"
mkdir -p "$carpeta"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --en-xvfb "$programa" "$carpeta" "$titulo" "$editor"
echo "Capturas guardadas en $carpeta: form1.png, form2.png, editor.png, editor-respuestas.png y editor-ficha.png"
