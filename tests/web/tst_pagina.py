#!/usr/bin/python3
"""The web version's page, driven in Debian's headless Chromium.

    tst_pagina.py SITIO VOLCAR_DETERMINACIONES

SITIO is a site built by tools/web.sh whose key has a species without a
photograph ("Tarnelo sine imagine") and the answers' pictures but one
(6-1.jpg, broken), so that its questions are tiles; one test reads it as a
site without pictures, whose questions are drop-downs. The desktop's list and summary for each
answer set come from VOLCAR_DETERMINACIONES over the site's own codigos.dat.
The tests run in order in one browser: the last stops the server and reloads
the page from what the service worker kept. The key as read, which the page
keeps for later visits (its snapshot), is tried apart, in a copy of the site
whose code file changes.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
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
AVISO = ('Ninguna clave basta para saber si una seta se puede comer: enséñasela a una sociedad '
         'micológica o a un farmacéutico que conozca las setas.')
NUM_RESPUESTAS = [8, 8, 4, 3, 4, 3]
# The chosen index of each question, a drop-down or a group of radio buttons.
ELEGIDAS = """return [...document.querySelectorAll('#lista-preguntas .pregunta')].map((p) =>
    p.tagName === 'FIELDSET' ? Number(p.querySelector('input:checked').value)
                             : p.querySelector('select').selectedIndex)"""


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
        """As a person does: a tile tapped, or an entry of a drop-down chosen."""
        for i, indice in enumerate(indices):
            pregunta = self.navegador.find_element(By.ID, f'c{i + 1}')
            if pregunta.tag_name == 'select':
                select = Select(pregunta)
                if select.first_selected_option.get_attribute('index') != str(indice):
                    select.select_by_index(indice)
            elif not self.navegador.find_element(By.ID, f'c{i + 1}-{indice}').is_selected():
                self.tocar(pregunta.find_elements(By.CSS_SELECTOR, '.respuesta')[indice])

    def elegidas(self):
        return tuple(self.js(ELEGIDAS))

    def preguntas(self):
        """Each question's caption and its answers, as read out."""
        return self.js("""return [...document.querySelectorAll('#lista-preguntas .pregunta')].map((p) =>
            p.tagName === 'FIELDSET'
                ? [p.querySelector('legend').textContent, [...p.querySelectorAll('label')].map((l) => l.textContent)]
                : [p.querySelector('label').textContent, [...p.querySelector('select').options].map((o) => o.text)])""")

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
        preguntas = self.preguntas()
        self.assertEqual([len(respuestas) for _, respuestas in preguntas], NUM_RESPUESTAS)
        self.assertEqual({respuestas[0] for _, respuestas in preguntas}, {'¿?'})
        self.assertEqual(preguntas[0][0], 'Color de la cutícula en los ejemplares adultos')
        self.assertEqual(preguntas[3][0], 'Color de los poros en los ejemplares adultos ')
        self.assertEqual(preguntas[4][1][1:], ['Sí, intensamente', 'Sí, ligeramente', 'Nada'])
        self.assertEqual(self.js("return document.getElementById('resumen').getAttribute('aria-live')"),
                         'polite')
        # Each question a group of radio buttons, each read out as its words;
        # the keyboard goes through the questions in order, and the arrows
        # choose within one.
        self.assertEqual(self.js("""return [...document.querySelectorAll('#lista-preguntas input')]
            .filter((r) => r.type !== 'radio' || r.labels[0].textContent !== r.closest('fieldset')
                .querySelectorAll('label')[Number(r.value)].textContent).length"""), 0)
        primera = self.navegador.find_element(By.ID, 'c1-0')
        self.js('arguments[0].focus()', primera)
        primera.send_keys(Keys.TAB)
        self.assertEqual(self.js('return document.activeElement.id'), 'c2-0')
        self.navegador.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.navegador.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.js('return document.activeElement.id'), 'c2-2')
        self.assertEqual(self.elegidas(), (0, 2, 0, 0, 0, 0))
        self.comprobar_lista((0, 2, 0, 0, 0, 0))
        self.navegador.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
        self.comprobar_lista((0, 1, 0, 0, 0, 0))
        self.navegador.find_element(By.ID, 'reiniciar').click()
        self.esperar('document.getElementById("c2-0").checked')

    def test_1b_carga_lenta(self):
        """The key held back on its way: the page's frame, the questions and
        "Cargando la clave…" meanwhile, answers taken, and nothing moving in
        view when the list arrives."""
        guion = self.navegador.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            const fetchReal = window.fetch;
            let soltar;
            const retenida = new Promise((listo) => { soltar = listo; });
            window.soltarClave = soltar;
            window.fetch = (url, ...resto) => String(url).includes('codigos.dat')
                ? retenida.then(() => fetchReal(url, ...resto)) : fetchReal(url, ...resto);
            // Once the service worker keeps the site, the page reads its cache.
            const cacheReal = caches.match.bind(caches);
            caches.match = (url, ...resto) => String(url).includes('codigos.dat')
                ? retenida.then(() => cacheReal(url, ...resto)) : cacheReal(url, ...resto);
            window.desplazamientos = 0;
            new PerformanceObserver((l) => l.getEntries().forEach((e) => { window.desplazamientos += e.value; }))
                .observe({type: 'layout-shift', buffered: true});"""})['identifier']
        self.ancho(412, 823)
        try:
            self.navegador.get(self.servidor.url)
            self.esperar("document.querySelectorAll('#lista-preguntas .pregunta').length === 6")
            cargando = self.js("""return [document.getElementById('cargando').checkVisibility(),
                document.getElementById('cargando').textContent,
                document.getElementById('cuenta-barra').textContent,
                document.querySelectorAll('#lista li').length]""")
            self.assertEqual(cargando, [True, 'Cargando la clave…', 'Cargando la clave…', 0])
            self.responder((2, 0, 0, 0, 0, 0))
            posiciones = "return ['reiniciar', 'sugerir', 'barra'].map((id) => document.getElementById(id).getBoundingClientRect().top)"
            antes = self.js(posiciones)
            self.js('soltarClave()')
            web.esperar_pagina(self.navegador)
            self.assertFalse(self.navegador.find_element(By.ID, 'cargando').is_displayed())
            self.comprobar_lista((2, 0, 0, 0, 0, 0))
            self.assertEqual(self.js(posiciones), antes)
            # Lighthouse's bound is 0.1; with the room kept for the questions
            # next to nothing moves (0.0097 when it was 46 pixels short).
            self.assertLess(self.js('return window.desplazamientos'), 0.002)
        finally:
            self.navegador.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': guion})
            self.navegador.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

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
                titulo, respuestas = self.preguntas()[i]
                titulo, respuesta = titulo.strip(), respuestas[indice]
                esperados[f'{titulo}: {respuesta}'] = fuera
        grupos = self.grupos_casi()
        self.assertEqual({k: set(v) for k, v in grupos.items()}, esperados)
        # Each group shows the picture of the answer it names.
        self.assertEqual(self.js("""return [...document.querySelectorAll('.grupo-casi h3')].map((h) =>
            h.querySelector('img').getAttribute('src'))"""),
                         [f'respuestas/{i + 1}-{indice - 1}.jpg' for i, indice in enumerate(indices)
                          if f'{self.preguntas()[i][0].strip()}: {self.preguntas()[i][1][indice]}' in esperados])
        # Undoing the stem's colour from there lists the species it left out.
        grupo = next(g for g in self.navegador.find_elements(By.CSS_SELECTOR, '.grupo-casi')
                     if g.find_element(By.TAG_NAME, 'h3').text.startswith('Color del pie'))
        fuera = {b.text for b in grupo.find_elements(By.CSS_SELECTOR, '.nombre-casi')}
        grupo.find_element(By.CSS_SELECTOR, '.boton').click()
        self.assertEqual(self.elegidas(), (2, 0, 0, 0, 2, 0))
        self.comprobar_lista((2, 0, 0, 0, 2, 0))
        self.assertTrue(fuera <= set(self.lista()))

    def sugerencia(self):
        """The next question as the page shows it: (characteristic index or None,
        [(answer, count line)], the dead ends' line, the whole text)."""
        return self.js("""const div = document.getElementById('pregunta-sugerida');
            const titulo = div.querySelector('strong');
            const c = titulo ? [...document.querySelectorAll('#lista-preguntas .pregunta')]
                .findIndex((p) => p.querySelector('legend, label').textContent.trim() === titulo.textContent) : null;
            const vacias = div.querySelector('.sin-salida');
            return [c, [...div.querySelectorAll('.respuestas-sugeridas li')].map((li) =>
                        [li.querySelector('button').textContent, li.querySelector('.cuantas').textContent]),
                    vacias && vacias.textContent, div.textContent]""")

    def test_4_que_preguntar_ahora(self):
        self.abrir()
        self.assertFalse(self.navegador.find_element(By.ID, 'pregunta-sugerida').is_displayed())
        self.navegador.find_element(By.ID, 'sugerir').click()
        # Of the six, the stem's colour tells most about the species of the sample key.
        self.assertEqual(self.sugerencia()[0], 1)
        sin_resultado = (7, 7, 3, 2, 3, 2)
        unica = next(k for k, (lista, _) in ESCRITORIO.items()
                     if len(lista) == 1 and lista[0] != SIN_RESULTADOS)
        for indices in [(0, 0, 0, 0, 0, 0), (2, 0, 0, 0, 0, 0), (2, 1, 0, 0, 2, 0), sin_resultado, unica]:
            self.responder(indices)
            c, respuestas, vacias, texto = self.sugerencia()
            if c is None:
                # Nothing to ask: it says why, and points to «Casi» when nothing agrees.
                self.assertIn(indices, (sin_resultado, unica))
                if indices == sin_resultado:
                    self.assertIn('Casi', texto)
                    self.assertEqual(self.js("return document.querySelector('#pregunta-sugerida a')"
                                             ".getAttribute('href')"), '#casi')
                else:
                    self.assertIn('no hace falta preguntar más', texto)
                continue
            self.assertEqual(indices[c], 0, indices)
            # Each answer offered with the count line the list then shows;
            # those that leave nothing named apart, not offered.
            opciones = self.preguntas()[c][1]
            # Each offered answer with its picture.
            self.assertEqual(self.js("""return [...document.querySelectorAll('.respuestas-sugeridas button')]
                .map((b) => b.querySelector('img').getAttribute('src').replace(/-\\d+\\.jpg$/, ''))"""),
                             [f'respuestas/{c + 1}'] * len(respuestas))
            ofrecidas, muertas = [], []
            for j in range(1, len(opciones)):
                lista, resumen = ESCRITORIO[indices[:c] + (j,) + indices[c + 1:]]
                if lista == [SIN_RESULTADOS]:
                    muertas.append(f'«{opciones[j]}»')
                else:
                    ofrecidas.append([opciones[j], resumen])
            self.assertEqual(respuestas, ofrecidas, indices)
            self.assertEqual(vacias, f'No dejan ninguna especie: {", ".join(muertas)}.' if muertas else None)

        # Chosen with the keyboard: the answer is given and the keyboard stays
        # with the next question instead of going back to the top.
        self.responder((0, 0, 0, 0, 0, 0))
        boton = self.navegador.find_elements(By.CSS_SELECTOR, '.respuestas-sugeridas button')[2]
        self.js('arguments[0].focus()', boton)
        self.navegador.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.elegidas(), (0, 3, 0, 0, 0, 0))
        self.comprobar_lista((0, 3, 0, 0, 0, 0))
        self.assertEqual(self.js('return document.activeElement.id'), 'pregunta-sugerida')
        self.assertNotEqual(self.sugerencia()[0], 1)

    def marcadas(self):
        return self.js("return [...document.querySelectorAll('#marcadas button')].map((b) => b.getAttribute('aria-label'))")

    def casillas(self):
        return {li.find_element(By.CLASS_NAME, 'nombre').text: li.find_element(By.TAG_NAME, 'input')
                for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')}

    def test_5_diferencias(self):
        self.abrir()
        self.responder((2, 0, 0, 0, 0, 0))
        boton = self.navegador.find_element(By.ID, 'ver-diferencias')
        casillas = self.casillas()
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
        self.assertEqual(len(self.js("return document.querySelectorAll('#diferencias thead th')")), 5)

        # Answers that take marked species off the list leave them marked
        # where they can be unmarked, and the table follows the marks.
        self.responder((2, 3, 0, 0, 0, 0))
        fuera = set(self.marcadas()) - {'Desmarcar ' + n for n in self.lista()}
        self.assertTrue(fuera)
        self.assertEqual(len(self.marcadas()), 5)
        for quitar in sorted(fuera)[:2]:
            self.navegador.find_element(By.CSS_SELECTOR, f'#marcadas button[aria-label="{quitar}"]').click()
        self.assertEqual(len(self.marcadas()), 3)
        self.assertIn('Ver diferencias (3)', boton.text)
        self.assertEqual(len(self.js("return document.querySelectorAll('#diferencias thead th')")), 3)
        # Starting again clears every mark and closes the table.
        self.navegador.find_element(By.ID, 'reiniciar').click()
        self.esperar("document.querySelectorAll('#marcadas li').length === 0")
        self.assertEqual(self.elegidas(), (0, 0, 0, 0, 0, 0))
        self.assertFalse(boton.is_enabled())
        self.assertFalse(self.navegador.find_element(By.ID, 'diferencias').is_displayed())
        self.assertFalse(any(c.is_selected() for c in self.casillas().values()))

    def pedidas(self, texto):
        return self.js("return performance.getEntriesByType('resource').map((r) => decodeURIComponent(r.name))"
                       ".filter((n) => n.includes(arguments[0]))", texto)

    def test_6_foto(self):
        self.abrir()
        direccion = self.navegador.current_url
        primera = self.navegador.find_element(By.CSS_SELECTOR, '#lista .ver-foto')
        nombre = primera.find_element(By.CLASS_NAME, 'nombre').text
        # Thumbnails in the list, the photograph itself only once opened.
        self.assertEqual([n for n in self.pedidas(nombre) if '/imgs/' in n], [])
        primera.click()
        self.esperar("document.getElementById('foto').open")
        self.esperar("document.getElementById('foto-imagen').complete"
                     " && document.getElementById('foto-imagen').naturalWidth > 0")
        self.assertEqual(self.js("return document.getElementById('foto-nombre').textContent"), nombre)
        # Each way to close it: Escape, the browser's back button (which stays
        # on the site), a tap on the dimmed page around it, the button.
        cerrar = [
            lambda: self.navegador.switch_to.active_element.send_keys(Keys.ESCAPE),
            lambda: self.navegador.back(),
            lambda: self.navegador.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': 'mousePressed', 'x': 3, 'y': 3, 'button': 'left', 'clickCount': 1}) and None
            or self.navegador.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': 'mouseReleased', 'x': 3, 'y': 3, 'button': 'left', 'clickCount': 1}),
            lambda: self.navegador.find_element(By.ID, 'foto-cerrar').click(),
        ]
        for forma in cerrar:
            if not self.js("return document.getElementById('foto').open"):
                primera.click()
                self.esperar("document.getElementById('foto').open")
            forma()
            self.esperar("!document.getElementById('foto').open")
            self.assertEqual(self.navegador.current_url, direccion)
        # The page's own step back over the photograph's entry lands a moment
        # after the dialog closes.
        self.esperar('history.state === null')
        # Closed and at once opened again: the page's own step back over the
        # first does not close the second, and back still closes it. Both come
        # from one real tap, as a hunter's would: a history entry that a page
        # adds without the user's activation makes the browser's back button
        # skip the entry before it, which no person tapping ever meets.
        primera.click()
        self.esperar("document.getElementById('foto').open")
        self.js("document.getElementById('foto').addEventListener('close', () => arguments[0].click(),"
                " {once: true})", primera)
        self.navegador.find_element(By.ID, 'foto-cerrar').click()
        self.esperar("document.getElementById('foto').open && history.state !== null && history.state.foto")
        self.navegador.back()
        self.esperar("!document.getElementById('foto').open")
        self.assertEqual(self.navegador.current_url, direccion)

        # A species without a photograph says so, in the list and in the full
        # view, and its photograph is never asked for.
        entrada = next(li for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')
                       if li.find_element(By.CLASS_NAME, 'nombre').text == SIN_FOTO)
        self.navegador.execute_script('arguments[0].scrollIntoView()', entrada)
        self.assertTrue(entrada.find_element(By.CSS_SELECTOR, '.miniatura .sin-foto').is_displayed())
        self.assertEqual(entrada.find_elements(By.TAG_NAME, 'img'), [])
        entrada.find_element(By.CLASS_NAME, 'ver-foto').click()
        self.esperar("document.getElementById('foto').open")
        self.assertEqual(self.navegador.find_element(By.ID, 'foto-sin').text, 'sin foto')
        self.assertFalse(self.navegador.find_element(By.ID, 'foto-imagen').is_displayed())
        # Its sheet is asked for, never a photograph.
        self.assertEqual([n for n in self.pedidas(SIN_FOTO) if '/fichas/' not in n], [])
        self.navegador.find_element(By.ID, 'foto-cerrar').click()
        self.esperar("!document.getElementById('foto').open")

    def tocar(self, elemento):
        """A tap as a thumb gives it: on what is in view, above the phone's bar."""
        self.js("arguments[0].scrollIntoView({block: 'center'})", elemento)
        elemento.click()

    def en_vista(self, id_):
        return self.js("""const r = document.getElementById(arguments[0]).getBoundingClientRect();
            const barra = document.getElementById('barra').getBoundingClientRect();
            return r.top > -1 && r.top < barra.top""", id_)

    def ancho(self, ancho, alto):
        self.navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': ancho, 'height': alto, 'deviceScaleFactor': 2, 'mobile': True})

    def test_7_telefono(self):
        self.abrir()
        self.ancho(360, 740)
        try:
            # The count always in view while answering, and one tap each way
            # between the questions and the list.
            self.assertTrue(self.navegador.find_element(By.ID, 'instrucciones').is_displayed())
            self.assertIn('«¿?» es «no lo sé»', self.navegador.find_element(By.ID, 'instrucciones').text)
            ir = self.navegador.find_element(By.ID, 'ir')
            for indices in [(2, 0, 0, 0, 0, 0), (2, 1, 0, 0, 0, 0), (7, 7, 3, 2, 3, 2)]:
                self.responder(indices)
                self.assertEqual(self.js("return document.getElementById('cuenta-barra').textContent"),
                                 ESCRITORIO[indices][1] or SIN_RESULTADOS)
                self.assertTrue(self.js("""const r = document.getElementById('cuenta-barra').getBoundingClientRect();
                    return r.top >= 0 && r.bottom <= innerHeight"""))
            self.responder((2, 1, 0, 0, 0, 0))
            self.js('scrollTo(0, 0)')
            self.assertFalse(self.en_vista('resultado'))
            self.assertEqual(ir.text, 'Ver la lista')
            ir.click()
            self.esperar("document.getElementById('ir').textContent === 'Ver las preguntas'")
            self.assertTrue(self.en_vista('resultado'))
            ir.click()
            self.esperar("document.getElementById('ir').textContent === 'Ver la lista'")
            self.assertTrue(self.en_vista('preguntas'))

            self.assertLessEqual(self.js('return document.documentElement.scrollWidth'), 360)
            pequenos = self.js("""return [...document.querySelectorAll('select, button, .marcar, .respuesta')]
                .filter((e) => e.offsetParent !== null || getComputedStyle(e).position === 'fixed')
                .map((e) => [e.id || e.className || e.textContent, e.getBoundingClientRect().height])
                .filter(([, alto]) => alto < 40)""")
            self.assertEqual(pequenos, [])

            # Five species compared: the table scrolls in its own box and the
            # page stays as wide as the screen, down to 320 pixels and at 200 %
            # zoom (180 CSS pixels on this phone).
            for casilla in list(self.casillas().values())[:5]:
                self.tocar(casilla)
            self.tocar(self.navegador.find_element(By.ID, 'ver-diferencias'))
            for ancho in (360, 320, 180):
                self.ancho(ancho, 740)
                medidas = self.js("""const caja = document.querySelector('#diferencias .desplazable');
                    const casillas = [...document.querySelectorAll('#lista .marcar')].map((m) => m.getBoundingClientRect().right);
                    return [document.documentElement.scrollWidth, caja.scrollWidth > caja.clientWidth,
                            Math.max(...casillas)]""")
                self.assertLessEqual(medidas[0], ancho, ancho)
                self.assertTrue(medidas[1], ancho)
                self.assertLessEqual(medidas[2], ancho, ancho)
            # The characteristics' names stay at the box's left as it scrolls.
            izquierda = self.js("""const caja = document.querySelector('#diferencias .desplazable');
                const celda = () => caja.querySelector('tbody th').getBoundingClientRect().left;
                const antes = celda(); caja.scrollLeft = 200; return [antes, celda()]""")
            self.assertAlmostEqual(izquierda[0], izquierda[1], delta=1)
        finally:
            self.navegador.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
            self.navegador.find_element(By.ID, 'reiniciar').click()

    def test_8_imagenes_de_las_respuestas(self):
        self.abrir()
        # Every listed picture shown in its answer's tile; the broken one
        # (6-1.jpg) and the name of no answer (3-3.jpg) are not on the site,
        # the tile of the one keeps its words.
        self.esperar("[...document.querySelectorAll('.respuesta img')].every((i) => i.complete)")
        imagenes = self.js("""return [...document.querySelectorAll('.pregunta')].map((p) =>
            [...p.querySelectorAll('.respuesta')].map((r) => {
                const img = r.querySelector('img');
                return img ? img.naturalWidth > 0 && img.getAttribute('src') : null; }))""")
        esperadas = [[None] + [f'respuestas/{c + 1}-{i}.jpg' for i in range(n - 1)]
                     for c, n in enumerate(NUM_RESPUESTAS)]
        esperadas[5][2] = None
        self.assertEqual(imagenes, esperadas)
        self.assertFalse(os.path.exists(os.path.join(SITIO, 'respuestas', '3-3.jpg')))
        self.assertEqual(self.preguntas()[5][1][2], 'Amarillento o amarillo')
        # Large enough to tap, and as wide as a phone's screen down to 320 pixels.
        self.ancho(320, 740)
        try:
            medidas = self.js("""return [document.documentElement.scrollWidth,
                Math.min(...[...document.querySelectorAll('.respuesta')].map((r) => r.getBoundingClientRect().width))]""")
            self.assertLessEqual(medidas[0], 320)
            self.assertGreaterEqual(medidas[1], 48)
        finally:
            self.navegador.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_8b_sin_imagenes_como_antes(self):
        """A key without respuestas/ (its list empty): the drop-downs, and the
        same lists."""
        guion = self.navegador.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            const fetchReal = window.fetch;
            window.fetch = (url, ...resto) => String(url).includes('respuestas.json')
                ? Promise.resolve(new Response('[]')) : fetchReal(url, ...resto);"""})['identifier']
        try:
            self.abrir()
            self.assertEqual(self.js("return document.querySelectorAll('#lista-preguntas select').length"), 6)
            self.assertEqual(self.js("return document.querySelectorAll('#lista-preguntas img').length"), 0)
            self.assertEqual([len(r) for _, r in self.preguntas()], NUM_RESPUESTAS)
            for indices in [(2, 0, 0, 0, 0, 0), (2, 1, 2, 0, 3, 0), (7, 7, 3, 2, 3, 2)]:
                self.responder(indices)
                self.comprobar_lista(indices)
                self.assertEqual(self.elegidas(), indices)
            self.assertEqual(self.js("return document.querySelectorAll('.grupo-casi img').length"), 0)
        finally:
            self.navegador.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': guion})
            self.abrir()

    def test_8c_aviso_junto_a_cada_cuenta(self):
        """Every answer set of the key, in a loop in the page: the count as the
        desktop gives it and, right under it and shown, the line that no key
        is enough to eat a mushroom. In a species' view too."""
        self.abrir()
        self.navegador.set_script_timeout(120)
        vistas = self.js("""
            const resumen = document.getElementById('resumen');
            const aviso = document.getElementById('aviso-seta');
            const tabla = estado.tabla;
            const total = tabla.reduce((t, c) => t * c.respuestas.length, 1);
            const vistas = [];
            for (let n = 0; n < total; ++n) {
                const indices = [];
                for (let c = tabla.length - 1, resto = n; c >= 0; --c) {
                    indices[c] = resto % tabla[c].respuestas.length;
                    resto = Math.floor(resto / tabla[c].respuestas.length);
                }
                indices.forEach((i, c) => estado.preguntas[c].elegir(i));
                mostrarLista();
                const hueco = aviso.getBoundingClientRect().top - resumen.getBoundingClientRect().bottom;
                vistas.push([indices, resumen.textContent,
                             aviso.checkVisibility() && hueco >= 0 && hueco < 20 && aviso.textContent]);
            }
            return vistas;""")
        self.assertEqual(sorted(tuple(i) for i, _, _ in vistas), sorted(ESCRITORIO))
        self.assertEqual([r for _, r, _ in vistas], [ESCRITORIO[tuple(i)][1] for i, _, _ in vistas])
        self.assertEqual({aviso for _, _, aviso in vistas}, {'⚠ ' + AVISO})
        self.abrir()
        self.navegador.find_element(By.CSS_SELECTOR, '#lista .ver-foto').click()
        self.esperar("document.getElementById('foto').open")
        self.assertEqual(self.navegador.find_element(By.ID, 'aviso-ficha').text, '⚠ ' + AVISO)
        self.navegador.find_element(By.ID, 'foto-cerrar').click()

    def direccion(self):
        return self.js('return location.hash')

    def esperar_elegidas(self, indices):
        WebDriverWait(self.navegador, 10).until(lambda n: self.elegidas() == indices)

    def test_8d_respuestas_en_la_direccion(self):
        """The answers follow the address, and an address gives its answers,
        opened or typed over the open page; an address mangled on its way
        gives none, and says so."""
        self.abrir()
        historia = self.js('return history.length')
        self.assertEqual(self.direccion(), '')
        self.responder((2, 0, 1, 0, 0, 0))
        self.assertEqual(self.direccion(), '#respuestas=1%2A0%2A%2A%2A')
        self.responder((7, 7, 3, 2, 3, 2))
        self.assertEqual(self.direccion(), '#respuestas=662121')
        self.navegador.find_element(By.ID, 'reiniciar').click()
        self.esperar("location.hash === ''")
        # Answering adds nothing to the history: back leaves the page.
        self.assertEqual(self.js('return history.length'), historia)
        casos = [
            ('1%2A0%2A%2A%2A', (2, 0, 1, 0, 0, 0)),
            ('662121', (7, 7, 3, 2, 3, 2)),
            ('***1**', (0, 0, 0, 2, 0, 0)),            # unescaped on its way
            ('1x0***', None),
            ('7*****', None),                          # past its question's answers
            ('11', None),
            ('1111111', None),
            ('%E0%A4', None),                          # a broken escape
            ('1' * 5000, None),
            ('<img src=x onerror="window.inyectado=1">', None),
        ]
        for patron, indices in casos:
            esperadas = indices or (0, 0, 0, 0, 0, 0)
            # Opened with that address, and that address typed over the open page.
            self.navegador.get(self.servidor.url + '#respuestas=' + patron)
            web.esperar_pagina(self.navegador)
            self.assertEqual(self.elegidas(), esperadas, patron)
            self.comprobar_lista(esperadas)
            self.assertEqual('no trae respuestas' in self.js("return document.getElementById('compartido').textContent"),
                             indices is None, patron)
            self.responder((0, 3, 0, 0, 0, 0))
            self.js('location.hash = arguments[0]', '#respuestas=' + patron)
            self.esperar_elegidas(esperadas)
            self.comprobar_lista(esperadas)
        self.assertIsNone(self.js('return window.inyectado'))
        # Another fragment typed over the page is no answers.
        self.responder((0, 3, 0, 0, 0, 0))
        self.js("location.hash = '#casi'")
        self.esperar_elegidas((0, 0, 0, 0, 0, 0))

    def test_8e_compartir(self):
        """«Compartir»: the answers in words and the address, to the clipboard
        where the browser has no share sheet, to the share sheet where it has
        one, with a confirmation in view."""
        casos = [
            ((0, 0, 0, 0, 0, 0), 'Sin respuestas: todas en «¿?».'),
            ((2, 0, 1, 0, 0, 0), 'Cutícula: marrón, pardo u ocre; pie reticulado: enteramente.'),
            ((7, 7, 3, 2, 3, 2), 'Cutícula: grís oliváceo o beige verdoso; pie: amarillo, blanco o rosa en '
             'el medio y rojo en la base; pie reticulado: sin retículo; poros: amarillo manchado de rojo, '
             'rojo anaranjado o rojo; cambio de color al corte: nada; carne: amarillento o amarillo.'),
        ]
        self.abrir()
        self.navegador.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.servidor.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.js("Object.defineProperty(navigator, 'share', {value: undefined, configurable: true})")
        compartido = self.navegador.find_element(By.ID, 'compartido')
        for indices, texto in casos:
            self.responder(indices)
            self.js("document.getElementById('compartido').textContent = ''")
            self.navegador.find_element(By.ID, 'compartir').click()
            self.esperar("document.getElementById('compartido').textContent !== ''")
            self.assertTrue(compartido.is_displayed())
            self.assertTrue(compartido.text.startswith('Copiadas tus respuestas y la dirección'), compartido.text)
            copiado = self.navegador.execute_async_script(
                'navigator.clipboard.readText().then(arguments[arguments.length - 1])')
            self.assertEqual(copiado, texto + '\n' + self.navegador.current_url)
        # The address copied opens the same answers.
        self.navegador.get('about:blank')
        self.navegador.get(copiado.split('\n')[1])
        web.esperar_pagina(self.navegador)
        self.assertEqual(self.elegidas(), casos[-1][0])
        # The phone's share sheet, given the same words and address; closed
        # without sending, nothing is said and nothing copied.
        self.js("""window.dados = [];
            Object.defineProperty(navigator, 'share', {configurable: true, value: (datos) => {
                window.dados.push(datos);
                return window.dados.length === 1 ? Promise.resolve()
                                                 : Promise.reject(new DOMException('', 'AbortError')); }});""")
        self.navegador.find_element(By.ID, 'compartir').click()
        self.esperar('window.dados.length === 1')
        self.assertEqual(self.js('return window.dados[0]'),
                         {'title': 'Tarnelo', 'text': casos[-1][1], 'url': self.navegador.current_url})
        self.esperar("document.getElementById('compartido').textContent.startsWith('Enviado')")
        self.js("document.getElementById('compartido').textContent = ''")
        self.navegador.find_element(By.ID, 'compartir').click()
        self.esperar('window.dados.length === 2')
        self.navegador.execute_async_script('setTimeout(arguments[0], 300)')
        self.assertEqual(self.js("return document.getElementById('compartido').textContent"), '')
        # No share sheet and the clipboard refused: the words and the address
        # in view, to be copied by hand.
        self.js("""Object.defineProperty(navigator, 'share', {value: undefined, configurable: true});
            navigator.clipboard.writeText = () => Promise.reject(new DOMException('', 'NotAllowedError'));""")
        self.navegador.find_element(By.ID, 'compartir').click()
        self.esperar("document.getElementById('compartido').textContent !== ''")
        self.assertEqual(self.navegador.find_element(By.ID, 'compartido').text,
                         'No se ha podido copiar. Tus respuestas: ' + casos[-1][1] + ' Dirección: '
                         + self.navegador.current_url)

    def ficha(self):
        """The species' view as shown: name, edibility line, look-alikes
        (text, and whether a link), paragraphs, the sheet's faults."""
        return self.js("""const f = document.getElementById('foto');
            const comestibilidad = document.getElementById('ficha-comestibilidad');
            return [f.open && document.getElementById('foto-nombre').textContent,
                    comestibilidad.hidden ? null : comestibilidad.textContent,
                    [...f.querySelectorAll('.parecidas li')].map((li) => [li.textContent, li.querySelector('a') !== null]),
                    [...f.querySelectorAll('#ficha > p')].map((p) => p.textContent),
                    [...f.querySelectorAll('.hallazgos-ficha li')].map((li) => li.textContent)]""")

    def abrir_especie(self, nombre):
        entrada = next(li for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')
                       if li.find_element(By.CLASS_NAME, 'nombre').text == nombre)
        self.tocar(entrada.find_element(By.CLASS_NAME, 'ver-foto'))
        self.esperar("document.getElementById('foto').open")
        self.esperar("document.getElementById('ficha').childElementCount > 0"
                     " || !document.getElementById('ficha-comestibilidad').hidden", 5)

    def test_8f_fichas(self):
        """Each species' edibility in the list as a word and a symbol, and a
        species mistaken for a harmful one said so; its view with its sheet,
        as text, and its look-alikes as links; bad sheets shown harmlessly."""
        self.abrir()
        lista = self.js("""return Object.fromEntries([...document.querySelectorAll('#lista > li')].map((li) => {
            const texto = (clase) => { const e = li.querySelector(clase); return e && e.textContent; };
            return [li.querySelector('.nombre').textContent, [texto('.comestibilidad'), texto('.peligro')]]; }))""")
        self.assertEqual(lista['Tarnelo brunneolimbatus'], ['✓ Comestible', '☠ Se confunde con una especie mortal'])
        self.assertEqual(lista['Tarnelo silvanicus'], ['☠ Mortal', None])
        self.assertEqual(lista['Tarnelo cañadillensis'], ['⊘ No comestible', None])
        self.assertEqual(lista[SIN_FOTO], ['⚠ Tóxica', None])
        self.assertEqual(lista['Tarnelo lacteolus'], [None, None])
        # Every entry as the site's sheets say (the sample key's own too), the
        # symbols never read out in place of the words.
        with open(os.path.join(SITIO, 'fichas.json'), encoding='utf-8') as f:
            fichas = {ruta[len('fichas/'):-len('.txt')]: ficha for ruta, ficha in json.load(f).items()}
        simbolos = {'mortal': '☠ Mortal', 'tóxica': '⚠ Tóxica', 'no comestible': '⊘ No comestible',
                    'comestible': '✓ Comestible', 'desconocida': '? Desconocida'}
        for nombre, (comestibilidad, peligro) in lista.items():
            ficha = fichas.get(nombre, {'comestibilidad': '', 'parecidas': []})
            self.assertEqual(comestibilidad, simbolos.get(ficha['comestibilidad']), nombre)
            parecidas = {fichas[p]['comestibilidad'] for p in ficha['parecidas'] if p in fichas}
            grave = next((c for c in ('mortal', 'tóxica') if c in parecidas), None)
            self.assertEqual(peligro, grave and simbolos[grave][0] + ' Se confunde con una especie ' + grave, nombre)
        self.assertEqual(self.js("""return [...document.querySelectorAll('#lista .simbolo')]
            .filter((s) => s.getAttribute('aria-hidden') !== 'true').length"""), 0)
        # Read out as words, with pauses.
        boton = next(b for b in self.navegador.find_elements(By.CSS_SELECTOR, '#lista .ver-foto')
                     if b.find_element(By.CLASS_NAME, 'nombre').text == 'Tarnelo brunneolimbatus')
        self.assertEqual(boton.accessible_name,
                         'Tarnelo brunneolimbatus , Comestible , Se confunde con una especie mortal')

        # A sheet with markup, a look-alike of no species and the species itself.
        self.abrir_especie('Tarnelo brunneolimbatus')
        self.assertEqual(self.ficha(), [
            'Tarnelo brunneolimbatus', 'Comestibilidad: ✓ Comestible',
            [['Tarnelo silvanicus (☠ Mortal)', True], ['Tarnelo inexistens', False],
             ['Tarnelo brunneolimbatus', False]],
            ['Sombrero pardo con el borde más claro.\nPie firme.',
             'Texto con <b>marcas</b> <img src=x onerror="window.inyectado=1"> '
             '<script>window.inyectado=2</script> &amp; nada más.'],
            []])
        self.assertEqual(self.js("return document.querySelectorAll('#ficha img, #ficha script, #ficha b').length"), 0)
        self.assertIsNone(self.js('return window.inyectado'))
        # A look-alike's link, from the keyboard: its view, read from its name.
        enlace = self.navegador.find_element(By.CSS_SELECTOR, '.parecidas a')
        self.js('arguments[0].focus()', enlace)
        self.navegador.switch_to.active_element.send_keys(Keys.ENTER)
        self.esperar("document.getElementById('foto-nombre').textContent === 'Tarnelo silvanicus'"
                     " && !document.getElementById('ficha-comestibilidad').hidden")
        self.assertEqual(self.ficha(), ['Tarnelo silvanicus', 'Comestibilidad: ☠ Mortal',
                                        [['Tarnelo brunneolimbatus', True]], ['Crece bajo hayas.'], []])
        self.assertEqual(self.js('return document.activeElement.id'), 'foto-nombre')
        # Back closes the view, as with a photograph.
        self.navegador.back()
        self.esperar("!document.getElementById('foto').open")

        # Not UTF-8: read as Windows-1252, and said so. Past the limit: read so
        # far, and said so. No sheet: none shown, none asked for.
        self.abrir_especie(SIN_FOTO)
        nombre, comestibilidad, parecidas, parrafos, hallazgos = self.ficha()
        self.assertEqual([comestibilidad, parrafos], ['Comestibilidad: ⚠ Tóxica', ['En robledales húmedos.']])
        self.assertEqual(len(hallazgos), 1)
        self.assertIn('UTF-8', hallazgos[0])
        self.navegador.find_element(By.ID, 'foto-cerrar').click()
        self.abrir_especie('Tarnelo albofumatus')
        nombre, comestibilidad, parecidas, parrafos, hallazgos = self.ficha()
        self.assertEqual(comestibilidad, 'Comestibilidad: ? Desconocida')
        self.assertTrue(parrafos[0].startswith('Línea 0001 de una ficha enorme.\nLínea 0002'))
        self.assertLess(len(parrafos[0].encode()), 65536)
        self.assertEqual(len(hallazgos), 1)
        self.navegador.find_element(By.ID, 'foto-cerrar').click()
        self.esperar("!document.getElementById('foto').open")
        entrada = next(li for li in self.navegador.find_elements(By.CSS_SELECTOR, '#lista > li')
                       if li.find_element(By.CLASS_NAME, 'nombre').text == 'Tarnelo lacteolus')
        self.tocar(entrada.find_element(By.CLASS_NAME, 'ver-foto'))
        self.esperar("document.getElementById('foto').open")
        self.assertEqual(self.ficha()[1:], [None, [], [], []])
        self.assertEqual([n for n in self.pedidas('lacteolus') if '/fichas/' in n], [])
        self.navegador.find_element(By.ID, 'foto-cerrar').click()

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
        self.assertIn('/miniaturas/0-56.jpg', guardados)
        self.assertIn('/respuestas/3-1.jpg', guardados)
        self.assertIn('/fichas.json', guardados)
        self.assertIn('/fichas/Tarnelo cañadillensis.txt', guardados)
        # A phone offers to add it to the home screen.
        self.assertEqual(self.navegador.execute_cdp_cmd('Page.getInstallabilityErrors', {}),
                         {'installabilityErrors': []})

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


    def test_9b_direccion_compartida_sin_red(self):
        """After test_9, with the server stopped: a shared address opens with
        its answers from what the service worker kept."""
        self.assertIsNotNone(self.servidor.proceso.poll())
        for indices, patron in [((2, 0, 1, 0, 0, 0), '1*0***'), ((0, 2, 0, 0, 3, 0), '%2A1%2A%2A2%2A')]:
            self.navegador.get('about:blank')
            self.navegador.get(self.servidor.url + '#respuestas=' + patron)
            web.esperar_pagina(self.navegador)
            self.assertEqual(self.elegidas(), indices)
            self.comprobar_lista(indices)
        # A species' sheet, from the worker's cache too.
        self.navegador.find_element(By.ID, 'reiniciar').click()
        self.esperar("location.hash === ''")
        self.abrir_especie('Tarnelo silvanicus')
        self.assertEqual(self.ficha()[1], 'Comestibilidad: ☠ Mortal')


class Instantanea(unittest.TestCase):
    """The key kept as read for the next visits (its snapshot): loaded in
    place of the code file, never standing for another file, never trusted
    when damaged. In a copy of the site, in a browser of its own."""

    @classmethod
    def setUpClass(cls):
        cls.carpeta = tempfile.mkdtemp(prefix='tarnelo-instantanea-')
        cls.sitio = os.path.join(cls.carpeta, 'sitio')
        shutil.copytree(SITIO, cls.sitio)
        cls.contexto = web.sesion(cls.sitio)
        cls.servidor, cls.navegador = cls.contexto.__enter__()
        cls.navegador.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.contexto.__exit__(None, None, None)
        shutil.rmtree(cls.carpeta, ignore_errors=True)

    def visitar(self):
        """The page opened anew: whether its key came from the snapshot, its
        count and its list."""
        self.navegador.get('about:blank')
        self.navegador.get(self.servidor.url)
        web.esperar_pagina(self.navegador)
        return self.navegador.execute_script("""
            return [performance.getEntriesByName('tarnelo-instantanea').length > 0, estado.cuenta,
                    [...document.querySelectorAll('#lista .nombre')].map((n) => n.textContent)]""")

    def guardada(self):
        """The snapshot kept: [what it stands for, a digest of its bytes], or null."""
        return self.navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            caches.open('instantanea-clave').then((c) => c.match('instantanea')).then(async (r) => {
              if (!r)
                return hecho(null);
              const resumen = await crypto.subtle.digest('SHA-256', await r.arrayBuffer());
              hecho([r.headers.get('X-Tarnelo-Clave'), [...new Uint8Array(resumen)].join(',')]);
            }, () => hecho(null));""")

    def esperar_guardada(self, distinta_de=None):
        WebDriverWait(self.navegador, 30).until(
            lambda n: self.guardada() not in (None, distinta_de))
        return self.guardada()

    def test_1_danada_se_lee_el_fichero(self):
        desde_instantanea, cuenta, lista = self.visitar()
        self.assertFalse(desde_instantanea)
        escritorio = ESCRITORIO[(0,) * 6][0]
        self.assertEqual(lista, escritorio)
        buena = self.esperar_guardada()
        self.assertEqual(self.visitar(), [True, cuenta, escritorio])
        for dano in ('byte', 'corta'):
            with self.subTest(dano=dano):
                # The same headers, the bytes changed: a byte in the middle,
                # or the last one gone.
                self.navegador.execute_async_script("""
                    const [dano, hecho] = arguments;
                    caches.open('instantanea-clave').then(async (cache) => {
                      const r = await cache.match('instantanea');
                      const bytes = new Uint8Array(await r.arrayBuffer());
                      if (dano === 'byte')
                        bytes[bytes.length >> 1] ^= 0x10;
                      await cache.put('instantanea', new Response(
                          dano === 'byte' ? bytes : bytes.subarray(0, bytes.length - 1),
                          { headers: r.headers }));
                      hecho();
                    });""", dano)
                danada = self.guardada()
                self.assertNotEqual(danada, buena)
                self.assertEqual(self.visitar(), [False, cuenta, escritorio])
                # Kept anew, good, and loaded on the next visit.
                self.assertEqual(self.esperar_guardada(danada), buena)
                self.assertEqual(self.visitar(), [True, cuenta, escritorio])

    def test_2_clave_cambiada_en_el_servidor(self):
        """A code file changed on the server, and the site rebuilt (a new
        service worker's version): the page shows the new key as soon as it
        is given the new file, never the old key's snapshot for it."""
        self.visitar()
        self.navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(() => hecho());""")
        WebDriverWait(self.navegador, 30).until(lambda n: n.execute_script(
            'return navigator.serviceWorker.controller !== null'))
        antes = self.esperar_guardada()
        cuenta = self.visitar()[1]
        nueva = 'Tarnelo novissimus'
        with open(os.path.join(self.sitio, 'codigos.dat'), 'ab') as codigos:
            codigos.write(f'000000 {nueva}\r\n'.encode())
        sw = os.path.join(self.sitio, 'sw.js')
        with open(sw, encoding='utf-8') as f:
            texto = f.read()
        with open(sw, 'w', encoding='utf-8') as f:
            f.write(texto.replace("const VERSION = '", "const VERSION = 'nueva-", 1))
        # As a browser does now and then, the worker's script is checked for
        # a new version; the old worker may serve a visit or two more, each
        # the old site whole.
        self.navegador.execute_async_script("""
            const hecho = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => hecho());""")
        vistas = []
        for _ in range(20):
            vistas.append(self.visitar())
            if vistas[-1][1] != cuenta:
                break
        self.assertEqual(vistas[-1][:2], [False, cuenta + 1], vistas)
        self.assertIn(nueva, vistas[-1][2])
        for vista in vistas[:-1]:
            self.assertEqual(vista[1], cuenta)
        # Its own snapshot kept, and loaded next.
        self.assertNotEqual(self.esperar_guardada(antes)[0], antes[0])
        self.assertEqual(self.visitar()[:2], [True, cuenta + 1])


class ListaLarga(unittest.TestCase):
    """A key of 450 species, in a copy of the site: the list comes in blocks
    of 200, the first one whole once the page has settled, after any answer
    too, and each further block by "Mostrar más" or by scrolling to the
    list's end."""

    @classmethod
    def setUpClass(cls):
        cls.carpeta = tempfile.mkdtemp(prefix='tarnelo-lista-larga-')
        cls.sitio = os.path.join(cls.carpeta, 'sitio')
        shutil.copytree(SITIO, cls.sitio)
        # Every other species with the first answer's first code.
        cls.especies = [(f'{i % 2}00120', f'Tarnelo numerus {i:03d}') for i in range(450)]
        with open(os.path.join(cls.sitio, 'codigos.dat'), 'wb') as codigos:
            codigos.write(''.join(f'{c} {n}\r\n' for c, n in cls.especies).encode())
        cls.contexto = web.sesion(cls.sitio)
        cls.servidor, cls.navegador = cls.contexto.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.contexto.__exit__(None, None, None)
        shutil.rmtree(cls.carpeta, ignore_errors=True)

    js = Pagina.js
    esperar = Pagina.esperar
    tocar = Pagina.tocar
    responder = Pagina.responder

    def nombres(self):
        return self.js("return [...document.querySelectorAll('#lista .nombre')].map((n) => n.textContent)")

    def test_bloques(self):
        self.navegador.get(self.servidor.url)
        web.esperar_pagina(self.navegador)
        todas = [n for _, n in self.especies]
        self.assertEqual(self.nombres(), todas[:200])
        self.js("document.getElementById('boton-mas').click()")
        self.assertEqual(self.nombres(), todas[:400])
        self.desplazar_al_final()
        self.esperar("document.querySelectorAll('#lista .nombre').length === 450")
        self.assertEqual(self.nombres(), todas)
        self.assertFalse(self.navegador.find_element(By.ID, 'mas').is_displayed())
        # An answer that leaves 225 of them: a block of 200 anew, in the file's order.
        self.js('window.scrollTo(0, 0)')
        self.responder((1, 0, 0, 0, 0, 0))
        self.esperar("document.querySelectorAll('#lista .nombre').length === 200")
        con_cero = [n for c, n in self.especies if c[0] == '0']
        self.assertEqual(self.nombres(), con_cero[:200])
        self.desplazar_al_final()
        self.esperar("document.querySelectorAll('#lista .nombre').length === 225")
        self.assertEqual(self.nombres(), con_cero)

    def desplazar_al_final(self):
        self.js("document.getElementById('mas').scrollIntoView({block: 'end'})")

if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    SITIO = os.path.abspath(sys.argv[1])
    cargar_escritorio(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
