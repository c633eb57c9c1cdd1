#!/usr/bin/env bash
# The layers hold: each executable given links Qt, but not Qt Widgets. The
# checker and the photograph fuzzer load photographs through QtGui alone, as
# the picture window does, and must not drag the toolkit layer in with them.
#
#   sin_widgets.sh EXECUTABLE...
set -euo pipefail
for ejecutable in "$@"; do
  enlazadas=$(readelf -d "$ejecutable" | awk '/NEEDED/ { print $NF }')
  grep -q 'libQt6Core' <<<"$enlazadas" || { echo "FALLO: $ejecutable links no Qt at all" >&2; exit 1; }
  if grep -q 'libQt6Widgets' <<<"$enlazadas"; then
    echo "FALLO: $ejecutable links Qt Widgets" >&2
    exit 1
  fi
  echo "$(basename "$ejecutable"): $(tr '\n' ' ' <<<"$enlazadas" | grep -o 'libQt6[A-Za-z]*' | tr '\n' ' ')"
done
