// The answers kept in the page's address and sent from it.
//
// The address ends in #respuestas= and the six answers' codes as the engine
// writes a Patron, its "*" for «¿?» written %2A (messaging apps take asterisks
// for bold type and may cut a link at them): a link sent to someone opens the page with
// the same answers, offline too, since the service worker keeps the page
// whatever its address ends in. Answering replaces the address rather than
// adding to the browser's history, so that its back button still leaves the
// page. Whatever the address holds is read by the engine: a link mangled on
// its way gives no answers at all, and says so, rather than answers its
// sender did not give.
'use strict';

const Compartir = (() => {
  const PREFIJO = '#respuestas=';
  const $ = (id) => document.getElementById(id);
  let motor = null;
  let tabla = [];         // the engine's answer table
  let elegidas = null;    // the answers now given, by their index in each list (the page's)
  let alRestaurar = null; // gives the page answers read from the address

  const ninguna = () => tabla.map(() => 0);

  // The answers the address holds, or null when it holds none.
  function leer() {
    if (!location.hash.startsWith(PREFIJO))
      return null;
    let patron = location.hash.slice(PREFIJO.length);
    try {
      patron = decodeURIComponent(patron);
    } catch (e) {
      // A broken escape is no Patron: the engine says so.
    }
    const indices = motor.indicesDePatron(patron);
    if (indices === null) {
      confirmar('El enlace no trae respuestas que se puedan leer: todas están en «¿?».');
      return ninguna();
    }
    return indices;
  }

  function direccionSin() {
    return location.pathname + location.search;
  }

  // The address follows the answers; with none given it ends where the page's
  // own address does.
  function guardar(indices) {
    const nueva = indices.every((i) => i === 0)
      ? direccionSin() : direccionSin() + PREFIJO + motor.patron(indices).replace(/\*/g, '%2A');
    if (nueva !== direccionSin() + location.hash)
      history.replaceState(history.state, '', nueva);
  }

  function minuscula(texto) {
    return texto.charAt(0).toLocaleLowerCase('es') + texto.slice(1);
  }

  // «Cutícula: marrón, pardo u ocre; pie reticulado: enteramente.»
  function resumen(indices) {
    const partes = [];
    indices.forEach((i, c) => {
      if (i > 0)
        partes.push(minuscula(tabla[c].corto) + ': ' + minuscula(tabla[c].respuestas[i]));
    });
    if (partes.length === 0)
      return 'Sin respuestas: todas en «¿?».';
    const texto = partes.join('; ') + '.';
    return texto.charAt(0).toLocaleUpperCase('es') + texto.slice(1);
  }

  function confirmar(texto) {
    $('compartido').textContent = texto;
  }

  async function copiar(texto, direccion) {
    try {
      await navigator.clipboard.writeText(texto + '\n' + direccion);
      confirmar('Copiadas tus respuestas y la dirección de la página: pégalas donde quieras enviarlas.');
    } catch (e) {
      // No clipboard (an old browser, or permission refused): the address is
      // shown, to be copied by hand.
      confirmar('No se ha podido copiar. Tus respuestas: ' + texto + ' Dirección: ' + direccion);
    }
  }

  // The phone's own way to send things when it has one, the clipboard otherwise.
  async function compartir() {
    const texto = resumen(elegidas());
    const direccion = location.href;
    const datos = { title: 'Tarnelo', text: texto, url: direccion };
    if (navigator.share && (!navigator.canShare || navigator.canShare(datos))) {
      try {
        await navigator.share(datos);
        confirmar('Enviado: ' + texto);
        return;
      } catch (e) {
        if (e.name === 'AbortError')
          return;     // closed by the hunter: nothing to say
      }
    }
    await copiar(texto, direccion);
  }

  // Answers read from the address as the page opens, and whenever the address
  // is changed by hand or by a link to the page itself.
  function iniciar(elMotor, laTabla, dadas, restaurar) {
    motor = elMotor;
    tabla = laTabla;
    elegidas = dadas;
    alRestaurar = restaurar;
    window.addEventListener('hashchange', () => alRestaurar(leer() || ninguna()));
    $('compartir').addEventListener('click', compartir);
    const indices = leer();
    if (indices)
      alRestaurar(indices);
  }

  return { iniciar, guardar, resumen };
})();
