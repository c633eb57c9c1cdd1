// The questions of the page and the pictures of their answers.
//
// The site's build lists in respuestas.json the answers' pictures that can be
// shown (paths as the engine forms them, respuestas/<question>-<code>.jpg).
// With any listed, each question is a group of radio buttons, a tile per
// answer with its picture above its words («¿?» first, and an answer without
// a picture keeps its place with its words alone): arrow keys move within a
// group, Tab between groups, and each is read out as its words. A key without
// pictures keeps the drop-downs.
'use strict';

const Respuestas = (() => {
  const LADO = 64;          // a tile's picture, in CSS pixels
  let listadas = new Set();
  let rutaDe = null;        // the engine's path of (question 1–6, code)

  async function cargar(ruta) {
    rutaDe = ruta;
    const respuesta = await fetch('respuestas.json').catch(() => null);
    // A site without the list shows the drop-downs rather than broken pictures.
    listadas = new Set(respuesta && respuesta.ok ? await respuesta.json() : []);
  }

  function hay() {
    return listadas.size > 0;
  }

  // The picture of the answer at `indice` of characteristic `c` (0–5; index 0
  // is «¿?», which has none), decorative beside its words, or null.
  function imagen(c, indice, lado = LADO) {
    if (indice < 1)
      return null;
    const ruta = rutaDe(c + 1, indice - 1);
    if (!listadas.has(ruta))
      return null;
    const img = document.createElement('img');
    img.alt = '';
    img.width = lado;
    img.height = lado;
    img.decoding = 'async';
    img.src = ruta;
    return img;
  }

  function desplegable(caracteristica, id, alCambiar) {
    const div = document.createElement('div');
    div.className = 'pregunta';
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = caracteristica.titulo;
    const select = document.createElement('select');
    select.id = id;
    select.name = id;
    caracteristica.respuestas.forEach((texto) => select.add(new Option(texto)));
    select.addEventListener('change', alCambiar);
    div.append(label, select);
    return {
      elemento: div,
      elegida: () => select.selectedIndex,
      elegir: (i) => { select.selectedIndex = i; },
      texto: () => select.selectedOptions[0].text,
      enfocar: () => select.focus({ preventScroll: true }),
    };
  }

  function grupo(caracteristica, c, id, alCambiar) {
    const fieldset = document.createElement('fieldset');
    fieldset.className = 'pregunta con-imagenes';
    fieldset.id = id;
    const legend = document.createElement('legend');
    legend.textContent = caracteristica.titulo;
    const rejilla = document.createElement('div');
    rejilla.className = 'rejilla-respuestas';
    const radios = caracteristica.respuestas.map((texto, i) => {
      const label = document.createElement('label');
      label.className = 'respuesta';
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = id;
      radio.id = id + '-' + i;
      radio.value = String(i);
      radio.defaultChecked = i === 0;
      radio.addEventListener('change', alCambiar);
      const palabras = document.createElement('span');
      palabras.textContent = texto;
      if (i === 0) {
        palabras.className = 'sin-respuesta';
        label.append(radio, palabras);
      } else {
        const cuadro = document.createElement('span');
        cuadro.className = 'cuadro';
        const img = imagen(c, i);
        if (img)
          cuadro.append(img);
        label.append(radio, cuadro, palabras);
      }
      rejilla.append(label);
      return radio;
    });
    fieldset.append(legend, rejilla);
    const elegida = () => Math.max(0, radios.findIndex((r) => r.checked));
    return {
      elemento: fieldset,
      elegida,
      elegir: (i) => { radios[i].checked = true; },
      texto: () => caracteristica.respuestas[elegida()],
      enfocar: () => radios[elegida()].focus({ preventScroll: true }),
    };
  }

  // The question of characteristic `c`, as the site allows: {elemento,
  // elegida(), elegir(i), texto(), enfocar()}.
  function crearPregunta(caracteristica, c, alCambiar) {
    const id = 'c' + (c + 1);
    return hay() ? grupo(caracteristica, c, id, alCambiar) : desplegable(caracteristica, id, alCambiar);
  }

  return { cargar, hay, imagen, crearPregunta };
})();
