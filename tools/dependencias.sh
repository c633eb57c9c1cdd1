#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that one command of the project
# needs, and nothing else; does nothing when they are all there already.
#
#   bash tools/dependencias.sh GRUPO...           installs what is missing
#   bash tools/dependencias.sh --lista GRUPO...   prints the packages, one a line
#
#   ejecutar   build and run the desktop programs (tools/ejecutar.sh)
#   probar     build and run the whole suite (tools/probar.sh, the sanitized build)
#   entornos   the suite from every environment (tools/probar-entornos.sh)
#   web        build the web version (tools/web.sh, tools/motor-wasm.sh)
#   lighthouse audit the web page (tools/lighthouse.py)
#   fuzz       build and run the fuzzers (tools/fuzz.sh)
#   captura    take the screenshots (tools/captura.sh)
#   paquete    build the Debian package in a clean root (tools/paquete.sh)
#
# What building and testing the desktop programs take is listed once, in
# debian/control, where the package build reads it too: its Build-Depends
# (those marked <!nocheck> are what the suite starts) and the Depends of the
# package (what the programs need to run). The other lists are here.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"

# The packages of a field of debian/control: the first paragraph that has it,
# each package's first alternative, without versions or architectures.
# Profiles: "sin-pruebas" keeps those not marked <!nocheck>, "pruebas" only
# those marked so. debhelper and substitutions (${...}) are left out.
de_control() { # FIELD [sin-pruebas|pruebas]
  awk -v campo="$1" -v filtro="${2:-}" '
    BEGIN { RS = ""; FS = "\n" }
    {
      valor = ""; dentro = 0
      for (i = 1; i <= NF; i++) {
        if (index($i, campo ":") == 1) { valor = substr($i, length(campo) + 2); dentro = 1 }
        else if (dentro && $i ~ /^[ \t]/) valor = valor " " $i
        else dentro = 0
      }
      if (valor == "") next
      n = split(valor, elementos, ",")
      for (j = 1; j <= n; j++) {
        e = elementos[j]
        sub(/\|.*/, "", e)
        soloPruebas = (e ~ /<!nocheck>/)
        gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>/, "", e)
        gsub(/[ \t]/, "", e)
        if (e == "" || e ~ /^\$/ || e ~ /^debhelper/) continue
        if (filtro == "sin-pruebas" && soloPruebas) continue
        if (filtro == "pruebas" && !soloPruebas) continue
        print e
      }
      exit
    }' "$raiz/debian/control"
}

# Each group's packages, some through others.
grupo() {
  case "$1" in
    compilar)
      echo g++  # the rest of build-essential is implicit in Build-Depends
      de_control Build-Depends sin-pruebas ;;
    ejecutar)
      grupo compilar
      de_control Depends ;;
    probar)
      grupo ejecutar
      de_control Build-Depends pruebas
      # The web version's tests: the site built by tools/web.sh, its engine
      # in Node, and the page in the headless browser through Selenium.
      grupo web
      echo chromium chromium-driver python3-selenium
      echo imagemagick ;;  # identify: tests/paquete.sh
    entornos)
      grupo probar
      echo dbus dbus-x11 ;;  # the session bus environments
    web)
      grupo compilar
      # Debian's emscripten runs its tools with Debian's node modules.
      echo emscripten nodejs node-acorn python3
      echo imagemagick ;;  # convert: the page's icons
    lighthouse)
      echo npm nodejs chromium ;;  # tools/lighthouse.py, with Debian's Node
    fuzz)
      grupo compilar
      echo clang libclang-rt-14-dev ;;  # libFuzzer and the sanitizers' runtimes
    captura)
      grupo ejecutar
      de_control Build-Depends pruebas
      echo xauth imagemagick ;;  # xvfb-run; import
    paquete)
      # The clean root is made with debootstrap, the build runs there under
      # sbuild, and the package is checked outside it.
      echo sbuild schroot debootstrap lintian ;;
    *)
      echo "Grupo desconocido: $1 (ejecutar, probar, entornos, web, lighthouse, fuzz, captura, paquete)" >&2
      return 1 ;;
  esac
}

lista=0
if [ "${1:-}" = --lista ]; then
  lista=1
  shift
fi
if [ $# -eq 0 ]; then
  sed -n '2,16p' "$0" >&2
  exit 2
fi
paquetes=()
for g in "$@"; do
  salida="$(grupo "$g")"
  read -r -a nuevos <<<"$(tr '\n' ' ' <<<"$salida")"
  paquetes+=("${nuevos[@]}")
done
mapfile -t paquetes < <(printf '%s\n' "${paquetes[@]}" | sort -u)
if [ "$lista" = 1 ]; then
  printf '%s\n' "${paquetes[@]}"
  exit 0
fi

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltan[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${faltan[@]}"
