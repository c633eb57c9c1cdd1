#!/usr/bin/python3
"""Lighthouse over the built web version, as a phone sees it.

    lighthouse.py [SITIO] [--npm DIR] [--json FICHERO]

SITIO defaults to build-web/sitio (bash tools/web.sh builds it). Serves it on
127.0.0.1 with tools/servir_web.py and runs Lighthouse (the npm package
pinned in tools/lighthouse/, installed with `npm ci` into DIR, by default
build-web/lighthouse) with Debian's Chromium, headless, for a phone with
Lighthouse's default mobile throttling. Prints every category's score and the
page's metrics; FICHERO keeps Lighthouse's whole report.
"""
import argparse
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador_web as web  # noqa: E402

PAQUETE = os.path.join(web.RAIZ, 'tools', 'lighthouse')
CATEGORIAS = ('performance', 'accessibility', 'best-practices', 'seo')
METRICAS = (
    ('first-contentful-paint', 'first contentful paint', 'ms'),
    ('largest-contentful-paint', 'largest contentful paint', 'ms'),
    ('speed-index', 'speed index', 'ms'),
    ('total-blocking-time', 'total blocking time', 'ms'),
    ('interactive', 'time to interactive', 'ms'),
    ('cumulative-layout-shift', 'cumulative layout shift', ''),
)


def paquetes_debian():
    """npm (and Node and Chromium with it) from Debian when it is not there.
    Debian's Node is 18, which Lighthouse 12 runs on."""
    if shutil.which('npm') and os.path.exists(web.CHROMIUM):
        return
    subprocess.run(['bash', os.path.join(web.RAIZ, 'tools', 'dependencias.sh'), 'lighthouse'],
                   check=True)


def instalar(carpeta, entorno):
    """The pinned Lighthouse in carpeta/node_modules, installed again only
    when the lock file changed."""
    os.makedirs(carpeta, exist_ok=True)
    lock = os.path.join(carpeta, 'package-lock.json')
    instalado = os.path.join(carpeta, 'node_modules', 'lighthouse', 'cli', 'index.js')
    if os.path.exists(instalado) and os.path.exists(lock) and filecmp.cmp(
            lock, os.path.join(PAQUETE, 'package-lock.json'), shallow=False):
        return instalado
    for f in ('package.json', 'package-lock.json'):
        shutil.copy(os.path.join(PAQUETE, f), carpeta)
    # Its own cache, and nothing run at install time: only the registry's files.
    subprocess.run(['npm', 'ci', '--no-audit', '--no-fund', '--ignore-scripts',
                    '--cache', os.path.join(carpeta, 'cache-npm')],
                   cwd=carpeta, env=entorno, check=True, stdout=subprocess.DEVNULL)
    return instalado


def medir(sitio, carpeta_npm, informe=None):
    """Lighthouse's report of the site, as a dict."""
    carpeta = tempfile.mkdtemp(prefix='tarnelo-lh-', dir='/tmp')
    entorno = web.entorno_privado(carpeta)
    entorno['CHROME_PATH'] = web.CHROMIUM
    try:
        paquetes_debian()
        cli = instalar(carpeta_npm, entorno)
        servidor = web.Servidor(sitio, entorno)
        try:
            salida = informe or os.path.join(carpeta, 'informe.json')
            subprocess.run(
                ['node', cli, servidor.url, '--quiet', '--output=json', '--output-path=' + salida,
                 '--only-categories=' + ','.join(CATEGORIAS),
                 '--chrome-flags=--headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage '
                 '--no-first-run --disable-background-networking --disable-component-update '
                 '--disable-sync --lang=es'],
                env=entorno, check=True)
            with open(salida, encoding='utf-8') as f:
                return json.load(f)
        finally:
            servidor.parar()
    finally:
        shutil.rmtree(carpeta, ignore_errors=True)


def puntuaciones(lhr):
    return {c: round(lhr['categories'][c]['score'] * 100) for c in CATEGORIAS}


def metrica(lhr, nombre):
    return lhr['audits'][nombre]['numericValue']


def fallos(lhr, categoria):
    """The audits of a category that did not pass, with Lighthouse's title."""
    return [f"{ref['id']}: {lhr['audits'][ref['id']]['title']}"
            for ref in lhr['categories'][categoria]['auditRefs']
            if ref['weight'] > 0 and (lhr['audits'][ref['id']]['score'] or 0) < 1]


def imprimir(lhr):
    for categoria, puntos in puntuaciones(lhr).items():
        print(f'{categoria:>16}: {puntos:3d}')
        for fallo in fallos(lhr, categoria) if puntos < 100 else []:
            print(f'{"":>18}- {fallo}')
    for nombre, texto, unidad in METRICAS:
        valor = metrica(lhr, nombre)
        print(f'{texto:>26}: {valor:8.0f} ms' if unidad else f'{texto:>26}: {valor:8.3f}')


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumentos.add_argument('sitio', nargs='?', default=os.path.join(web.RAIZ, 'build-web', 'sitio'))
    argumentos.add_argument('--npm', default=os.path.join(web.RAIZ, 'build-web', 'lighthouse'))
    argumentos.add_argument('--json')
    a = argumentos.parse_args()
    if not os.path.exists(os.path.join(a.sitio, 'index.html')):
        sys.exit(f'No encuentro {a.sitio}/index.html: constrúyelo antes con bash tools/web.sh')
    imprimir(medir(os.path.abspath(a.sitio), os.path.abspath(a.npm), a.json and os.path.abspath(a.json)))


if __name__ == '__main__':
    main()
