#!/usr/bin/env bash
# Builds the web version of the key, a static folder that any web server can
# host and that works offline after one visit:
#
#   bash tools/web.sh [--salida DIR] [--wasm DIR2] [--generar-web PROG] [CARPETA]
#                                                builds DIR/sitio (DIR defaults to build-web),
#                                                compiling the engine in DIR2 (DIR/wasm); the
#                                                pictures by PROG (the desktop build's
#                                                tools/generar_web, built first by default)
#   bash tools/web.sh --servir [--puerto N] [DIR] serves DIR/sitio on 127.0.0.1 (port 8000)
#
# CARPETA is a program folder, codigos.dat, imgs/ and respuestas/ (optional)
# side by side; by default the sample key, from the desktop build's
# build/programa/ (built first when it is not there). Its files are copied as
# they are; the icons, the photographs' thumbnails and the lists of the
# pictures that can be shown are made by the project's own picture code
# (tools/generar_web.cpp). The engine is compiled to WebAssembly with
# Debian's emscripten in DIR/wasm, a CMake project of its own (web/), so that
# the desktop build never sees emscripten.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"

salida="$raiz/build-web"
wasm=""
servir=0
puerto=8000
carpeta=""
generar_web=""
while [ $# -gt 0 ]; do
  case "$1" in
    --salida) salida="$(realpath -m "$2")"; shift 2 ;;
    --wasm) wasm="$(realpath -m "$2")"; shift 2 ;;
    --servir) servir=1; shift ;;
    --puerto) puerto="$2"; shift 2 ;;
    --generar-web) generar_web="$(realpath "$2")"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    -*) echo "Opción desconocida: $1" >&2; exit 2 ;;
    *) carpeta="$1"; shift ;;
  esac
done

if [ "$servir" = 1 ]; then
  [ -n "$carpeta" ] && salida="$(realpath -m "$carpeta")"
  if [ ! -f "$salida/sitio/index.html" ]; then
    echo "No encuentro $salida/sitio: constrúyelo antes con bash tools/web.sh" >&2
    exit 1
  fi
  echo "Sirviendo $salida/sitio (Ctrl+C para terminar)"
  exec python3 "$raiz/tools/servir_web.py" "$salida/sitio" "$puerto" -v
fi

bash "$raiz/tools/dependencias.sh" web

# The sample key with its drawn photographs, as the desktop build lays it
# out, and the picture maker, from the desktop build.
objetivos=()
[ -z "$carpeta" ] && objetivos+=(tarnelo_datos)
[ -z "$generar_web" ] && objetivos+=(generar_web)
if [ ${#objetivos[@]} -gt 0 ]; then
  [ -f "$raiz/build/build.ninja" ] ||
    cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$raiz/build" --target "${objetivos[@]}"
fi
[ -z "$carpeta" ] && carpeta="$raiz/build/programa"
[ -z "$generar_web" ] && generar_web="$raiz/build/tools/generar_web"
carpeta="$(realpath "$carpeta")"
if [ ! -f "$carpeta/codigos.dat" ]; then
  echo "No encuentro $carpeta/codigos.dat" >&2
  exit 1
fi

# Debian's emscripten runs its JavaScript tools with Debian's node modules,
# and uses the system libraries that come built in its package (their cache
# is read-only: nothing is built there, nothing is fetched).
acorn="$(dpkg -L node-acorn | grep '/acorn$')"
acorn="${acorn%%$'\n'*}"
export NODE_PATH="${acorn%/acorn}"
unset EM_CACHE EM_FROZEN_CACHE
wasm="${wasm:-$salida/wasm}"
if [ ! -f "$wasm/build.ninja" ]; then
  emcmake cmake -S "$raiz/web" -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
cmake --build "$wasm"

sitio="$salida/sitio"
rm -rf "$sitio"
mkdir -p "$sitio"
cp "$raiz/web/sitio/index.html" "$raiz/web/sitio/app.js" "$raiz/web/sitio/fotos.js" "$raiz/web/sitio/fichas.js" \
   "$raiz/web/sitio/respuestas.js" \
   "$raiz/web/sitio/comparar.js" "$raiz/web/sitio/compartir.js" "$raiz/web/sitio/estilo.css" \
   "$raiz/web/sitio/manifest.webmanifest" "$sitio/"
cp "$wasm/motor.js" "$wasm/motor.wasm" "$sitio/"
# The key's own files, byte for byte.
cp -p "$carpeta/codigos.dat" "$sitio/"
[ -d "$carpeta/imgs" ] && cp -rp "$carpeta/imgs" "$sitio/"
# The desktop icon enlarged pixel by pixel (192, 512 and a maskable 512), the
# thumbnails and fotos.json, the photographs the page may ask for, and the
# answers' pictures with respuestas.json.
QT_QPA_PLATFORM=offscreen "$generar_web" "$raiz/src/shell/tarnelo.xpm" "$carpeta" "$sitio"
# The engine's digest in the page: a key the page kept as read (its snapshot)
# is loaded back only by the engine that read it.
motor_id="$(sha256sum "$sitio/motor.wasm" | cut -c1-16)"
sed -i "s/<html lang=\"es\">/<html lang=\"es\" data-motor=\"$motor_id\">/" "$sitio/index.html"
# With answers' pictures the questions are tiles: their room, kept from the
# first paint, is that of the tiles.
if [ "$(cat "$sitio/respuestas.json")" != "[]" ]; then
  sed -i 's/class="lista-preguntas"/class="lista-preguntas con-imagenes"/' "$sitio/index.html"
fi

# The service worker with the list of every file to keep and a version that
# changes with any of them.
python3 - "$sitio" "$raiz/web/sitio/sw.js" <<'EOF'
import hashlib, json, os, sys, urllib.parse
sitio, plantilla = sys.argv[1], sys.argv[2]
ficheros = []
for base, carpetas, nombres in os.walk(sitio):
    carpetas.sort()
    for n in sorted(nombres):
        ficheros.append(os.path.relpath(os.path.join(base, n), sitio))
resumen = hashlib.sha256()
for f in ficheros:
    resumen.update(f.encode() + b'\0')
    with open(os.path.join(sitio, f), 'rb') as entrada:
        resumen.update(hashlib.sha256(entrada.read()).digest())
urls = ['./'] + [urllib.parse.quote(f) for f in ficheros if f != 'index.html'] + ['index.html']
with open(plantilla, encoding='utf-8') as entrada:
    texto = entrada.read()
texto = texto.replace('@VERSION@', resumen.hexdigest()[:16])
texto = texto.replace('@FICHEROS@', json.dumps(urls, ensure_ascii=False, indent=2))
with open(os.path.join(sitio, 'sw.js'), 'w', encoding='utf-8') as salida:
    salida.write(texto)
EOF

bytes() { find "$sitio" -type f "$@" -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }'; }
echo "Sitio en $sitio: $(bytes -not -path "$sitio/imgs/*") KB sin las fotos, $(bytes) KB con ellas."
if [ "$salida" = "$raiz/build-web" ]; then
  echo "Para probarlo: bash tools/web.sh --servir"
else
  echo "Para probarlo: bash tools/web.sh --servir $salida"
fi
