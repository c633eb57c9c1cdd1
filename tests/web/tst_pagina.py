#!/usr/bin/python3
"""The web version's page, driven in Debian's headless Chromium.

    tst_pagina.py SITIO VOLCAR_DETERMINACIONES

SITIO is a site built by tools/web.sh whose key has a species without a
photograph ("Tarnelo sine imagine"). The desktop's list and summary for each
answer set come from VOLCAR_DETERMINACIONES over the site's own codigos.dat.
The tests run in order in one browser: the last stops the server and reloads
the page from what the service worker kept.
"""
import json
import os
import subprocess
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import navegador_web as web  # noqa: E402

SITIO = None
ESCRITORIO = {}  # six answer indices -> (list, summary), as the desktop shows them
SIN_FOTO = 'Tarnelo sine imagine'
SIN_RESULTADOS = '!No existe ningún Tarnelo con esas características! '
NUM_RESPUESTAS = [8, 8, 4, 3, 4, 3]


def cargar_escritorio(volcador):
    salida = subprocess.run([volcador, os.path.join(SITIO, 'codigos.dat')], check=True,
                            capture_output=True, text=True, encoding='utf-8').stdout
    for linea in salida.splitlines():
        indices, lista, resumen = json.loads(linea)
        ESCRITORIO[tuple(indices)] = (lista, resumen)


class Pagina(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.contexto = web.sesion(SITIO)
        cls.servidor, cls.navegador = cls.contexto.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.contexto.__exit__(None, None, None)

    # --- helpers -----------------------------------------------------------

    def abrir(self):
        self.navegador.get(self.servidor.url)
        web.esperar_pagina(self.navegador)

    def js(self, codigo, *args):
        return self.navegador.execute_script(codigo, *args)

    def responder(self, indices):
        for i, indice in enumerate(indices):
            select = Select(self.navegador.find_element(By.ID, f'c{i + 1}'))
            if select.first_selected_option.get_attribute('index') != str(indice):
                select.select_by_index(indice)

    def elegidas(self):
        return tuple(self.js("return [...document.querySelectorAll('#lista-preguntas select')]"
                             ".map((s) => s.selectedIndex)"))

    def lista(self):
        return self.js("""return [...document.querySelectorAll('#lista > li')].map((li) =>
            li.classList.contains('sin-resultados') ? li.textContent
                                                     : li.querySelector('.nombre').textContent)""")

    def resumen(self):
        return self.js("return document.getElementById('resumen').textContent")

    def comprobar_lista(self, indices):
        lista, resumen = ESCRITORIO[tuple(indices)]
        self.assertEqual(self.resumen(), resumen, indices)
        self.assertEqual(self.lista(), lista, indices)

    def grupos_casi(self):
        return self.js("""return Object.fromEntries([...document.querySelectorAll('.grupo-casi')].map(
            (g) => [g.querySelector('h3').textContent,
                    [...g.querySelectorAll('.nombre-casi')].map((b) => b.textContent)]))""")

    def esperar(self, condicion, segundos=10):
        WebDriverWait(self.navegador, segundos).until(lambda n: self.js('return ' + condicion))

    # --- tests ---------------------------------------------------------------

    def test_1_preguntas_con_sus_etiquetas(self):
        self.abrir()
        preguntas = self.js("""return [...document.querySelectorAll('#lista-preguntas select')].map((s) =>
            [s.labels[0].textContent, [...s.options].map((o) => o.text)])""")
        self.assertEqual([len(respuestas) for _, respuestas in preguntas], NUM_RESPUESTAS)
        self.assertEqual({respuestas[0] for _, respuestas in preguntas}, {'¿?'})
        self.assertEqual(preguntas[0][0], 'Color de la cutícula en los ejemplares adultos')
        self.assertEqual(preguntas[3][0], 'Color de los poros en los ejemplares adultos ')
        self.assertEqual(preguntas[4][1][1:], ['Sí, intensamente', 'Sí, ligeramente', 'Nada'])
        self.assertEqual(self.js("return document.getElementById('resumen').getAttribute('aria-live')"),
                         'polite')
        # The keyboard goes through the questions in order.
        primera = self.navegador.find_element(By.ID, 'c1')
        self.js('arguments[0].focus()', primera)
        primera.send_keys(Keys.TAB)
        self.assertEqual(self.js('return document.activeElement.id'), 'c2')

    def test_2_lista_y_cuenta_como_el_escritorio(self):
        self.abrir()
        self.comprobar_lista((0, 0, 0, 0, 0, 0))
        # One answer, several, a single species, none at all: each change
        # updates the list without any button.
        for indices in [(2, 0, 0, 0, 0, 0), (2, 1, 0, 0, 0, 0), (2, 1, 2, 0, 0, 0),
                        (2, 1, 2, 0, 3, 0), (7, 7, 3, 2, 3, 2), (0, 0, 0, 0, 0, 0)]:
            self.responder(indices)
            self.comprobar_lista(indices)
        self.assertEqual(ESCRITORIO[(7, 7, 3, 2, 3, 2)], ([SIN_RESULTADOS], ''))
        singular = next(k for k, (lista, _) in ESCRITORIO.items()
                        if len(lista) == 1 and lista[0] != SIN_RESULTADOS)
        self.responder(singular)
        self.comprobar_lista(singular)
        self.assertIn('sóla especie', self.resumen())

    def test_3_casi_y_deshacer(self):
        self.abrir()
        indices = (2, 1, 0, 0, 2, 0)
        self.responder(indices)
        listadas = set(ESCRITORIO[indices][0])
        esperados = {}
        for i, indice in enumerate(indices):
            if indice == 0:
                continue
            sin_ella = indices[:i] + (0,) + indices[i + 1:]
            fuera = set(ESCRITORIO[sin_ella][0]) - listadas
            if fuera:
                titulo = self.js('return arguments[0].labels[0].textContent.trim()',
                                 self.navegador.find_element(By.ID, f'c{i + 1}'))
                respuesta = Select(self.navegador.find_element(By.ID, f'c{i + 1}')).first_selected_option.text
                esperados[f'{titulo}: {respuesta}'] = fuera
        grupos = self.grupos_casi()
        self.assertEqual({k: set(v) for k, v in grupos.items()}, esperados)
        # Undoing the stem's colour from there lists the species it left out.
        grupo = next(g for g in self.navegador.find_elements(By.CSS_SELECTOR, '.grupo-casi')
                     if g.find_element(By.TAG_NAME, 'h3').text.startswith('Color del pie'))
        fuera = {b.text for b in grupo.find_elements(By.CSS_SELECTOR, '.nombre-casi')}
        grupo.find_element(By.CSS_SELECTOR, '.boton').click()
        self.assertEqual(self.elegidas(), (2, 0, 0, 0, 2, 0))
        self.comprobar_lista((2, 0, 0, 0, 2, 0))
        self.assertTrue(fuera <= set(self.lista()))

    def test_4_que_preguntar_ahora(self):
        self.abrir()
        self.assertFalse(self.navegador.find_element(By.ID, 'pregunta-sugerida').is_displayed())
        self.navegador.find_element(By.ID, 'sugerir').click()
        sugerida = self.js("return document.querySelector('#pregunta-sugerida strong').textContent")
        # Of the six, the stem's colour tells most about the species of the sample key.
        self.assertEqual(sugerida, 'Color del pie')
        respuestas = self.js("""return [...document.querySelectorAll('.respuestas-sugeridas li')].map((li) =>
            [li.querySelector('button').textContent, li.querySelector('.cuantas').textContent])""")
        self.assertEqual([r for r, _ in respuestas], [o.text for o in Select(
            self.navegador.find_element(By.ID, 'c2')).options][1:])
        # Each answer leaves as many entries as the list then holds.
        for j, (_, cuantas) in enumerate(respuestas):
            lista = ESCRITORIO[(0, j + 1, 0, 0, 0, 0)][0]
            self.assertEqual(cuantas, 'deja 1 especie' if len(lista) == 1
                             else f'deja {len(lista)} especies')
        self.navegador.find_elements(By.CSS_SELECTOR, '.respuestas-sugeridas button')[2].click()
        self.assertEqual(self.elegidas(), (0, 3, 0, 0, 0, 0))
        self.comprobar_lista((0, 3, 0, 0, 0, 0))
        # Once asked for, it follows the answers.
        self.assertNotEqual(self.js("return document.querySelector('#pregunta-sugerida strong').textContent"),
                            'Color del pie')

    def test_5_diferencias(self):
        self.abrir()
        self.responder((2, 0, 0, 0, 0, 0))
        boton = self.navegador.find_element(By.ID, 'ver-diferencias')
        casillas = {li.find_element(By.CLASS_NAME, 'nombre').text: li.find_element(By.TAG_NAME, 'input')
                    for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')}
        casillas['Tarnelo brunneolimbatus'].click()
        self.assertFalse(boton.is_enabled())
        casillas['Tarnelo silvanicus'].click()
        self.assertTrue(boton.is_enabled())
        boton.click()
        cabecera = self.js("""return [...document.querySelectorAll('#diferencias thead th')].map((th) =>
            [th.querySelector('.nombre').textContent, th.querySelector('img').complete
             && th.querySelector('img').naturalWidth > 0])""")
        self.assertEqual(cabecera, [['Tarnelo brunneolimbatus', True], ['Tarnelo silvanicus', True]])
        filas = self.js("""return [...document.querySelectorAll('#diferencias tbody tr')].map((tr) =>
            [...tr.cells].map((c) => c.textContent))""")
        self.assertEqual(filas, [
            ['Color del pie', 'Pardo, ocre, blanco o marrón con tonos blancos',
             'Pardo, ocre, blanco o marrón con tonos blancos / Amarillo y marrón'],
            ['Al corte, ¿la carne cambia de color?', 'Sí, ligeramente / Nada', 'Nada'],
        ])
        # Five at most.
        otras = [c for n, c in casillas.items() if n not in ('Tarnelo brunneolimbatus', 'Tarnelo silvanicus')]
        for casilla in otras[:4]:
            casilla.click()
        self.assertEqual(sum(c.is_selected() for c in casillas.values()), 5)
        self.assertIn('Ver diferencias (5)', boton.text)

    def test_6_foto(self):
        self.abrir()
        primera = self.navegador.find_element(By.CSS_SELECTOR, '#lista .ver-foto')
        nombre = primera.find_element(By.CLASS_NAME, 'nombre').text
        primera.click()
        self.esperar("document.getElementById('foto').open")
        self.esperar("document.getElementById('foto-imagen').complete"
                     " && document.getElementById('foto-imagen').naturalWidth > 0")
        self.assertEqual(self.js("return document.getElementById('foto-nombre').textContent"), nombre)
        self.navegador.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.esperar("!document.getElementById('foto').open")
        # A species without a photograph says so, in the list and in the full view.
        entrada = next(li for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')
                       if li.find_element(By.CLASS_NAME, 'nombre').text == SIN_FOTO)
        self.navegador.execute_script('arguments[0].scrollIntoView()', entrada)
        WebDriverWait(self.navegador, 10).until(
            lambda n: entrada.find_element(By.CSS_SELECTOR, '.miniatura .sin-foto').is_displayed())
        entrada.find_element(By.CLASS_NAME, 'ver-foto').click()
        self.esperar("!document.getElementById('foto-sin').hidden")
        self.assertEqual(self.navegador.find_element(By.ID, 'foto-sin').text, 'sin foto')
        self.navegador.find_element(By.ID, 'foto-cerrar').click()
        self.esperar("!document.getElementById('foto').open")

    def test_7_telefono_de_360_pixeles(self):
        self.abrir()
        self.navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True})
        try:
            self.responder((2, 1, 0, 0, 0, 0))
            self.assertLessEqual(self.js('return document.documentElement.scrollWidth'), 360)
            pequenos = self.js("""return [...document.querySelectorAll('select, button, .marcar')]
                .filter((e) => e.offsetParent !== null)
                .map((e) => [e.id || e.className || e.textContent, e.getBoundingClientRect().height])
                .filter(([, alto]) => alto < 40)""")
            self.assertEqual(pequenos, [])
        finally:
            self.navegador.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_9_sin_red_desde_el_service_worker(self):
        self.abrir()
        # Everything listed is kept once the worker controls the page.
        self.esperar('navigator.serviceWorker.controller !== null', 30)
        self.navegador.set_script_timeout(30)
        guardados = self.navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            navigator.serviceWorker.ready
              .then(() => caches.keys())
              .then((nombres) => caches.open(nombres.find((n) => n.startsWith('tarnelo-'))))
              .then((cache) => cache.keys())
              .then((claves) => hecho(claves.map((c) => decodeURIComponent(new URL(c.url).pathname))));""")
        self.assertIn('/codigos.dat', guardados)
        self.assertIn(f'/imgs/{os.listdir(os.path.join(SITIO, "imgs"))[0]}', guardados)

        self.servidor.parar()
        sin_red = self.navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            fetch('/no-esta-' + Date.now()).then(() => hecho(false), () => hecho(true));""")
        self.assertTrue(sin_red, 'el servidor sigue contestando')
        self.navegador.refresh()
        web.esperar_pagina(self.navegador)
        self.comprobar_lista((0, 0, 0, 0, 0, 0))
        self.responder((2, 1, 0, 0, 0, 0))
        self.comprobar_lista((2, 1, 0, 0, 0, 0))
        self.navegador.find_element(By.CSS_SELECTOR, '#lista .ver-foto').click()
        self.esperar("document.getElementById('foto-imagen').complete"
                     " && document.getElementById('foto-imagen').naturalWidth > 0")


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    SITIO = os.path.abspath(sys.argv[1])
    cargar_escritorio(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
