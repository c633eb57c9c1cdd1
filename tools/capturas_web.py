#!/usr/bin/python3
"""Screenshots of the web version in headless Chromium, for the README:

    capturas_web.py [SITIO] [CARPETA]

SITIO defaults to build-web/sitio (bash tools/web.sh builds it), CARPETA to
docs. Writes web-movil.png (a 360 × 740 phone's screen, the answers of a
hunter half-way through, twice: at the questions and, one tap later, at the
list), web-ficha.png (that phone, a species' view: the key's first species
mistaken for a deadly one, or else for a harmful one, or else its first) and
web-escritorio.png
(a desktop window, with two species compared side by side).
"""
import os
import subprocess
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import navegador_web as web  # noqa: E402

# Two answers a hunter sees at once: a brown cap and a brown stem.
RESPUESTAS = {'c1': 'Marrón, pardo u ocre', 'c2': 'Pardo, ocre, blanco o marrón con tonos blancos'}


def responder(navegador):
    for id_, texto in RESPUESTAS.items():
        pregunta = navegador.find_element(By.ID, id_)
        if pregunta.tag_name == 'select':
            Select(pregunta).select_by_visible_text(texto)
        else:
            # A tile with the answer's picture: its label is the answer's words.
            navegador.execute_script(
                "[...arguments[0].querySelectorAll('label')].find((l) => l.textContent === arguments[1]).click()",
                pregunta, texto)
    navegador.execute_script("document.getElementById('sugerir').click()")


def esperar_imagenes(navegador):
    """Every picture in view decoded and every animation (the count's flash) over."""
    navegador.execute_async_script("""
        const hecho = arguments[arguments.length - 1];
        // A lazy picture out of view is never fetched: only those in view.
        const enVista = (i) => i.getBoundingClientRect().top < innerHeight;
        Promise.all([...document.images].filter(enVista).map((i) => i.decode().catch(() => {}))
                    .concat(document.getAnimations().map((a) => a.finished.catch(() => {}))))
               .then(() => hecho());""")


def pagina_entera(navegador, ruta, ancho):
    alto = navegador.execute_script('return document.documentElement.scrollHeight')
    navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': ancho, 'height': alto, 'deviceScaleFactor': 1, 'mobile': ancho < 600})
    esperar_imagenes(navegador)
    navegador.save_screenshot(ruta)


def pantalla_de_telefono(navegador, ruta):
    navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': 360, 'height': 740, 'deviceScaleFactor': 1, 'mobile': True})
    esperar_imagenes(navegador)
    navegador.save_screenshot(ruta)


def main():
    sitio = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(web.RAIZ, 'build-web', 'sitio'))
    carpeta = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(web.RAIZ, 'docs'))
    os.makedirs(carpeta, exist_ok=True)

    with web.sesion(sitio, ancho=360, alto=740, movil=True) as (servidor, navegador), \
            tempfile.TemporaryDirectory() as temporal:
        navegador.get(servidor.url)
        web.esperar_pagina(navegador)
        responder(navegador)
        navegador.execute_script('document.activeElement.blur(); scrollTo(0, 0)')
        preguntas, lista = os.path.join(temporal, 'preguntas.png'), os.path.join(temporal, 'lista.png')
        pantalla_de_telefono(navegador, preguntas)
        navegador.find_element(By.ID, 'ir').click()
        web.WebDriverWait(navegador, 10).until(lambda n: n.execute_script(
            "return document.getElementById('ir').textContent === 'Ver las preguntas'"))
        pantalla_de_telefono(navegador, lista)
        # The two screens side by side, a gap of the page's ground between them.
        subprocess.run(['convert', preguntas, '-size', '24x740', 'xc:#e1dbd1', lista, '+append',
                        os.path.join(carpeta, 'web-movil.png')], check=True)
        navegador.find_element(By.ID, 'reiniciar').click()
        web.WebDriverWait(navegador, 10).until(lambda n: n.execute_script("return location.hash === ''"))
        navegador.execute_script("""const entradas = [...document.querySelectorAll('#lista > li')];
            const peligro = (li, texto) => li.querySelector('.peligro') && li.querySelector('.peligro').textContent.includes(texto);
            (entradas.find((li) => peligro(li, 'mortal')) || entradas.find((li) => peligro(li, ''))
             || entradas[0]).querySelector('.ver-foto').click()""")
        web.WebDriverWait(navegador, 10).until(lambda n: n.execute_script(
            "return document.getElementById('foto').open && (document.getElementById('ficha').childElementCount > 0"
            " || document.getElementById('foto-sin').hidden === false || document.getElementById('foto-imagen').complete)"))
        navegador.execute_async_script('setTimeout(arguments[0], 300)')
        pantalla_de_telefono(navegador, os.path.join(carpeta, 'web-ficha.png'))

    with web.sesion(sitio, ancho=1280, alto=900) as (servidor, navegador):
        navegador.get(servidor.url)
        web.esperar_pagina(navegador)
        responder(navegador)
        for casilla in navegador.find_elements(By.CSS_SELECTOR, '#lista input[type=checkbox]')[:2]:
            casilla.click()
        navegador.find_element(By.ID, 'ver-diferencias').click()
        navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 1280, 'height': 900, 'deviceScaleFactor': 1, 'mobile': False})
        pagina_entera(navegador, os.path.join(carpeta, 'web-escritorio.png'), 1280)
    print('Capturas guardadas en', os.path.join(carpeta, 'web-movil.png') + ',',
          os.path.join(carpeta, 'web-ficha.png'), 'y', os.path.join(carpeta, 'web-escritorio.png'))


if __name__ == '__main__':
    main()
