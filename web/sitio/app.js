// The page over the key's engine. Every rule of the data (answers and their
// codes, the matching, the count wording, the question measure) lives in the
// engine; this file only shows what it answers.
'use strict';

const TAMANO_BLOQUE = 200;        // entries added to the list at a time
const MAXIMO_COMPARADAS = 5;
const MINIMO_COMPARADAS = 2;

const $ = (id) => document.getElementById(id);

const estado = {
  motor: null,
  clave: null,
  tabla: [],         // [{titulo, respuestas}], from the engine
  selects: [],
  cuenta: 0,         // entries of the current list
  mostradas: 0,      // how many of them are in the page
  comparadas: new Map(), // species number -> name, in the order chosen
  sugerir: false,    // whether the next question has been asked for
};

// The engine says where a species' photograph lies; each part of that path
// is escaped for the URL.
function rutaFoto(nombre) {
  return estado.motor.rutaFoto(nombre).split('/').map(encodeURIComponent).join('/');
}

function respuestasElegidas() {
  return estado.selects.map((s) => s.selectedIndex);
}

function mostrarError(texto) {
  const p = $('estado');
  p.textContent = texto;
  p.hidden = false;
}

// --- Questions -------------------------------------------------------------

function crearPreguntas() {
  const contenedor = $('lista-preguntas');
  estado.tabla.forEach((caracteristica, i) => {
    const div = document.createElement('div');
    div.className = 'pregunta';
    const label = document.createElement('label');
    label.htmlFor = 'c' + (i + 1);
    label.textContent = caracteristica.titulo;
    const select = document.createElement('select');
    select.id = 'c' + (i + 1);
    select.name = select.id;
    caracteristica.respuestas.forEach((texto) => select.add(new Option(texto)));
    select.addEventListener('change', actualizar);
    div.append(label, select);
    contenedor.append(div);
    estado.selects.push(select);
  });
  $('preguntas').addEventListener('reset', () => setTimeout(actualizar));
}

function responder(caracteristica, indice) {
  estado.selects[caracteristica].selectedIndex = indice;
  actualizar();
}

// --- Strict list -------------------------------------------------------------

function especieEnLista(entrada) {
  const li = $('plantilla-especie').content.firstElementChild.cloneNode(true);
  li.querySelector('.nombre').textContent = entrada.nombre;
  const boton = li.querySelector('.ver-foto');
  boton.addEventListener('click', () => abrirFoto(entrada.nombre));
  const img = li.querySelector('img');
  img.addEventListener('error', () => {
    img.hidden = true;
    li.querySelector('.miniatura .sin-foto').hidden = false;
  });
  img.src = rutaFoto(entrada.nombre);
  const casilla = li.querySelector('input');
  casilla.checked = estado.comparadas.has(entrada.especie);
  casilla.setAttribute('aria-label', 'Comparar ' + entrada.nombre);
  casilla.addEventListener('change', () => marcarComparada(entrada, casilla));
  return li;
}

function mostrarMas() {
  const hasta = Math.min(estado.cuenta, estado.mostradas + TAMANO_BLOQUE);
  const fragmento = document.createDocumentFragment();
  for (const entrada of estado.clave.entradas(estado.mostradas, hasta))
    fragmento.append(especieEnLista(entrada));
  $('lista').append(fragmento);
  estado.mostradas = hasta;
  $('mas').hidden = estado.mostradas >= estado.cuenta;
}

function mostrarLista() {
  const lista = $('lista');
  lista.replaceChildren();
  estado.cuenta = estado.clave.determinar(respuestasElegidas());
  estado.mostradas = 0;
  if (estado.cuenta === 0) {
    // The list itself says that nothing agrees, and the summary stays empty.
    const li = document.createElement('li');
    li.className = 'sin-resultados';
    li.textContent = estado.motor.entradaSinResultados();
    lista.append(li);
    $('resumen').textContent = '';
    $('aviso').textContent = li.textContent;
    $('mas').hidden = true;
    return;
  }
  $('resumen').textContent = estado.motor.resumen(estado.cuenta);
  $('aviso').textContent = '';
  mostrarMas();
}

// --- Casi ------------------------------------------------------------------------

// Grouped by the answer that leaves them out, each group with a button that
// undoes that answer.
function mostrarCasi() {
  const div = $('lista-casi');
  div.replaceChildren();
  const porRespuesta = new Map();
  for (const especie of estado.clave.casi(respuestasElegidas())) {
    for (const c of especie.caracteristicas) {
      if (!porRespuesta.has(c))
        porRespuesta.set(c, []);
      porRespuesta.get(c).push(especie.nombre);
    }
  }
  if (porRespuesta.size === 0) {
    const p = document.createElement('p');
    p.textContent = 'Ninguna.';
    div.append(p);
    return;
  }
  for (const c of [...porRespuesta.keys()].sort((a, b) => a - b)) {
    const grupo = document.createElement('div');
    grupo.className = 'grupo-casi';
    const titulo = estado.tabla[c].titulo.trim();
    const respuesta = estado.selects[c].selectedOptions[0].text;
    const h3 = document.createElement('h3');
    h3.textContent = titulo + ': ' + respuesta;
    const ul = document.createElement('ul');
    for (const nombre of porRespuesta.get(c)) {
      const li = document.createElement('li');
      const boton = document.createElement('button');
      boton.type = 'button';
      boton.className = 'nombre-casi';
      boton.textContent = nombre;
      boton.addEventListener('click', () => abrirFoto(nombre));
      li.append(boton);
      ul.append(li);
    }
    const deshacer = document.createElement('button');
    deshacer.type = 'button';
    deshacer.className = 'boton secundario';
    deshacer.textContent = 'Quitar esa respuesta';
    deshacer.setAttribute('aria-label', 'Quitar la respuesta «' + respuesta + '» de «' + titulo + '»');
    deshacer.addEventListener('click', () => responder(c, 0));
    grupo.append(h3, ul, deshacer);
    div.append(grupo);
  }
}

// --- Next question -------------------------------------------------------------

// Asked for once, then kept up to date: on a key of many thousands of species
// the measure takes a while and much memory, so it is not worked out unasked.
function pedirSugerencia() {
  estado.sugerir = true;
  $('sugerir').setAttribute('aria-expanded', 'true');
  $('pregunta-sugerida').hidden = false;
  mostrarSugerencia();
}

function mostrarSugerencia() {
  if (!estado.sugerir)
    return;
  const div = $('pregunta-sugerida');
  div.replaceChildren();
  const sugerencia = estado.clave.siguientePregunta(respuestasElegidas());
  const p = document.createElement('p');
  if (!sugerencia) {
    p.textContent = estado.cuenta <= 1
      ? 'No hace falta preguntar más.'
      : 'Ninguna pregunta sin responder separa ya estas especies.';
    div.append(p);
    return;
  }
  const c = sugerencia.caracteristica;
  p.append('Pregunta: ');
  const titulo = document.createElement('strong');
  titulo.textContent = estado.tabla[c].titulo.trim();
  p.append(titulo);
  div.append(p);
  const ul = document.createElement('ul');
  ul.className = 'respuestas-sugeridas';
  for (const r of sugerencia.respuestas) {
    const li = document.createElement('li');
    const boton = document.createElement('button');
    boton.type = 'button';
    boton.className = 'boton secundario';
    boton.textContent = estado.tabla[c].respuestas[r.respuesta];
    boton.addEventListener('click', () => responder(c, r.respuesta));
    const cuantas = document.createElement('span');
    cuantas.className = 'cuantas';
    cuantas.textContent = r.especies === 1 ? 'deja 1 especie' : 'deja ' + r.especies + ' especies';
    li.append(boton, cuantas);
    ul.append(li);
  }
  div.append(ul);
}

// --- Differences ---------------------------------------------------------------

function marcarComparada(entrada, casilla) {
  if (casilla.checked) {
    if (estado.comparadas.size >= MAXIMO_COMPARADAS) {
      casilla.checked = false;
      $('ayuda-comparar').textContent = 'Como mucho ' + MAXIMO_COMPARADAS + ' especies a la vez.';
      return;
    }
    estado.comparadas.set(entrada.especie, entrada.nombre);
  } else {
    estado.comparadas.delete(entrada.especie);
  }
  actualizarComparar();
}

function actualizarComparar() {
  const n = estado.comparadas.size;
  $('ver-diferencias').disabled = n < MINIMO_COMPARADAS;
  $('ver-diferencias').textContent = n > 0 ? 'Ver diferencias (' + n + ')' : 'Ver diferencias';
  $('ayuda-comparar').textContent = n === 0
    ? 'Marca de 2 a 5 especies de la lista con «Comparar».'
    : 'Marcadas: ' + [...estado.comparadas.values()].join(', ') + '.';
}

function celdaEspecie(nombre) {
  const th = document.createElement('th');
  th.scope = 'col';
  const boton = document.createElement('button');
  boton.type = 'button';
  boton.className = 'ver-foto';
  const img = document.createElement('img');
  img.alt = '';
  img.src = rutaFoto(nombre);
  const sin = document.createElement('span');
  sin.className = 'sin-foto';
  sin.textContent = 'sin foto';
  sin.hidden = true;
  img.addEventListener('error', () => { img.hidden = true; sin.hidden = false; });
  const texto = document.createElement('span');
  texto.className = 'nombre';
  texto.textContent = nombre;
  boton.append(img, sin, texto);
  boton.addEventListener('click', () => abrirFoto(nombre));
  th.append(boton);
  return th;
}

function mostrarDiferencias() {
  const especies = [...estado.comparadas.keys()];
  const nombres = [...estado.comparadas.values()];
  const filas = estado.clave.diferencias(especies);
  const div = $('diferencias');
  div.replaceChildren();
  const tabla = document.createElement('table');
  const caption = document.createElement('caption');
  caption.textContent = filas.length === 0
    ? 'No se diferencian en ninguna característica.'
    : 'Se diferencian en ' + (filas.length === 1 ? '1 característica' : filas.length + ' características');
  tabla.append(caption);
  const cabecera = tabla.createTHead().insertRow();
  cabecera.append(document.createElement('td'));
  nombres.forEach((nombre) => cabecera.append(celdaEspecie(nombre)));
  const cuerpo = tabla.createTBody();
  for (const fila of filas) {
    const tr = cuerpo.insertRow();
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = estado.tabla[fila.caracteristica].titulo.trim();
    tr.append(th);
    for (const textos of fila.respuestas) {
      const td = tr.insertCell();
      td.textContent = textos.join(' / ');
    }
  }
  div.append(tabla);
  div.hidden = false;
  div.focus();
}

// --- Photograph ----------------------------------------------------------------

function abrirFoto(nombre) {
  const dialogo = $('foto');
  $('foto-nombre').textContent = nombre;
  const img = $('foto-imagen');
  img.hidden = false;
  $('foto-sin').hidden = true;
  img.alt = 'Foto de ' + nombre;
  img.onerror = () => { img.hidden = true; $('foto-sin').hidden = false; };
  img.src = rutaFoto(nombre);
  dialogo.showModal();
}

// --- Start ---------------------------------------------------------------------------

function actualizar() {
  mostrarLista();
  mostrarSugerencia();
  mostrarCasi();
}

async function cargarClave() {
  const respuesta = await fetch('codigos.dat');
  if (!respuesta.ok)
    throw new Error('No se puede leer codigos.dat (' + respuesta.status + ').');
  return new Uint8Array(await respuesta.arrayBuffer());
}

// The engine reads the code file from its own memory: one copy of the bytes
// there, freed as soon as the key holds its records.
function claveDe(motor, bytes) {
  const datos = motor._malloc(Math.max(bytes.length, 1));
  try {
    motor.HEAPU8.set(bytes, datos);
    return new motor.Clave(datos, bytes.length);
  } finally {
    motor._free(datos);
  }
}

async function iniciar() {
  try {
    const [motor, bytes] = await Promise.all([crearMotor(), cargarClave()]);
    performance.mark('tarnelo-datos');
    estado.motor = motor;
    estado.tabla = motor.tabla();
    crearPreguntas();
    estado.clave = claveDe(motor, bytes);
    performance.mark('tarnelo-clave');
    mostrarLista();
    performance.mark('tarnelo-lista');
    // The rest after the list is painted.
    setTimeout(() => {
      mostrarCasi();
      document.body.dataset.listo = 'si';
    });
    $('boton-mas').addEventListener('click', mostrarMas);
    // Scrolling down to the end of a long list brings the next entries.
    new IntersectionObserver((vistas) => {
      if (vistas.some((v) => v.isIntersecting) && estado.mostradas < estado.cuenta)
        mostrarMas();
    }).observe($('mas'));
    $('ver-diferencias').addEventListener('click', mostrarDiferencias);
    $('sugerir').addEventListener('click', pedirSugerencia);
  } catch (e) {
    mostrarError('No se ha podido cargar la clave: ' + e.message);
  }
}

// The service worker keeps the site for the next visits. Registered once the
// key is shown, so that its own download of every file does not slow the first.
iniciar().finally(() => {
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch(() => {});
});
