#!/usr/bin/env bash
# Checks the Debian package that tools/paquete.sh leaves in the build folder,
# without installing it: what it holds and declares, then, unpacked into a
# temporary root, its checker on its own key and its program started from
# another working folder on an X server of the test's own (instalado.sh).
# Ends with "N passed, M failed"; exits 77 (skipped) when there is no package.
#
#   paquete.sh BUILD_DIR
set -uo pipefail
build=$1
aqui=$(cd "$(dirname "$0")" && pwd)

# tools/paquete.sh leaves only the package of its last build there.
deb=$(ls "$build"/tarnelo_*_"$(dpkg --print-architecture)".deb 2>/dev/null | tail -n 1)
if [ -z "$deb" ]; then
  echo "No package in $build: build it with tools/paquete.sh."
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"
dpkg-deb -e "$deb" "$tmp/control"
# The package's file list, one path a line, without the leading "./".
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||; s|/$||' > "$tmp/lista"

pasadas=0 fallidas=0
comprobar() { # description, then the command that must succeed
  local que=$1
  shift
  if "$@"; then
    pasadas=$((pasadas + 1))
  else
    fallidas=$((fallidas + 1))
    echo "FALLO: $que" >&2
  fi
}
en_lista() { grep -qxF "$1" "$tmp/lista"; }
es_fichero() { en_lista "$1" && [ -f "$raiz/$1" ] && [ ! -L "$raiz/$1" ]; }
enlace_a() { en_lista "$1" && [ "$(readlink "$raiz/$1")" = "$2" ]; }
es_conffile() { grep -qxF "/$1" "$tmp/control/conffiles"; }

# What the package must hold: the program folder, whose data are links to the
# key in /etc/tarnelo; the commands on the PATH; the desktop integration.
comprobar "the program in its folder" es_fichero usr/lib/tarnelo/tarnelo
comprobar "the checker in the program folder" es_fichero usr/lib/tarnelo/tarnelo-check
comprobar "tarnelo on the PATH" enlace_a usr/bin/tarnelo ../lib/tarnelo/tarnelo
comprobar "tarnelo-check on the PATH" enlace_a usr/bin/tarnelo-check ../lib/tarnelo/tarnelo-check
comprobar "codigos.dat beside the program" enlace_a usr/lib/tarnelo/codigos.dat /etc/tarnelo/codigos.dat
comprobar "imgs/ beside the program" enlace_a usr/lib/tarnelo/imgs /etc/tarnelo/imgs
comprobar "the sample key" es_fichero etc/tarnelo/codigos.dat
comprobar "the menu entry" es_fichero usr/share/applications/org.tarnelo.Tarnelo.desktop
comprobar "the metainfo" es_fichero usr/share/metainfo/org.tarnelo.Tarnelo.metainfo.xml
comprobar "the 32x32 icon" es_fichero usr/share/icons/hicolor/32x32/apps/org.tarnelo.Tarnelo.png
comprobar "the 128x128 icon" es_fichero usr/share/icons/hicolor/128x128/apps/org.tarnelo.Tarnelo.png
comprobar "the copyright file" es_fichero usr/share/doc/tarnelo/copyright
comprobar "the changelog" es_fichero usr/share/doc/tarnelo/changelog.Debian.gz

# Every photograph of the key is in /etc/tarnelo/imgs/ (the checker below
# proves none is missing), and every file under /etc is a conffile, so that
# dpkg keeps a data author's edits.
comprobar "photographs in /etc/tarnelo/imgs" grep -q '^etc/tarnelo/imgs/.*\.jpg$' "$tmp/lista"
while IFS= read -r f; do
  [ -f "$raiz/$f" ] && comprobar "$f is a conffile" es_conffile "$f"
done < <(grep '^etc/' "$tmp/lista")

# A Spanish man page for every command on the PATH, and what the program needs
# at run time beyond its libraries: the Wayland platform plugin and its font.
while IFS= read -r f; do
  comprobar "a man page for $f" es_fichero "usr/share/man/man1/$(basename "$f").1.gz"
done < <(grep '^usr/bin/.' "$tmp/lista")
depende=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 qt6-wayland fonts-dejavu-extra; do
  comprobar "Depends names $d" grep -qE "(^|, )$d( |,|$)" <<< "$depende"
done

# The menu entry's command is one the package puts on the PATH.
orden=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$raiz/usr/share/applications/org.tarnelo.Tarnelo.desktop")
comprobar "the menu entry starts a command of the package" en_lista "usr/bin/$orden"

# The programs link only the system's libraries, all of them found.
for f in "$raiz"/usr/lib/tarnelo/*; do
  [ -f "$f" ] && [ ! -L "$f" ] && [ -x "$f" ] || continue
  comprobar "$(basename "$f") finds every library it links" \
    bash -c '! ldd "$1" | grep -q "not found"' _ "$f"
done

# The links into /etc point at the real root; inside the temporary root they
# must point at its own /etc.
while IFS= read -r enlace; do
  destino=$(readlink "$enlace")
  [[ "$destino" == /* ]] && ln -sfn "$raiz$destino" "$enlace"
done < <(find "$raiz" -type l)

comprobar "tarnelo-check passes on the package's key" \
  bash -c '"$1/usr/bin/tarnelo-check" "$1/usr/lib/tarnelo" > "$2/informe" || { cat "$2/informe"; false; }' _ "$raiz" "$tmp"
comprobar "the program starts from another folder and shows its windows" \
  bash -c 'bash "$1" --prefijo "$2" >/dev/null' _ "$aqui/instalado.sh" "$raiz/usr"

echo "$pasadas passed, $fallidas failed"
[ "$fallidas" -eq 0 ]
