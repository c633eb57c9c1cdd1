// The page over the key's engine. Every rule of the data (answers and their
// codes, the matching, the count wording, the question measure, where a
// photograph or an answer's picture lies) lives in the engine; this file only
// shows what it answers.
'use strict';

const TAMANO_BLOQUE = 200;        // entries added to the list at a time
const EN_PANTALLA = 50;           // more entries than any screen shows at once

const $ = (id) => document.getElementById(id);

const estado = {
  motor: null,
  clave: null,
  tabla: [],         // [{titulo, respuestas}], from the engine
  preguntas: [],     // the six questions' controls (respuestas.js)
  cuenta: 0,         // entries of the current list
  mostradas: 0,      // how many of them are in the page
  listas: 0,         // lists shown so far, the last one being the current one
  sugerir: false,    // whether the next question has been asked for
};

function respuestasElegidas() {
  return estado.preguntas.map((p) => p.elegida());
}

function mostrarError(texto) {
  const p = $('estado');
  p.textContent = texto;
  p.hidden = false;
  $('cargando').hidden = true;
  $('cuenta-barra').textContent = 'No se ha podido cargar la clave.';
}

// --- Questions -------------------------------------------------------------

function crearPreguntas() {
  const contenedor = $('lista-preguntas');
  contenedor.replaceChildren();
  estado.preguntas = estado.tabla.map((caracteristica, c) =>
    Respuestas.crearPregunta(caracteristica, c, actualizar));
  contenedor.append(...estado.preguntas.map((p) => p.elemento));
}

// Answers from elsewhere (the page's address) in place of those given.
function restaurar(indices) {
  indices.forEach((indice, c) => estado.preguntas[c].elegir(indice));
  actualizar();
}

function responder(caracteristica, indice) {
  estado.preguntas[caracteristica].elegir(indice);
  actualizar();
}

function empezarDeNuevo() {
  Comparacion.vaciar();
  // After the form has put every answer back.
  setTimeout(actualizar);
}

// --- Strict list -------------------------------------------------------------

function especieEnLista(entrada) {
  const li = $('plantilla-especie').content.firstElementChild.cloneNode(true);
  li.querySelector('.nombre').textContent = entrada.nombre;
  li.querySelector('.texto-especie').append(...Fichas.enLista(entrada.nombre));
  li.querySelector('.ver-foto').addEventListener('click', () => Fotos.abrir(entrada.nombre));
  const img = Fotos.miniatura(entrada.nombre, 56);
  if (img)
    li.querySelector('.miniatura').replaceChildren(img);
  const casilla = li.querySelector('input');
  Comparacion.conectar(entrada, casilla);
  return li;
}

function anadirEntradas(cuantas) {
  const hasta = Math.min(estado.cuenta, estado.mostradas + cuantas);
  const fragmento = document.createDocumentFragment();
  for (const entrada of estado.clave.entradas(estado.mostradas, hasta))
    fragmento.append(especieEnLista(entrada));
  $('lista').append(fragmento);
  estado.mostradas = hasta;
  $('mas').hidden = estado.mostradas >= estado.cuenta;
}

function mostrarMas() {
  anadirEntradas(TAMANO_BLOQUE);
}

function mostrarLista() {
  const numero = ++estado.listas;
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
  } else {
    $('resumen').textContent = estado.motor.resumen(estado.cuenta);
    $('aviso').textContent = '';
    // What a screen shows at once first, and the rest of the first block in
    // the next task: on a key of many thousands of species the list is in
    // view sooner.
    anadirEntradas(EN_PANTALLA);
    setTimeout(() => {
      if (numero === estado.listas && estado.mostradas < estado.cuenta)
        anadirEntradas(TAMANO_BLOQUE - EN_PANTALLA);
    });
  }
  mostrarCuentaEnBarra();
}

// --- The phone's bar: the count in view, and the way to the list and back ---

function mostrarCuentaEnBarra() {
  const barra = $('cuenta-barra');
  barra.textContent = estado.cuenta === 0 ? estado.motor.entradaSinResultados()
                                          : estado.motor.resumen(estado.cuenta);
  // A short flash, so that the change is seen from the corner of an eye.
  barra.classList.remove('cambio');
  void barra.offsetWidth;
  barra.classList.add('cambio');
}

function irA(destino) {
  const seccion = destino === 'lista' ? $('resultado') : $('preguntas');
  seccion.scrollIntoView({ block: 'start' });
  if (destino === 'lista')
    seccion.focus({ preventScroll: true });
  else
    estado.preguntas[0].enfocar();
}

// The bar's button leads to the list while the list is out of view, and back
// to the questions once it is in view.
function seguirLaVista() {
  const boton = $('ir');
  new IntersectionObserver((vistas) => {
    const enVista = vistas[vistas.length - 1].isIntersecting;
    boton.dataset.a = enVista ? 'preguntas' : 'lista';
    boton.textContent = enVista ? 'Ver las preguntas' : 'Ver la lista';
  }, { rootMargin: '0px 0px -40% 0px' }).observe($('resultado'));
  boton.addEventListener('click', () => irA(boton.dataset.a));
  // The room kept for the bar at the end of the page, as tall as the bar is
  // (a long count, or a large text size, make it grow).
  const barra = $('barra');
  new ResizeObserver(() => document.documentElement.style.setProperty(
    '--barra', barra.offsetHeight + 'px')).observe(barra);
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
    const respuesta = estado.preguntas[c].texto();
    const h3 = document.createElement('h3');
    const img = Respuestas.imagen(c, estado.preguntas[c].elegida(), 40);
    if (img)
      h3.append(img);
    h3.append(titulo + ': ' + respuesta);
    const ul = document.createElement('ul');
    for (const nombre of porRespuesta.get(c)) {
      const li = document.createElement('li');
      const boton = document.createElement('button');
      boton.type = 'button';
      boton.className = 'nombre-casi';
      boton.textContent = nombre;
      boton.addEventListener('click', () => Fotos.abrir(nombre));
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

function parrafo(...partes) {
  const p = document.createElement('p');
  p.append(...partes);
  return p;
}

// Why there is no question to ask.
function sinPregunta() {
  if (estado.cuenta === 0) {
    const enlace = document.createElement('a');
    enlace.href = '#casi';
    enlace.textContent = '«Casi»';
    enlace.addEventListener('click', (evento) => {
      evento.preventDefault();
      $('casi').scrollIntoView({ block: 'start' });
      $('casi').focus({ preventScroll: true });
    });
    return parrafo('Ninguna especie tiene todas esas respuestas. Mira en ', enlace,
                   ' las que una sola respuesta deja fuera.');
  }
  return parrafo(estado.cuenta === 1 ? 'Queda una sola especie: no hace falta preguntar más.'
                                     : 'Ninguna pregunta sin responder separa ya estas especies.');
}

// Each answer with the count line the list will show after it; the answers
// that would leave nothing are named apart, not offered.
function mostrarSugerencia() {
  if (!estado.sugerir)
    return;
  const div = $('pregunta-sugerida');
  div.replaceChildren();
  const sugerencia = estado.clave.siguientePregunta(respuestasElegidas());
  if (!sugerencia) {
    div.append(sinPregunta());
    return;
  }
  const c = sugerencia.caracteristica;
  const titulo = document.createElement('strong');
  titulo.textContent = estado.tabla[c].titulo.trim();
  div.append(parrafo('Pregunta: ', titulo));
  const ul = document.createElement('ul');
  ul.className = 'respuestas-sugeridas';
  const vacias = [];
  for (const r of sugerencia.respuestas) {
    const texto = estado.tabla[c].respuestas[r.respuesta];
    if (r.especies === 0) {
      vacias.push('«' + texto + '»');
      continue;
    }
    const li = document.createElement('li');
    const boton = document.createElement('button');
    boton.type = 'button';
    boton.className = 'boton secundario';
    const img = Respuestas.imagen(c, r.respuesta, 40);
    if (img)
      boton.append(img);
    boton.append(texto);
    const cuantas = document.createElement('span');
    cuantas.className = 'cuantas';
    cuantas.id = 'cuantas-' + r.respuesta;
    cuantas.textContent = estado.motor.resumen(r.especies);
    boton.setAttribute('aria-describedby', cuantas.id);
    boton.addEventListener('click', () => {
      responder(c, r.respuesta);
      // The button is gone with the old question: the keyboard stays here.
      div.focus({ preventScroll: true });
    });
    li.append(boton, cuantas);
    ul.append(li);
  }
  div.append(ul);
  if (vacias.length > 0) {
    const p = parrafo('No dejan ninguna especie: ' + vacias.join(', ') + '.');
    p.className = 'sin-salida';
    div.append(p);
  }
}

// --- Start ---------------------------------------------------------------------------

// Answers given while the key is still loading are read once it is there.
function actualizar() {
  Compartir.guardar(respuestasElegidas());
  if (!estado.clave)
    return;
  mostrarLista();
  mostrarSugerencia();
  mostrarCasi();
}

// --- The key as read, kept for the next visit ---------------------------------

// The key's snapshot (see abrirClave, in index.html), labelled with what it
// stands for. Written once the list is shown, while the phone has nothing
// else to do; a storage that refuses it (full, private browsing) only costs
// the next visit a reading.
function guardarInstantanea(clave, identidad) {
  // The pieces are views of the engine's memory: the Blob copies them now.
  const cuerpo = new Blob(clave.instantanea(), { type: 'application/octet-stream' });
  clave.soltarInstantanea();
  const respuesta = new Response(cuerpo, { headers: {
    'X-Tarnelo-Clave': identidad, 'X-Tarnelo-Bytes': String(cuerpo.size) } });
  return caches.open(CACHE_INSTANTANEA)
    .then((cache) => cache.put(URL_INSTANTANEA, respuesta))
    .catch(() => {});
}

// --- Reading -------------------------------------------------------------------

// The engine reads the key as it downloads: each piece the network hands over
// is copied into the engine's memory and read at once, so that reading ends
// with the download and the whole file is never held anywhere.
async function leerPorPartes(motor, lectura, trozos) {
  let datos = 0;
  let capacidad = 0;
  try {
    for await (const trozo of trozos) {
      if (trozo.length > capacidad) {
        motor._free(datos);
        capacidad = trozo.length;
        datos = motor._malloc(capacidad);
      }
      // HEAPU8 is looked up each time: it is replaced when the memory grows.
      motor.HEAPU8.set(trozo, datos);
      lectura.anadir(datos, trozo.length);
    }
    return lectura.terminar();
  } finally {
    motor._free(datos);
    lectura.delete();
  }
}

async function* trozosDeFlujo(flujo) {
  const lector = flujo.getReader();
  try {
    for (let r = await lector.read(); !r.done; r = await lector.read())
      yield r.value;
  } finally {
    lector.cancel().catch(() => {}); // what is left, if the reading stopped early
  }
}

async function* trozosDeRespuesta(respuesta) {
  if (respuesta.body)
    yield* trozosDeFlujo(respuesta.body);
  else
    yield new Uint8Array(await respuesta.arrayBuffer());
}

function leerClave(motor, respuesta) {
  const bytes = Number(respuesta.headers.get('Content-Length')) || 0;
  return leerPorPartes(motor, new motor.LecturaClave(bytes), trozosDeRespuesta(respuesta));
}

// The key from its snapshot, or null when the snapshot is no good. Each
// byte is copied once, straight to where the key keeps it: the engine's
// memory, which never shrinks, holds no second copy of it.
async function cargarInstantanea(motor, { tamano, bytes }) {
  const carga = new motor.LecturaInstantanea(tamano);
  try {
    for await (let trozo of trozosDeFlujo(bytes)) {
      // A view of the engine's memory, taken anew each time: the memory is
      // replaced when it grows.
      for (let hueco = carga.hueco(); trozo.length > 0 && hueco.length > 0; hueco = carga.hueco()) {
        const n = Math.min(hueco.length, trozo.length);
        hueco.set(trozo.subarray(0, n));
        carga.avanzar(n);
        trozo = trozo.subarray(n);
      }
      if (trozo.length > 0)
        return null; // more than it said
    }
    return carga.terminar();
  } catch (e) {
    return null;
  } finally {
    carga.delete();
  }
}

// The key from its snapshot when there is a good one for this very file, and
// otherwise read from the file; a key read is to be kept for the next visit,
// labelled guardarComo.
async function obtenerClave(motor, { respuesta, identidad, instantanea }) {
  const cargada = instantanea ? await cargarInstantanea(motor, instantanea) : null;
  if (cargada) {
    performance.mark('tarnelo-instantanea');
    if (respuesta.body)
      respuesta.body.cancel().catch(() => {});
    return { clave: cargada, guardarComo: null };
  }
  return { clave: await leerClave(motor, respuesta), guardarComo: identidad };
}

// The questions, once the engine is compiled.
async function prepararPreguntas(motor) {
  estado.motor = motor;
  estado.tabla = motor.tabla();
  await Respuestas.cargar((pregunta, codigo) => motor.rutaFotoRespuesta(pregunta, codigo));
  crearPreguntas();
  Compartir.iniciar(motor, estado.tabla, respuestasElegidas, restaurar);
}

function conectar() {
  $('preguntas').addEventListener('reset', empezarDeNuevo);
  $('boton-mas').addEventListener('click', mostrarMas);
  // Scrolling down to the end of a long list brings the next entries.
  new IntersectionObserver((vistas) => {
    if (vistas.some((v) => v.isIntersecting) && estado.mostradas < estado.cuenta)
      mostrarMas();
  }).observe($('mas'));
  Comparacion.iniciar(estado.clave, estado.tabla);
  $('sugerir').addEventListener('click', pedirSugerencia);
  seguirLaVista();
  Fotos.iniciar();
}

// The engine from the module index.html compiled as the page started; where
// that failed (a server that does not say application/wasm), motor.js
// fetches and compiles it itself.
async function cargarMotor() {
  let modulo;
  try {
    modulo = await motorCompilado;
  } catch (e) {
    return crearMotor();
  }
  return new Promise((hecho, fallo) => {
    crearMotor({ instantiateWasm(importaciones, recibir) {
      WebAssembly.instantiate(modulo, importaciones).then((instancia) => recibir(instancia, modulo), fallo);
      return {};
    } }).then(hecho, fallo);
  });
}

async function iniciar() {
  try {
    const fuente = claveAbierta;
    const motor = await cargarMotor();
    performance.mark('tarnelo-datos');
    // The key is read (or its snapshot loaded) while the questions are
    // built and painted, in short tasks, a piece at a time: a slow phone
    // never feels a freeze.
    const lectura = fuente.then((f) => obtenerClave(motor, f));
    lectura.catch(() => {});
    // The photographs' and sheets' lists come while the key is read: the
    // list's entries need them, the reading does not.
    const fotos = Fotos.cargar((nombre) => motor.rutaFoto(nombre));
    fotos.catch(() => {}); // handled below, once the key is read
    const fichas = Fichas.cargar(motor);
    fichas.catch(() => {});
    await prepararPreguntas(motor);
    const { clave, guardarComo } = await lectura;
    estado.clave = clave;
    await fotos;
    await fichas;
    Fichas.conocer((nombre) => estado.clave.tieneEspecie(nombre));
    performance.mark('tarnelo-clave');
    mostrarLista();
    $('cargando').hidden = true;
    performance.mark('tarnelo-lista');
    conectar();
    // The rest after the list is painted.
    setTimeout(() => {
      mostrarCasi();
      document.body.dataset.listo = 'si';
      if (guardarComo)
        guardarInstantanea(estado.clave, guardarComo);
    });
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
