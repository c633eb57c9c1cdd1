#!/usr/bin/env bash
# Builds the Debian package of Tarnelo as Debian's build machines do, and
# checks it with lintian:
#   bash tools/paquete.sh
# The build runs under sbuild in a clean Debian 12 root, into which sbuild
# installs build-essential and the Build-Depends of debian/control, nothing
# else, so that a command the build or its tests use without declaring it
# fails here. The root is made once with debootstrap and kept in
# /var/cache/tarnelo-paquete/ (TARNELO_CACHE_PAQUETE=DIR keeps it in DIR;
# deleting it makes the next run start from nothing); each build runs on an
# overlay of it that is thrown away afterwards, so the root stays clean.
# The source package is made from a copy of the tree in build/paquete/, so
# nothing is written in the tree itself. lintian must report no error and no
# warning; the package is left in build/, its path on the last line.
# DEB_BUILD_OPTIONS=nocheck leaves the test suite, and what only it needs,
# out of the build.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
salida="$raiz/build"
trabajo="$salida/paquete"
bash "$raiz/tools/dependencias.sh" paquete

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

distribucion=bookworm
espejo=http://deb.debian.org/debian
arquitectura="$(dpkg --print-architecture)"
cache="${TARNELO_CACHE_PAQUETE:-/var/cache/tarnelo-paquete}"
raiz_limpia="$cache/$distribucion-$arquitectura"
nombre_raiz="tarnelo-$distribucion-$arquitectura-sbuild"
configuracion="/etc/schroot/chroot.d/$nombre_raiz"
perfil=tarnelo-sbuild

# The clean root: debootstrap's bookworm with build-essential, as
# sbuild-createchroot makes it, beside the same suite's updates. Made in a
# folder of its own and moved into place only when whole.
if [ ! -d "$raiz_limpia" ] || [ ! -f "$configuracion" ]; then
  echo "Creando la raíz limpia en $raiz_limpia"
  $sudo rm -rf "$raiz_limpia" "$raiz_limpia.nueva"
  $sudo mkdir -p "$cache"
  $sudo sbuild-createchroot --chroot-prefix="tarnelo-$distribucion" --no-deb-src \
    --extra-repository="deb $espejo $distribucion-updates main" \
    --extra-repository="deb http://deb.debian.org/debian-security $distribucion-security main" \
    "$distribucion" "$raiz_limpia.nueva" "$espejo"
  # sbuild-createchroot names its schroot configuration after itself, and
  # links the folder for sbuild's sudo mode; ours replaces both: the root
  # never changes, every build gets an overlay of it.
  $sudo rm -f "$configuracion"-* "/etc/sbuild/chroot/$nombre_raiz"
  $sudo mv "$raiz_limpia.nueva" "$raiz_limpia"
  $sudo tee "$configuracion" >/dev/null <<EOF
[$nombre_raiz]
description=Debian $distribucion/$arquitectura: the clean root of tools/paquete.sh
type=directory
directory=$raiz_limpia
union-type=overlay
groups=root,sbuild
root-groups=root,sbuild
profile=$perfil
EOF
  # sbuild's own schroot profile, with the packages apt downloads kept in the
  # cache, outside the overlay: the next build installs the same build
  # dependencies without downloading them again.
  $sudo mkdir -p "/etc/schroot/$perfil" "$cache/apt"
  $sudo cp /etc/schroot/sbuild/copyfiles /etc/schroot/sbuild/nssdatabases "/etc/schroot/$perfil/"
  { cat /etc/schroot/sbuild/fstab
    echo "$cache/apt  /var/cache/apt/archives  none  rw,bind  0  0"
  } | $sudo tee "/etc/schroot/$perfil/fstab" >/dev/null
fi

version="$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)"
# The .changes names the changelog's distribution, whichever root built it.
destino="$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Distribution)"
nombre="tarnelo_${version}_${arquitectura}"

# A fresh copy of the tree without the builds, the version control or the
# leftovers of a build made inside it, then the source package: the copy
# without debian/ as the original tarball, and the .dsc.
$sudo rm -rf "$trabajo"
mkdir -p "$trabajo"
carpeta="tarnelo-${version%-*}"
fuente="$trabajo/$carpeta"
mkdir -p "$fuente"
tar -C "$raiz" --exclude-vcs --exclude='./build*' --exclude='./.cache' --exclude=__pycache__ \
    --exclude=./debian/tarnelo --exclude=./debian/.debhelper --exclude=./debian/files \
    --exclude='./debian/*.substvars' --exclude=./debian/debhelper-build-stamp \
    -cf - . | tar -C "$fuente" -xf -
tar -C "$trabajo" --exclude="$carpeta/debian" -czf "$trabajo/tarnelo_${version%-*}.orig.tar.gz" "$carpeta"
(cd "$trabajo" && dpkg-source -b "$carpeta" >/dev/null)

# sbuild as Debian's build machines run it: the suite's build dependencies
# are left out only when the suite is.
perfiles=()
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
  perfiles=(--profiles=nocheck)
fi
# sbuild's settings of this build alone, whatever the caller's ~/.sbuildrc
# says: apt keeps what it downloads in the cache the overlay binds.
echo '$apt_keep_downloaded_packages = 1; 1;' > "$trabajo/sbuildrc"
(cd "$trabajo" && $sudo env DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}" SBUILD_CONFIG="$trabajo/sbuildrc" \
  sbuild --chroot="$nombre_raiz" --dist="$destino" --arch="$arquitectura" \
    --arch-any --no-arch-all --no-source --apt-update \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --verbose \
    -j"$(nproc)" "${perfiles[@]}" "tarnelo_$version.dsc")
[ -z "$sudo" ] || $sudo chown -R "$(id -u):$(id -g)" "$trabajo"

echo "lintian:"
lintian --fail-on error,warning --info --display-level '>=info' "$trabajo/$nombre.changes"

rm -f "$salida"/tarnelo_*.deb
cp "$trabajo/$nombre.deb" "$salida/"
echo "Paquete: $salida/$nombre.deb"
