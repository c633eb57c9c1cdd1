#!/usr/bin/python3
"""The web version's load and first list, beside the desktop determination.

    bench/bench_web.py [records...]          default: 10000 1000000

Figures, not a test. Needs a desktop build (build/, for bench_determinacion,
which writes the keys and times the native determination) and the engine
compiled by tools/web.sh (build-web/wasm). For each size it writes a key as a
data author would (runs of adjacent records per species, Windows-1252 names,
CR LF), builds a site of it and opens it in headless Chromium with a fresh
profile: the first visit (from the local server) and a second one (from what
the service worker kept). It prints, from the page's own marks:

  - the whole load to the first list shown, from the start of navigation:
    page and engine fetched and compiled, key read into memory piece by piece
    as it downloads, list determined and its first entries in the page;
  - of which, the key's reading (from the engine being ready to the last
    piece read: on a first visit mostly the download) and the list;
  - the native determination of the same file with every answer at "¿?" (a
    fresh process, best of 3), and the ratio;
  - the key's download alone, in a page of the same site from the same
    server (no service worker, no cache): the part of a first visit that is
    the network's and the server's;
  - the ratio of the key's own span (read key + list, from the engine ready)
    to that determination: the native figure leaves out its process's start
    and its window, as this span leaves out the page's load and the engine's
    compiling; the whole load's ratio counts them all;
  - the engine's memory (WebAssembly, never returned to the system) and the
    JavaScript heap after a collection, beside the file's size;
  - the second visit's steps: when the page's first script runs (before
    it, the browser's own navigation, the same for any page), when the
    engine is ready, the key's snapshot loaded, the key and the list there;
  - last, asking for the next question over the whole key (the first time:
    the browser has not yet optimised that code), the engine's memory after
    it, and that time beside the native determination's.

First, for the sample key's own site (build-web/sitio), Lighthouse's scores
and metrics for a phone (tools/lighthouse.py; the goal for performance is 95
or more) and the page's first-visit and second-visit load times.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import lighthouse  # noqa: E402
import navegador_web as web  # noqa: E402

RAIZ = web.RAIZ
BENCH = os.path.join(RAIZ, 'build', 'bench', 'bench_determinacion')
WASM = os.path.join(RAIZ, 'build-web', 'wasm')


def nativo(fichero):
    mejores = []
    for _ in range(3):
        salida = subprocess.run([BENCH, '--medir', '******', fichero], check=True,
                                capture_output=True, text=True).stdout.split()
        mejores.append((float(salida[0]), int(salida[1]), float(salida[2])))
    return min(mejores)


def marcas(navegador):
    return navegador.execute_script("""
        const m = (n) => (performance.getEntriesByName(n)[0] || {startTime: NaN}).startTime;
        return {inicio: m('tarnelo-inicio'), instantanea: m('tarnelo-instantanea'), datos: m('tarnelo-datos'), clave: m('tarnelo-clave'), lista: m('tarnelo-lista'),
                cuenta: estado.cuenta, registros: estado.clave.numRegistros(),
                bytesClave: estado.clave.bytesEnMemoria(), wasm: estado.motor.HEAPU8.length};""")


def memoria_js(navegador):
    navegador.execute_cdp_cmd('HeapProfiler.collectGarbage', {})
    navegador.execute_cdp_cmd('Performance.enable', {})
    metricas = navegador.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return next(m['value'] for m in metricas if m['name'] == 'JSHeapUsedSize')


def visitas(servidor, navegador):
    """The page's marks on a first visit and on a second one, from what the
    service worker kept."""
    navegador.set_page_load_timeout(120)
    resultado = []
    for _ in ('primera', 'segunda'):
        navegador.get(servidor.url)
        web.esperar_pagina(navegador, 300)
        resultado.append(marcas(navegador))
        if len(resultado) == 1:
            web.WebDriverWait(navegador, 300).until(lambda n: n.execute_script(
                'return navigator.serviceWorker.controller !== null'))
    return resultado


def descarga(sitio):
    """The key's download alone, in the same browser from the same server, to
    an ArrayBuffer and nothing else (best of 3): from a page the service worker
    does not control, as on a first visit, and never from the browser's cache."""
    with web.sesion(sitio) as (servidor, navegador):
        navegador.get(servidor.url + 'manifest.webmanifest')
        return min(navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            const t = performance.now();
            fetch('codigos.dat', {cache: 'no-store'}).then((r) => r.arrayBuffer())
              .then(() => hecho(performance.now() - t), () => hecho(1e9));""") for _ in range(3))


def muestra():
    """The sample key's site as a phone gets it: Lighthouse's scores and
    metrics (default mobile throttling, simulated), and the page's own
    first-visit and second-visit times, unthrottled."""
    sitio = os.path.join(RAIZ, 'build-web', 'sitio')
    print('Sample key (build-web/sitio), Lighthouse for a phone:')
    lighthouse.imprimir(lighthouse.medir(sitio, os.path.join(RAIZ, 'build-web', 'lighthouse')))
    with web.sesion(sitio) as (servidor, navegador):
        primera, segunda = visitas(servidor, navegador)
    print(f"  page's own marks, load to first list: 1st visit {primera['lista']:.1f} ms, "
          f"2nd visit {segunda['lista']:.1f} ms (service worker)\n", flush=True)


def medir(registros, carpeta):
    programa = os.path.join(carpeta, 'programa')
    os.makedirs(programa)
    fichero = os.path.join(programa, 'codigos.dat')
    subprocess.run([BENCH, '--escribir', fichero, str(registros)], check=True)
    mb = os.path.getsize(fichero) / 1e6
    segundos, entradas, pico = nativo(fichero)
    subprocess.run(['bash', os.path.join(RAIZ, 'tools', 'web.sh'), '--salida', carpeta,
                    '--wasm', WASM, programa], check=True, stdout=subprocess.DEVNULL)
    with web.sesion(os.path.join(carpeta, 'sitio')) as (servidor, navegador):
        primera, segunda = visitas(servidor, navegador)
        js = memoria_js(navegador)
        # The next question over every species of the key, asked for once.
        sugerencia = navegador.execute_script("""
            const t = performance.now();
            document.getElementById('sugerir').click();
            return [performance.now() - t, estado.motor.HEAPU8.length];""")
    bajada = descarga(os.path.join(carpeta, 'sitio'))
    assert primera['cuenta'] == entradas, (primera['cuenta'], entradas)
    print(f"{registros:>9} {mb:7.1f} | {segundos * 1e3:8.1f} ms {pico:6.1f} MB | "
          f"{primera['lista']:8.1f} ms {primera['lista'] / (segundos * 1e3):5.1f}x "
          f"({primera['clave'] - primera['datos']:6.1f} + {primera['lista'] - primera['clave']:5.1f} "
          f"{(primera['lista'] - primera['datos']) / (segundos * 1e3):4.1f}x) {bajada:6.1f} ms | "
          f"{segunda['lista']:8.1f} ms {segunda['lista'] / (segundos * 1e3):5.1f}x "
          f"({segunda['clave'] - segunda['datos']:6.1f} + {segunda['lista'] - segunda['clave']:5.1f} "
          f"{(segunda['lista'] - segunda['datos']) / (segundos * 1e3):4.1f}x) | "
          f"{segunda['bytesClave'] / 1e6:6.1f} {segunda['wasm'] / 1e6:6.1f} {js / 1e6:5.1f} "
          f"{(segunda['wasm'] + js) / 1e6 / mb:5.2f}x | "
          f"{sugerencia[0]:7.1f} ms {sugerencia[0] / (segundos * 1e3):5.1f}x {sugerencia[1] / 1e6:6.1f}",
          flush=True)
    print(f"{'':>18}| 2nd visit's steps: page's first script at {segunda['inicio']:.1f} ms (before it, "
          f"the browser's own), engine ready {segunda['datos']:.1f}, snapshot loaded "
          f"{segunda['instantanea']:.1f}, key {segunda['clave']:.1f}, list {segunda['lista']:.1f}", flush=True)


def main():
    tamanos = [int(a) for a in sys.argv[1:]] or [10_000, 1_000_000]
    for requisito in (BENCH, os.path.join(WASM, 'motor.wasm'), os.path.join(RAIZ, 'build-web', 'sitio')):
        if not os.path.exists(requisito):
            sys.exit(f'Falta {requisito}: compila antes (cmake --build build; bash tools/web.sh)')
    muestra()
    print('                  |  native "******"    | browser, 1st visit: load to first list, download alone  '
          '| 2nd visit (service worker)                  | memory MB: key, wasm, JS heap, ÷ file '
          '| next question: time, ratio, wasm MB')
    print('  records      MB |     time    peak    |     time  ratio   (read key + list  ratio)  download  '
          '|     time  ratio   (read key + list  ratio)    |                                       |')
    for n in tamanos:
        carpeta = tempfile.mkdtemp(prefix='tarnelo-bench-web-')
        try:
            medir(n, carpeta)
        finally:
            shutil.rmtree(carpeta, ignore_errors=True)


if __name__ == '__main__':
    main()
