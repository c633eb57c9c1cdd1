#!/usr/bin/env bash
# Builds the Debian package of Tarnelo and checks it with lintian:
#   bash tools/paquete.sh
# Installs with apt-get what the build needs (the build dependencies listed in
# debian/control, and the Debian packaging tools), builds from a copy of the
# source tree in build/paquete/ with dpkg-buildpackage, so nothing is written
# in the tree itself, runs lintian, which must report no error and no warning,
# and leaves the package in build/, printing its path on the last line.
# DEB_BUILD_OPTIONS=nocheck leaves the test suite out of the build.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
salida="$raiz/build"
trabajo="$salida/paquete"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# The compiler and the packaging tools, then the build dependencies from
# debian/control.
herramientas=(build-essential debhelper dpkg-dev lintian fakeroot devscripts)
faltan=()
for p in "${herramientas[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
actualizado=no
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  apt update -q
  actualizado=yes
  apt install -y -q --no-install-recommends "${faltan[@]}"
fi
if ! (cd "$raiz" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  [ "$actualizado" = yes ] || apt update -q
  apt build-dep -y -q --no-install-recommends "$raiz"
fi

version="$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)"
arquitectura="$(dpkg-architecture -q DEB_HOST_ARCH)"
nombre="tarnelo_${version}_${arquitectura}"

# A fresh copy of the tree without the builds, the version control or the
# leftovers of a build made inside it.
rm -rf "$trabajo"
fuente="$trabajo/tarnelo-${version%-*}"
mkdir -p "$fuente"
tar -C "$raiz" --exclude-vcs --exclude='./build*' --exclude='./.cache' \
    --exclude=./debian/tarnelo --exclude=./debian/.debhelper --exclude=./debian/files \
    --exclude='./debian/*.substvars' --exclude=./debian/debhelper-build-stamp \
    -cf - . | tar -C "$fuente" -xf -

# debhelper gives the build a HOME of its own: a compiler cache asked for by
# CMAKE_CXX_COMPILER_LAUNCHER keeps its usual folder.
if [[ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" == *ccache* ]] && [ -z "${CCACHE_DIR:-}" ]; then
  CCACHE_DIR="$(ccache -k cache_dir)"
  export CCACHE_DIR
fi
(cd "$fuente" && dpkg-buildpackage -us -uc -b -j"$(nproc)")

echo "lintian:"
lintian --fail-on error,warning --info --display-level '>=info' "$trabajo/$nombre.changes"

rm -f "$salida"/tarnelo_*.deb
cp "$trabajo/$nombre.deb" "$salida/"
echo "Paquete: $salida/$nombre.deb"
