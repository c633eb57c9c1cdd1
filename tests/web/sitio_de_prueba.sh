#!/usr/bin/env bash
# Builds the web version for its tests into DIR/sitio, from the sample key
# plus one species that has no photograph, and with the answers' pictures one
# broken (6-1.jpg, cut short) and one file whose name is no answer's (3-3.jpg):
#   sitio_de_prueba.sh DIR PROGRAMA GENERAR_WEB
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$1" programa="$2" generar_web="$3"

# Nothing of the caller's session: emscripten and its tools write only here.
mkdir -p "$dir/entorno/home" "$dir/entorno/tmp" "$dir/entorno/runtime"
chmod 700 "$dir/entorno/runtime"
export HOME="$dir/entorno/home" TMPDIR="$dir/entorno/tmp" XDG_RUNTIME_DIR="$dir/entorno/runtime"

rm -rf "$dir/programa"
mkdir -p "$dir/programa"
cp -r "$programa/imgs" "$programa/respuestas" "$dir/programa/"
head -c 600 "$programa/respuestas/6-1.jpg" > "$dir/programa/respuestas/6-1.jpg"
cp "$programa/respuestas/3-2.jpg" "$dir/programa/respuestas/3-3.jpg"
{ cat "$programa/codigos.dat"; printf '000000 Tarnelo sine imagine\r\n'; } > "$dir/programa/codigos.dat"
bash "$raiz/tools/web.sh" --salida "$dir" --generar-web "$generar_web" "$dir/programa"
