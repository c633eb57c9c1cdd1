// The species' sheets in the page: each one's edibility in the list, and the
// whole sheet in a species' view.
//
// The site's build copies the key's fichas/ and lists in fichas.json what the
// engine read in the labelled lines of each sheet ({path: {comestibilidad,
// parecidas}}, paths as the engine forms them from the name), so that the
// list needs no sheet itself. A species' view reads its whole sheet through
// the engine. A key without sheets, or a species without one, shows none.
// A sheet is text: it reaches the page only as text nodes.
'use strict';

const Fichas = (() => {
  let leidas = new Map();       // path -> {comestibilidad, parecidas}, from fichas.json
  let palabras = new Map();     // edibility word -> {rotulo, simbolo, peligrosa}, the engine's
  let motor = null;
  let esEspecie = () => false;  // whether a name is a species of the key
  let vista = 0;                // the view's sheet being read: only the last one is shown

  async function cargar(elMotor) {
    motor = elMotor;
    // A site without the list (or with a broken one) shows no sheets rather
    // than asking for missing ones.
    try {
      // Gravest first, as the engine lists them.
      palabras = new Map(motor.comestibilidades().map((p, i) => [p.palabra, { ...p, gravedad: i }]));
      const respuesta = await fetch('fichas.json');
      leidas = new Map(Object.entries(respuesta.ok ? await respuesta.json() : {}));
    } catch (e) {
      leidas = new Map();
    }
  }

  function conocer(queEsEspecie) {
    esEspecie = queEsEspecie;
  }

  function deEspecie(nombre) {
    return leidas.size === 0 ? undefined : leidas.get(motor.rutaFicha(nombre));
  }

  // The word and its symbol, never a colour alone; the symbol is not read out.
  function marca(palabra, clase) {
    const p = palabras.get(palabra);
    const span = document.createElement('span');
    span.className = clase;
    span.dataset.comestibilidad = palabra;
    const simbolo = document.createElement('span');
    simbolo.className = 'simbolo';
    simbolo.setAttribute('aria-hidden', 'true');
    simbolo.textContent = p.simbolo;
    span.append(simbolo, ' ' + p.rotulo);
    return span;
  }

  // The gravest harmful edibility among the species' look-alikes, or null.
  function peligroDe(ficha) {
    let grave = null;
    for (const nombre of ficha.parecidas) {
      const otra = deEspecie(nombre);
      const p = otra && palabras.get(otra.comestibilidad);
      if (p && p.peligrosa && (grave === null || p.gravedad < grave.gravedad))
        grave = p;
    }
    return grave;
  }

  // A pause where a screen reader reads the entry out in one breath.
  function pausa() {
    const span = document.createElement('span');
    span.className = 'oculto';
    span.textContent = ', ';
    return span;
  }

  // What a list entry shows under the species' name: its edibility, and
  // whether it is mistaken for a harmful one. Empty without a sheet.
  function enLista(nombre) {
    const ficha = deEspecie(nombre);
    if (!ficha)
      return [];
    const partes = [];
    if (palabras.has(ficha.comestibilidad))
      partes.push(pausa(), marca(ficha.comestibilidad, 'comestibilidad'));
    const peligro = peligroDe(ficha);
    if (peligro) {
      const aviso = document.createElement('span');
      aviso.className = 'peligro';
      const simbolo = document.createElement('span');
      simbolo.className = 'simbolo';
      simbolo.setAttribute('aria-hidden', 'true');
      simbolo.textContent = peligro.simbolo;
      aviso.append(simbolo, ' Se confunde con una especie ' + peligro.palabra);
      partes.push(pausa(), aviso);
    }
    return partes;
  }

  // --- A species' view -------------------------------------------------------

  async function leer(ruta) {
    const respuesta = await fetch(Fotos.url(ruta));
    if (!respuesta.ok)
      throw new Error(String(respuesta.status));
    // The engine reads no more than its limit: a huge sheet costs no more.
    const bytes = new Uint8Array(await respuesta.arrayBuffer());
    return motor.leerFicha(bytes.subarray(0, motor.limiteFicha()));
  }

  // Each look-alike a link to its own view; a name of no species of the key,
  // or the species' own, is shown as written, leading nowhere.
  function parecidas(ficha, nombrePropio, abrir) {
    const titulo = document.createElement('h3');
    titulo.id = 'titulo-parecidas';
    titulo.textContent = 'Se confunde con:';
    const ul = document.createElement('ul');
    ul.className = 'parecidas';
    ul.setAttribute('aria-labelledby', titulo.id);
    for (const { nombre } of ficha.parecidas) {
      const li = document.createElement('li');
      ul.append(li);
      if (nombre === nombrePropio || !esEspecie(nombre)) {
        li.textContent = nombre;
        continue;
      }
      const enlace = document.createElement('a');
      enlace.href = '#';
      enlace.textContent = nombre;
      const otra = deEspecie(nombre);
      const peligro = otra && palabras.get(otra.comestibilidad);
      if (peligro && peligro.peligrosa)
        enlace.append(' (', marca(otra.comestibilidad, 'comestibilidad'), ')');
      enlace.addEventListener('click', (evento) => {
        evento.preventDefault();
        abrir(nombre);
      });
      li.append(enlace);
    }
    return [titulo, ul];
  }

  // Fills the view's sheet for the species; `abrir` opens a look-alike's view.
  // A sheet read after the view has moved on (to another species, or to the
  // same one opened again) is not shown.
  async function mostrar(nombre, abrir) {
    const esta = ++vista;
    const vigente = () => esta === vista;
    const etiqueta = document.getElementById('ficha-comestibilidad');
    const div = document.getElementById('ficha');
    etiqueta.replaceChildren();
    etiqueta.hidden = true;
    div.replaceChildren();
    if (!deEspecie(nombre))
      return;
    const ruta = motor.rutaFicha(nombre);
    let ficha;
    try {
      ficha = await leer(ruta);
    } catch (e) {
      if (vigente())
        div.append(parrafo('No se ha podido leer la ficha.'));
      return;
    }
    if (!vigente())
      return;
    if (palabras.has(ficha.comestibilidad)) {
      etiqueta.append('Comestibilidad: ', marca(ficha.comestibilidad, 'comestibilidad'));
      etiqueta.hidden = false;
    }
    if (ficha.parecidas.length > 0)
      div.append(...parecidas(ficha, nombre, abrir));
    for (const texto of ficha.parrafos)
      div.append(parrafo(texto));
    if (ficha.hallazgos.length > 0) {
      const nota = document.createElement('ul');
      nota.className = 'hallazgos-ficha';
      for (const h of ficha.hallazgos) {
        const li = document.createElement('li');
        li.textContent = 'La ficha, línea ' + h.linea + ': ' + h.mensaje;
        nota.append(li);
      }
      div.append(nota);
    }
  }

  function parrafo(texto) {
    const p = document.createElement('p');
    p.textContent = texto;
    return p;
  }

  return { cargar, conocer, enLista, mostrar };
})();
