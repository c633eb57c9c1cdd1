#!/usr/bin/env bash
# Runs the whole test suite, unchanged, from each environment a developer may
# start it from, and prints a line for each: the suite must pass the same in
# every one.
#
#   tools/probar-entornos.sh [BUILD]     (default build/, built first)
#
#   consola           a bare console: nothing but PATH, HOME, USER and LANG
#   usuario           the same as an ordinary user (made with useradd, in a
#                     build folder of that user's own: BUILD-usuario); when
#                     not run as root, consola is the ordinary user already
#   offscreen         a shell that exported QT_QPA_PLATFORM=offscreen
#   wayland           a shell of a Wayland session: QT_QPA_PLATFORM=wayland,
#                     WAYLAND_DISPLAY and XDG_SESSION_TYPE exported
#   escritorio        a desktop terminal: DISPLAY of a running X server, a
#                     session bus (dbus-run-session), QT_SCALE_FACTOR=1.5
#   sin-bus           dbus-x11 installed and no session bus: D-Bus would
#                     start one on demand in the runtime folder
#   a-mano            each test executable started by hand, not through
#                     CTest, from the desktop terminal with QT_QPA_PLATFORM=wayland
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$raiz/build}")"
bash "$raiz/tools/dependencias.sh" entornos
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

registros="$(mktemp -d)"
pids=()
terminar() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$registros"
}
trap terminar EXIT

# What a login shell on a console has for USER, and nothing else: fills the
# array de_consola with the start of a command line.
consola_de() {
  local casa
  casa="$(getent passwd "$1" | cut -d: -f6)"
  de_consola=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
              HOME="$casa" USER="$1" LOGNAME="$1" SHELL=/bin/bash TERM=linux LANG=C.UTF-8)
}
yo="$(id -un)"
consola_de "$yo"
de_yo=("${de_consola[@]}")
suite=(ctest --test-dir "$build" --output-on-failure -j2)

resultados=()
fallos=0
# probar NAME COMMAND...: runs it, keeps its output, and notes the outcome.
probar() {
  local nombre=$1 registro="$registros/$1.log" inicio fin estado resumen
  shift
  echo "== $nombre"
  inicio=$(date +%s%N)
  if "$@" >"$registro" 2>&1; then estado=bien; else estado=FALLO; fallos=$((fallos + 1)); fi
  fin=$(date +%s%N)
  resumen="$(grep -E 'tests passed|Totals:' "$registro" | tail -n 1 || true)"
  [ "$estado" = bien ] || tail -n 40 "$registro"
  resultados+=("$(printf '%-11s %-6s %5d s  %s' "$nombre" "$estado" $(((fin - inicio) / 1000000000)) "$resumen")")
}

# An X server for the desktop terminal, on a display it picks itself.
exec 3< <("${de_yo[@]}" Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null)
pids+=($!)
read -r -t 15 numero <&3 || { echo "Xvfb did not start" >&2; exit 1; }
escritorio=(DISPLAY=":$numero" QT_SCALE_FACTOR=1.5 XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11)

probar consola "${de_yo[@]}" "${suite[@]}"

if [ "$(id -u)" -eq 0 ]; then
  usuario=tarnelo-prueba
  id "$usuario" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$usuario"
  # A build of the user's own: the tests write beside it (the install
  # manifest, CTest's records), and root's build is not the user's to write.
  build_usuario="$build-usuario"
  cmake -S "$raiz" -B "$build_usuario" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_usuario"
  chown -R "$usuario:" "$build_usuario"
  consola_de "$usuario"
  probar usuario runuser -u "$usuario" -- "${de_consola[@]}" \
    ctest --test-dir "$build_usuario" --output-on-failure -j2
else
  resultados+=("usuario     -            consola ran as $yo already; making another user needs root")
fi

probar offscreen "${de_yo[@]}" QT_QPA_PLATFORM=offscreen "${suite[@]}"
probar wayland "${de_yo[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-0 \
  XDG_SESSION_TYPE=wayland "${suite[@]}"
probar escritorio "${de_yo[@]}" "${escritorio[@]}" dbus-run-session -- "${suite[@]}"

# No session bus, and an X display through which D-Bus would start one.
command -v dbus-launch >/dev/null || { echo "dbus-x11 is missing: bash tools/dependencias.sh entornos" >&2; exit 1; }
probar sin-bus "${de_yo[@]}" DISPLAY=":$numero" "${suite[@]}"

# Every test executable started directly, as a developer runs one by hand.
probar a-mano "${de_yo[@]}" "${escritorio[@]}" QT_QPA_PLATFORM=wayland dbus-run-session -- \
  bash -c 'pruebas=$(ctest --test-dir "$0" -N | sed -n "s/^ *Test *#[0-9]*: \(tst_[a-z0-9_]*\)$/\1/p")
           cd "$0/tests" || exit 1
           for prueba in $pruebas; do
             "./$prueba" -silent || { echo "FALLO: $prueba"; exit 1; }
           done
           echo "Totals: $(wc -w <<<"$pruebas") test executables passed when started by hand"' "$build"

echo
printf '%s\n' "${resultados[@]}"
[ "$fallos" -eq 0 ]
