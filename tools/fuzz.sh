#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each of them for a bounded time:
#   tools/fuzz.sh [--sin-asan] [seconds per target, default 60] [libFuzzer options...]
# By default the fuzzers carry AddressSanitizer and UndefinedBehaviorSanitizer
# (build-fuzz/); --sin-asan leaves AddressSanitizer out (build-fuzz-sin-asan/),
# several times faster for long runs.
# A fuzzer runs on its seed corpus in fuzz/corpus/, which it only reads; what
# it learns goes to <build>/corpus/<name>/ and carries over to the next run, and
# an input that crashes, hangs or runs out of memory is saved in
# <build>/hallazgos/<name>/ and fails the script.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
preset=fuzz
if [ "${1:-}" = --sin-asan ]; then
  preset=fuzz-sin-asan
  shift
fi
segundos="${1:-60}"
[ $# -gt 0 ] && shift
bash "$raiz/tools/dependencias.sh" fuzz
cd "$raiz"
cmake --preset "$preset"
cmake --build --preset "$preset" --target fuzzers
build="build-$preset"
# The photograph fuzzer loads through QtGui alone, as the checker does.
bash "$raiz/tests/sin_enlazar.sh" Widgets "$build/fuzz/fuzz_foto"
# The code reader takes a 1 MiB buffer on every run: clearing its shadow with
# memset rather than fresh pages makes AddressSanitizer runs much faster.
export ASAN_OPTIONS="${ASAN_OPTIONS:-clear_shadow_mmap_threshold=67108864}"

# Each fuzzer with its seed corpus and options of its own.
declare -A semillasDe=(
  [codigos]=fuzz/corpus/codigos   # codigos.dat and six answers: fuzz_codigos
  [foto]=fuzz/corpus/fotos        # a species photograph: fuzz_foto
  [fichas]=fuzz/corpus/fichas     # a species sheet: fuzz_fichas
)
# A photograph is refused beyond 128 MB decoded: one allocation of four times
# that is a finding, well before the process limit.
declare -A opcionesDe=([codigos]="" [foto]="-malloc_limit_mb=512" [fichas]="-max_len=70000")

fallidos=()
for nombre in codigos foto fichas; do
  semillas="${semillasDe[$nombre]}"
  aprendido="$build/corpus/$nombre"
  hallazgos="$build/hallazgos/$nombre"
  registro="$build/fuzz-$nombre.log"
  mkdir -p "$aprendido" "$hallazgos"
  echo "fuzz_$nombre: ${segundos} s, registro en $registro"
  if "$build/fuzz/fuzz_$nombre" -max_total_time="$segundos" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$hallazgos/" ${opcionesDe[$nombre]} "$@" \
      "$aprendido" "$semillas" > "$registro" 2>&1; then
    ejecuciones="$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro")"
    porSegundo="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$registro")"
    echo "fuzz_$nombre: ${ejecuciones:-?} ejecuciones (${porSegundo:-?}/s), sin fallos"
  else
    tail -n 60 "$registro"
    echo "fuzz_$nombre: FALLO; la entrada está en $hallazgos/"
    fallidos+=("$nombre")
  fi
done
[ ${#fallidos[@]} -eq 0 ]
