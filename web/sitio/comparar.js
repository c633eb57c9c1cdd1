// The species marked with «Comparar» and the table of their differences.
//
// The marks are the page's, not the list's: a species the answers take off
// the list stays marked, listed above the table with its own way to unmark
// it, until it is unmarked or the hunter starts again.
'use strict';

const Comparacion = (() => {
  const MAXIMO_COMPARADAS = 5;
  const MINIMO_COMPARADAS = 2;
  const AYUDA_COMPARAR = 'Marca de 2 a 5 especies de la lista con «Comparar».';
  const $ = (id) => document.getElementById(id);
  const comparadas = new Map(); // species number -> name, in the order chosen
  let clave = null;
  let caracteristicas = []; // the engine's answer table

  function marcar(entrada, casilla) {
    if (casilla.checked) {
      if (comparadas.size >= MAXIMO_COMPARADAS) {
        casilla.checked = false;
        $('ayuda-comparar').textContent = 'Como mucho ' + MAXIMO_COMPARADAS + ' especies a la vez.';
        return;
      }
      comparadas.set(entrada.especie, entrada.nombre);
    } else {
      comparadas.delete(entrada.especie);
    }
    actualizar();
  }

  function desmarcar(especie) {
    comparadas.delete(especie);
    for (const casilla of document.querySelectorAll('#lista input[type=checkbox]')) {
      if (Number(casilla.dataset.especie) === especie)
        casilla.checked = false;
    }
    actualizar();
  }

  // The marked species stay listed here, each with its own way to unmark it,
  // whether or not the answers still list it; an open table follows them.
  function actualizar() {
    const n = comparadas.size;
    $('ver-diferencias').disabled = n < MINIMO_COMPARADAS;
    $('ver-diferencias').textContent = n > 0 ? 'Ver diferencias (' + n + ')' : 'Ver diferencias';
    $('ayuda-comparar').textContent = n === 0 ? AYUDA_COMPARAR : 'Marcadas:';
    const ul = $('marcadas');
    ul.replaceChildren();
    for (const [especie, nombre] of comparadas) {
      const li = document.createElement('li');
      const quitar = document.createElement('button');
      quitar.type = 'button';
      quitar.className = 'desmarcar';
      quitar.setAttribute('aria-label', 'Desmarcar ' + nombre);
      quitar.append(nombre, ' ');
      const aspa = document.createElement('span');
      aspa.setAttribute('aria-hidden', 'true');
      aspa.textContent = '✕';
      quitar.append(aspa);
      quitar.addEventListener('click', () => desmarcar(especie));
      li.append(quitar);
      ul.append(li);
    }
    if (!$('diferencias').hidden) {
      if (n >= MINIMO_COMPARADAS)
        mostrarDiferencias({ enfocar: false });
      else
        ocultarDiferencias();
    }
  }

  function ocultarDiferencias() {
    $('diferencias').replaceChildren();
    $('diferencias').hidden = true;
  }

  function celdaEspecie(nombre) {
    const th = document.createElement('th');
    th.scope = 'col';
    const boton = document.createElement('button');
    boton.type = 'button';
    boton.className = 'ver-foto';
    const miniatura = document.createElement('span');
    miniatura.className = 'miniatura';
    const img = Fotos.miniatura(nombre, 56);
    if (img) {
      miniatura.append(img);
    } else {
      const sin = document.createElement('span');
      sin.className = 'sin-foto';
      sin.textContent = 'sin foto';
      miniatura.append(sin);
    }
    const texto = document.createElement('span');
    texto.className = 'nombre';
    texto.textContent = nombre;
    boton.append(miniatura, texto);
    boton.addEventListener('click', () => Fotos.abrir(nombre));
    th.append(boton);
    return th;
  }

  // The table scrolls sideways in its own box, the characteristics' names fixed
  // at its left; the page itself never grows wider than the screen.
  function mostrarDiferencias({ enfocar = true } = {}) {
    const especies = [...comparadas.keys()];
    const nombres = [...comparadas.values()];
    const filas = clave.diferencias(especies);
    const div = $('diferencias');
    // Named from outside the box that scrolls, so that the name stays whole in view.
    const titulo = document.createElement('p');
    titulo.id = 'titulo-tabla';
    titulo.className = 'titulo-tabla';
    titulo.textContent = filas.length === 0
      ? 'No se diferencian en ninguna característica.'
      : 'Se diferencian en ' + (filas.length === 1 ? '1 característica' : filas.length + ' características');
    const caja = document.createElement('div');
    caja.className = 'desplazable';
    const tabla = document.createElement('table');
    tabla.setAttribute('aria-labelledby', titulo.id);
    const cabecera = tabla.createTHead().insertRow();
    const esquina = document.createElement('td');
    cabecera.append(esquina);
    nombres.forEach((nombre) => cabecera.append(celdaEspecie(nombre)));
    const cuerpo = tabla.createTBody();
    for (const fila of filas) {
      const tr = cuerpo.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = caracteristicas[fila.caracteristica].titulo.trim();
      tr.append(th);
      for (const textos of fila.respuestas) {
        const td = tr.insertCell();
        td.textContent = textos.join(' / ');
      }
    }
    caja.append(tabla);
    div.replaceChildren(titulo, caja);
    div.hidden = false;
    if (enfocar)
      div.focus();
  }

  // A list entry's box: ticked when its species is marked.
  function conectar(entrada, casilla) {
    casilla.checked = comparadas.has(entrada.especie);
    casilla.dataset.especie = entrada.especie;
    casilla.setAttribute('aria-label', 'Comparar ' + entrada.nombre);
    casilla.addEventListener('change', () => marcar(entrada, casilla));
  }

  function vaciar() {
    comparadas.clear();
    actualizar();
  }

  function iniciar(laClave, tabla) {
    clave = laClave;
    caracteristicas = tabla;
    $('ver-diferencias').addEventListener('click', () => mostrarDiferencias());
  }

  return { iniciar, conectar, vaciar };
})();
