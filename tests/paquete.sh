#!/usr/bin/env bash
# Checks the Debian package that tools/paquete.sh leaves in the build folder,
# without installing it: what it holds and declares, then, unpacked into a
# temporary root, its checker on its own key and its program started from
# another working folder on an X server of the test's own.
# Ends with "N passed, M failed"; exits 77 (skipped) when there is no package.
#
#   paquete.sh BUILD_DIR
set -uo pipefail
build=$1
source "$(dirname "$0")/entorno.sh"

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
dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal | sed 's|^\./||; s|/$||' > "$tmp/lista"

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
comprobar "respuestas/ beside the program" enlace_a usr/lib/tarnelo/respuestas /etc/tarnelo/respuestas
comprobar "fichas/ beside the program" enlace_a usr/lib/tarnelo/fichas /etc/tarnelo/fichas
comprobar "the sample key" es_fichero etc/tarnelo/codigos.dat
comprobar "the menu entry" es_fichero usr/share/applications/org.tarnelo.Tarnelo.desktop
comprobar "the metainfo" es_fichero usr/share/metainfo/org.tarnelo.Tarnelo.metainfo.xml
comprobar "the 32x32 icon" es_fichero usr/share/icons/hicolor/32x32/apps/org.tarnelo.Tarnelo.png
comprobar "the 128x128 icon" es_fichero usr/share/icons/hicolor/128x128/apps/org.tarnelo.Tarnelo.png
comprobar "the copyright file" es_fichero usr/share/doc/tarnelo/copyright
comprobar "the changelog" es_fichero usr/share/doc/tarnelo/changelog.Debian.gz

# Every photograph of the key is in /etc/tarnelo/imgs/ (the checker below
# proves none is missing), the answers' pictures in respuestas/ (the ones the
# build draws) and the species' sheets in fichas/ (the source's, byte for
# byte), and every file under /etc is a conffile, so that dpkg keeps a data
# author's edits.
comprobar "photographs in /etc/tarnelo/imgs" grep -q '^etc/tarnelo/imgs/.*\.jpg$' "$tmp/lista"
comprobar "the answers' pictures in /etc/tarnelo/respuestas" \
  diff <(ls "$build/programa/respuestas") <(ls "$raiz/etc/tarnelo/respuestas")
comprobar "the sample sheets in /etc/tarnelo/fichas" \
  diff -r "$(dirname "$0")/../data/fichas" "$raiz/etc/tarnelo/fichas"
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
# The program from the unpacked tree, through its link on the PATH, from a
# working folder of its own, in the tests' clean environment (entorno.sh): an
# X server and a window manager of the test's own, no session bus, private
# runtime, home and temporary folders, and only the system's libraries.
exec 3< <("${limpio[@]}" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset \
           2>/dev/null)
xvfb=$!
pids=("$xvfb")
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
read -r -t 15 numero <&3 || { echo "FALLO: Xvfb did not start" >&2; exit 1; }
mkdir -m 700 "$tmp/ejecucion" "$tmp/casa" "$tmp/temporal" "$tmp/trabajo"
entorno=("${limpio[@]}" PATH="$raiz/usr/bin:$PATH" DISPLAY=":$numero" QT_QPA_PLATFORM=xcb
         HOME="$tmp/casa" XDG_RUNTIME_DIR="$tmp/ejecucion" TMPDIR="$tmp/temporal")
xdotool() { "${entorno[@]}" xdotool "$@"; }
"${entorno[@]}" openbox --config-file /dev/null >/dev/null 2>&1 &
pids+=($!)
# Asking it to activate a window before it manages the screen would fail.
for _ in $(seq 100); do xdotool get_num_desktops >/dev/null 2>&1 && break; sleep 0.1; done
esperar_ventana() { # whole title; prints the window's id
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

(cd "$tmp/trabajo" && exec "${entorno[@]}" tarnelo) &
programa=$!
pids+=("$programa")
titulo=" Tarnelo $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')"
principal=$(esperar_ventana "$titulo")
comprobar "the program shows its window \"$titulo\"" test -n "$principal"
if [ -n "$principal" ]; then
  # Space presses "Determinar", which has the focus; seven Tabs reach the list,
  # and Space opens the first species' photograph, read through the imgs link.
  xdotool windowactivate --sync "$principal" key space
  xdotool key Tab Tab Tab Tab Tab Tab Tab space
  primera=$(iconv -f WINDOWS-1252 -t UTF-8 "$raiz/etc/tarnelo/codigos.dat" | head -n 1 | tr -d '\r' | cut -c8-)
  foto=$(esperar_ventana " $primera")
  comprobar "the picture window of $primera opens" test -n "$foto"
  # The window takes the photograph's size plus its margins; without the
  # photograph it opens all the same, at a size of its own.
  read -r ancho alto < <(xdotool getwindowgeometry "${foto:-0}" 2>/dev/null |
                         awk '/Geometry/ { split($2, t, "x"); print t[1], t[2] }') || true
  read -r ancho_foto alto_foto < <(identify -format '%w %h\n' \
                                   "$raiz/etc/tarnelo/imgs/$primera.jpg" 2>/dev/null) || true
  cerca() { [ "$1" -ge "$2" ] && [ "$1" -le $(($2 + 20)) ]; }
  comprobar "the picture window (${ancho:-?}x${alto:-?}) fits the photograph (${ancho_foto:-?}x${alto_foto:-?})" \
    eval 'cerca "${ancho:-0}" "${ancho_foto:-9999}" && cerca "${alto:-0}" "${alto_foto:-9999}"'
fi
comprobar "the program wrote nothing in its working folder" test -z "$(ls -A "$tmp/trabajo")"

echo "$pasadas passed, $fallidas failed"
[ "$fallidas" -eq 0 ]
