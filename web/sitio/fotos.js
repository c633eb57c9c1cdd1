// The species' photographs in the page: which ones the site holds, their
// thumbnails and the full view.
//
// The site's build lists in fotos.json every photograph that can be shown
// (its path in the program folder, as the engine forms it from the name) and
// makes square thumbnails of each, miniaturas/<n>-<side>.jpg for the n-th of
// the list. A species whose photograph is not listed shows "sin foto" and is
// never asked of the server.
'use strict';

const Fotos = (() => {
  const LADOS = [56, 112, 168];   // the thumbnail's side for 1, 2 and 3 device pixels to each
  let indices = new Map();        // path -> position in fotos.json
  let rutaDe = null;              // the engine's path of a species' photograph

  // A path of the site as the site's build writes the file names into the
  // service worker's list (the sheets' too).
  function url(ruta) {
    return ruta.split('/').map((parte) => encodeURIComponent(parte)
      .replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase())).join('/');
  }

  async function cargar(ruta) {
    rutaDe = ruta;
    const respuesta = await fetch('fotos.json');
    // A site without the list shows no photograph at all rather than broken ones.
    const lista = respuesta.ok ? await respuesta.json() : [];
    indices = new Map(lista.map((r, i) => [r, i]));
  }

  function indice(nombre) {
    return indices.get(rutaDe(nombre));
  }

  function hay(nombre) {
    return indice(nombre) !== undefined;
  }

  // A thumbnail of `lado` CSS pixels for the species, or null when it has no photograph.
  function miniatura(nombre, lado) {
    const n = indice(nombre);
    if (n === undefined)
      return null;
    const img = document.createElement('img');
    img.alt = '';
    img.width = lado;
    img.height = lado;
    img.loading = 'lazy';
    img.decoding = 'async';
    img.sizes = lado + 'px';
    img.srcset = LADOS.map((l) => 'miniaturas/' + n + '-' + l + '.jpg ' + l + 'w').join(', ');
    img.src = 'miniaturas/' + n + '-' + LADOS[0] + '.jpg';
    return img;
  }

  // --- The full view -------------------------------------------------------

  // The open photograph is a history entry, so that the browser's back button
  // closes it instead of leaving the site. Closed any other way, the page
  // steps back over that entry itself; vuelta is that step until it lands,
  // so that a photograph opened meanwhile is neither closed by it nor
  // pushed under it.
  let vuelta = null;

  async function abrir(nombre) {
    const dialogo = document.getElementById('foto');
    document.getElementById('foto-nombre').textContent = nombre;
    const img = document.getElementById('foto-imagen');
    const hayFoto = hay(nombre);
    img.hidden = !hayFoto;
    document.getElementById('foto-sin').hidden = hayFoto;
    img.removeAttribute('src');
    if (hayFoto) {
      img.alt = 'Foto de ' + nombre;
      img.src = url(rutaDe(nombre));
    }
    Fichas.mostrar(nombre, abrir);
    if (vuelta)
      await vuelta;
    if (!dialogo.open) {
      dialogo.showModal();
      history.pushState({ foto: true }, '');
    } else {
      // A look-alike opened from the view: the view starts again at its top,
      // and so does the keyboard.
      dialogo.scrollTop = 0;
      document.getElementById('foto-nombre').focus();
    }
  }

  function iniciar() {
    const dialogo = document.getElementById('foto');
    // The view says what the list says beside its count.
    document.getElementById('aviso-ficha').replaceChildren(
      ...document.getElementById('aviso-seta').cloneNode(true).childNodes);
    window.addEventListener('popstate', () => {
      if (vuelta === null && dialogo.open)
        dialogo.close();
    });
    dialogo.addEventListener('close', () => {
      if (!(history.state && history.state.foto))
        return;
      vuelta = new Promise((listo) => window.addEventListener('popstate', () => {
        vuelta = null;
        listo();
      }, { once: true }));
      history.back();
    });
    // A tap on the dimmed page around the photograph: the dialog itself is hit
    // only there, its content covering the rest.
    dialogo.addEventListener('click', (evento) => {
      if (evento.target === dialogo)
        dialogo.close();
    });
  }

  return { cargar, hay, url, miniatura, abrir, iniciar };
})();
