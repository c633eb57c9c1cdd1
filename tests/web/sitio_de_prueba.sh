#!/usr/bin/env bash
# Builds the web version for its tests into DIR/sitio, from the sample key
# plus one species that has no photograph, and with the answers' pictures one
# broken (6-1.jpg, cut short) and one file whose name is no answer's (3-3.jpg);
# the sample key's sheets, a few of them replaced by the tests' own (a species
# mistaken for a deadly one, and for itself and for a name of no species,
# with markup in its text; a sheet in Windows-1252; one past the engine's
# limit) and one species without a sheet:
#   sitio_de_prueba.sh DIR PROGRAMA GENERAR_WEB
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$1" programa="$2" generar_web="$3"

# Nothing of the caller's session: emscripten and its tools write only here.
mkdir -p "$dir/entorno/home" "$dir/entorno/tmp" "$dir/entorno/runtime"
chmod 700 "$dir/entorno/runtime"
export HOME="$dir/entorno/home" TMPDIR="$dir/entorno/tmp" XDG_RUNTIME_DIR="$dir/entorno/runtime"

rm -rf "$dir/programa"
mkdir -p "$dir/programa"
cp -r "$programa/imgs" "$programa/respuestas" "$dir/programa/"
head -c 600 "$programa/respuestas/6-1.jpg" > "$dir/programa/respuestas/6-1.jpg"
cp "$programa/respuestas/3-2.jpg" "$dir/programa/respuestas/3-3.jpg"
{ cat "$programa/codigos.dat"; printf '000000 Tarnelo sine imagine\r\n'; } > "$dir/programa/codigos.dat"

fichas="$dir/programa/fichas"
mkdir -p "$fichas"
[ -d "$programa/fichas" ] && cp -r "$programa/fichas/." "$fichas/"
rm -f "$fichas/Tarnelo lacteolus.txt"
cat > "$fichas/Tarnelo brunneolimbatus.txt" <<'FIN'
Comestibilidad: comestible
Se confunde con: Tarnelo silvanicus; Tarnelo inexistens; Tarnelo brunneolimbatus

Sombrero pardo con el borde más claro.
Pie firme.

Texto con <b>marcas</b> <img src=x onerror="window.inyectado=1"> <script>window.inyectado=2</script> &amp; nada más.
FIN
cat > "$fichas/Tarnelo silvanicus.txt" <<'FIN'
Comestibilidad: mortal
Se confunde con: Tarnelo brunneolimbatus

Crece bajo hayas.
FIN
printf 'Comestibilidad: no comestible\n\nDe Ca\xc3\xb1adilla.\n' > "$fichas/Tarnelo cañadillensis.txt"
printf 'Comestibilidad: t\xf3xica\n\nEn robledales h\xfamedos.\n' > "$fichas/Tarnelo sine imagine.txt"
{ printf 'Comestibilidad: desconocida\n\n'; for i in $(seq 2000); do printf 'Línea %04d de una ficha enorme.\n' "$i"; done; } \
  > "$fichas/Tarnelo albofumatus.txt"
bash "$raiz/tools/web.sh" --salida "$dir" --generar-web "$generar_web" "$dir/programa"
