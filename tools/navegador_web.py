"""Debian's Chromium, headless, and the site's own server, for the page's
tests, its screenshots and its benchmark.

Everything started here gets an environment of its own: a private home,
temporary and runtime folder, a fresh browser profile, no display and no
session bus, and a free port on the loopback interface; nothing reaches the
network.
"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'


def entorno_privado(carpeta):
    """The environment for what a test starts: nothing of the caller's session."""
    for sub in ('home', 'tmp', 'runtime'):
        os.makedirs(os.path.join(carpeta, sub), mode=0o700, exist_ok=True)
    entorno = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS',
                            'XDG_RUNTIME_DIR', 'XDG_CONFIG_HOME', 'XDG_CACHE_HOME',
                            'XDG_DATA_HOME', 'http_proxy', 'https_proxy', 'HTTP_PROXY',
                            'HTTPS_PROXY', 'all_proxy', 'ALL_PROXY')}
    entorno.update(HOME=os.path.join(carpeta, 'home'),
                   TMPDIR=os.path.join(carpeta, 'tmp'),
                   XDG_RUNTIME_DIR=os.path.join(carpeta, 'runtime'),
                   LANG='C.UTF-8', no_proxy='*')
    return entorno


class Servidor:
    """tools/servir_web.py on a free loopback port, stopped on demand."""

    def __init__(self, sitio, entorno):
        self.proceso = subprocess.Popen(
            [sys.executable, os.path.join(RAIZ, 'tools', 'servir_web.py'), sitio, '0'],
            stdout=subprocess.PIPE, env=entorno, text=True)
        self.url = self.proceso.stdout.readline().strip()
        if not self.url.startswith('http://127.0.0.1:'):
            self.parar()
            raise RuntimeError('el servidor no ha arrancado')

    def parar(self):
        if self.proceso.poll() is None:
            self.proceso.terminate()
            self.proceso.wait(timeout=10)


def abrir_chromium(carpeta, entorno, ancho=1280, alto=900, movil=False):
    opciones = webdriver.ChromeOptions()
    opciones.binary_location = CHROMIUM
    for opcion in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
                   '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync',
                   '--disable-dev-shm-usage', '--lang=es', '--hide-scrollbars',
                   f'--window-size={ancho},{alto}',
                   '--user-data-dir=' + os.path.join(carpeta, 'perfil')):
        opciones.add_argument(opcion)
    if movil:
        opciones.add_experimental_option('mobileEmulation', {
            'deviceMetrics': {'width': ancho, 'height': alto, 'pixelRatio': 2, 'touch': True}})
    servicio = Service(CHROMEDRIVER, env=entorno,
                       log_path=os.path.join(carpeta, 'chromedriver.log'))
    return webdriver.Chrome(service=servicio, options=opciones)


@contextlib.contextmanager
def sesion(sitio, **opciones):
    """A server for the site and a browser, both gone at the end."""
    # Short, under /tmp whatever TMPDIR says: Chromium keeps a socket in its
    # temporary folder, and a socket's path may not pass 107 bytes.
    carpeta = tempfile.mkdtemp(prefix='tarnelo-web-', dir='/tmp')
    entorno = entorno_privado(carpeta)
    servidor = Servidor(sitio, entorno)
    navegador = None
    try:
        navegador = abrir_chromium(carpeta, entorno, **opciones)
        yield servidor, navegador
    finally:
        if navegador is not None:
            navegador.quit()
        servidor.parar()
        shutil.rmtree(carpeta, ignore_errors=True)


def esperar_pagina(navegador, segundos=30):
    """Until the key is loaded and its first list shown, or a load error."""
    try:
        WebDriverWait(navegador, segundos).until(lambda n: n.execute_script(
            "const e = document.getElementById('estado');"
            "return document.body.dataset.listo === 'si' || (e !== null && !e.hidden)"))
    except TimeoutException:
        raise AssertionError('la página no ha terminado de cargarse: «%s»' % navegador.execute_script(
            'return document.title + ": " + document.body.innerText.slice(0, 300)')) from None
    error = navegador.execute_script(
        "const e = document.getElementById('estado'); return e.hidden ? null : e.textContent")
    if error:
        raise AssertionError(error)
