#!/usr/bin/env bash
# The layers hold: each executable given links Qt, but not the Qt library
# named. The checker and the photograph fuzzer load photographs through QtGui
# alone and must not drag Qt Widgets in with them; the editor and the shared
# widgets must not drag in Qt Network, which only the main program's
# single-copy wake-up uses.
#
#   sin_enlazar.sh LIBRARY EXECUTABLE...     e.g. sin_enlazar.sh Widgets tarnelo-check
set -euo pipefail
prohibida=$1
shift
for ejecutable in "$@"; do
  enlazadas=$(readelf -d "$ejecutable" | awk '/NEEDED/ { print $NF }')
  grep -q 'libQt6Core' <<<"$enlazadas" || { echo "FALLO: $ejecutable links no Qt at all" >&2; exit 1; }
  if grep -q "libQt6$prohibida" <<<"$enlazadas"; then
    echo "FALLO: $ejecutable links Qt $prohibida" >&2
    exit 1
  fi
  echo "$(basename "$ejecutable"): $(tr '\n' ' ' <<<"$enlazadas" | grep -o 'libQt6[A-Za-z]*' | tr '\n' ' ')"
done
