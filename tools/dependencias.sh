#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, running and testing
# Tarnelo need. Does nothing when they are all there already.
set -euo pipefail

paquetes=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-translations-l10n  # Qt's own texts in Spanish in the editor and the checker
  fonts-dejavu-core fonts-dejavu-extra fontconfig
  xvfb xauth x11-utils x11-apps imagemagick xdotool openbox
  clang libclang-rt-14-dev  # the libFuzzer targets of tools/fuzz.sh
  appstream desktop-file-utils  # validate the menu entry and the metainfo file
  binutils  # readelf: tests/sin_enlazar.sh
  dbus dbus-x11  # the session bus environments of tools/probar-entornos.sh
  # The web version: the engine compiled to WebAssembly (tools/motor-wasm.sh,
  # tools/web.sh), its tests in Node, and the page driven in a headless browser.
  emscripten nodejs node-acorn python3
  chromium chromium-driver python3-selenium
)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltan[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${faltan[@]}"
