#!/usr/bin/env bash
# Installs the build into a temporary prefix, starts the program through the
# link on the PATH from another working folder, on an X server and window
# manager of the test's own, opens a photograph from the result list with the
# keyboard, closes it, and ends the program by closing its window. The session
# writes nothing but its lock: the installed tree, the working folder and the
# temporary folder are as they were, and the runtime folder holds the lock and
# the socket where a second copy calls while the program runs, and nothing
# after. Everything runs in an environment of the test's own (entorno.sh),
# whatever the caller's desktop exported.
#
#   instalado.sh CMAKE BUILD_DIR NAME VERSION
#
# NAME and VERSION are those of the CMake project: the main window's title is
# " NAME VERSION", and the installed metainfo describes that release.
set -euo pipefail
cmake_bin=$1
build=$2
titulo=" $3 $4"
version=$4
source "$(dirname "$0")/entorno.sh"

tmp=$(mktemp -d)
pids=()
terminar() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap terminar EXIT

fallo() { echo "FALLO: $*" >&2; exit 1; }

# Polls for a visible window whose whole title is $1; prints its id.
esperar_ventana() {
  local titulo=$1 id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${titulo}\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Every entry of the trees given, with its type, size, mode and modification
# time: a file written, added or removed, even one added and removed again
# (its folder's time changes), shows as a difference.
inventario() { find "$@" -printf '%p %y %s %m %T@\n' | LC_ALL=C sort; }
sin_ventana() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

"${limpio[@]}" "$cmake_bin" --install "$build" --prefix "$tmp/prefijo" >/dev/null
[ -L "$tmp/prefijo/bin/tarnelo" ] || fallo "no link on the PATH"
"${limpio[@]}" "$tmp/prefijo/bin/tarnelo-check" "$tmp/prefijo/lib/tarnelo" >/dev/null ||
  fallo "the installed data do not pass tarnelo-check"
[ -f "$tmp/prefijo/lib/tarnelo/codigos.dat" ] || fallo "no codigos.dat beside the program"
for carpeta in imgs respuestas fichas; do
  diff -r "$build/programa/$carpeta" "$tmp/prefijo/lib/tarnelo/$carpeta" >&2 ||
    fallo "$carpeta/ beside the installed program is not the build's"
done
grep -q "<release version=\"$version\"" "$tmp/prefijo/share/metainfo/org.tarnelo.Tarnelo.metainfo.xml" ||
  fallo "the installed metainfo does not describe release $version"
"${limpio[@]}" "$tmp/prefijo/bin/tarnelo-editor" --exportar csv "$tmp/prefijo/lib/tarnelo" "$tmp/clave.csv" ||
  fallo "the installed key editor cannot export the installed key"

# An X server on a display it picks itself, so that tests side by side never race.
exec 3< <("${limpio[@]}" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset \
           2>/dev/null)
pids+=($!)
read -r -t 15 numero <&3 || fallo "Xvfb did not start"
ejecucion="$tmp/ejecucion" temporal="$tmp/temporal"
mkdir -m 700 "$ejecucion" "$tmp/trabajo" "$temporal"
# The program, its window manager and xdotool, on the test's X server.
en_la_pantalla=("${limpio[@]}" QT_QPA_PLATFORM=xcb DISPLAY=":$numero"
                XDG_RUNTIME_DIR="$ejecucion" TMPDIR="$temporal")
xdotool() { "${en_la_pantalla[@]}" xdotool "$@"; }

# A window manager: it draws the frames and closes a window as a user does (Alt+F4).
"${en_la_pantalla[@]}" openbox --config-file /dev/null >/dev/null 2>&1 &
pids+=($!)
# Activating a window needs the window manager to manage the screen already,
# which on a loaded machine takes a moment.
for _ in $(seq 100); do
  "${en_la_pantalla[@]}" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

antes=$(inventario "$tmp/prefijo" "$tmp/trabajo" "$temporal")
(cd "$tmp/trabajo" && exec "${en_la_pantalla[@]}" PATH="$tmp/prefijo/bin:$PATH" tarnelo) &
programa=$!
pids+=("$programa")

principal=$(esperar_ventana "$titulo") || fallo "the main window did not open"
# The button has the focus: Space presses it. Seven Tabs reach the list; Space
# selects its first entry, the first species of the sample key.
xdotool windowactivate --sync "$principal" key space
xdotool key Tab Tab Tab Tab Tab Tab Tab space
primera=$(iconv -f WINDOWS-1252 -t UTF-8 "$tmp/prefijo/lib/tarnelo/codigos.dat" | head -n 1 | tr -d '\r' | cut -c8-)
foto=$(esperar_ventana " $primera") || fallo "the picture window of $primera did not open"
sin_ventana "$titulo" || fallo "the main window stayed visible beside the picture"
read -r ancho alto < <(xdotool getwindowgeometry "$foto" | awk '/Geometry/ { split($2, t, "x"); print t[1], t[2] }')
[ "$ancho" -gt 300 ] && [ "$alto" -gt 200 ] || fallo "the picture window is ${ancho}x${alto}: no photograph"
[[ "$(ls -A "$ejecucion" | tr '\n' ' ')" =~ ^tarnelo-[0-9]+-[0-9a-f]{16}\.llamada\ tarnelo\.lock\ $ ]] ||
  fallo "the runtime folder holds $(ls -A "$ejecucion" | tr '\n' ' ')and not the lock and the socket alone"

xdotool windowactivate --sync "$foto" key alt+F4
principal=$(esperar_ventana "$titulo") || fallo "the main window did not come back"
xdotool windowactivate --sync "$principal" key alt+F4
for _ in $(seq 100); do kill -0 "$programa" 2>/dev/null || break; sleep 0.1; done
kill -0 "$programa" 2>/dev/null && fallo "closing the main window did not end the program"
wait "$programa" || fallo "the program ended with status $?"
[ -z "$(ls -A "$ejecucion")" ] ||
  fallo "the program left $(ls -A "$ejecucion" | tr '\n' ' ')in the runtime folder"
despues=$(inventario "$tmp/prefijo" "$tmp/trabajo" "$temporal")
if [ "$antes" != "$despues" ]; then
  diff <(echo "$antes") <(echo "$despues") >&2 || true
  fallo "the session wrote in the program's, the working or the temporary folder"
fi
echo "1 passed, 0 failed"
