// The table of cases (tests/casos/casos.json) through the engine in
// WebAssembly, as the page asks it: the lists, what the next question offers,
// where photographs and sheets lie, the names of the answers' pictures and
// the species sheets read.
// tests/tst_casos.cpp runs the same table through the native layers.
//
//   node tst_casos.js <folder of motor.js> <casos.json>
'use strict';

const fs = require('fs');
const { cargarMotor, claveDe } = require('./motornode');

const [carpetaMotor, tabla] = process.argv.slice(2);
if (!carpetaMotor || !tabla) {
  console.error('uso: node tst_casos.js <carpeta de motor.js> <casos.json>');
  process.exit(2);
}

// The page's drop-down indices of a Patron: "*" is "¿?", the first; code d
// is the answer after it.
function indicesDe(patron) {
  return [...patron].map((c) => (c === '*' ? 0 : Number(c) + 1));
}

function lista(motor, clave, patron) {
  const cuenta = clave.determinar(indicesDe(patron));
  return clave.entradas(0, cuenta).map((e) => e.nombre);
}

// A sheet's bytes as a row gives them: texto as UTF-8, bytes one per
// character, then the piece to repeat written the same way.
function bytesDeFicha(fila) {
  const utf8 = typeof fila.texto === 'string';
  const codificar = (t) => Buffer.from(t, utf8 ? 'utf8' : 'latin1');
  const trozos = [codificar(utf8 ? fila.texto : fila.bytes)];
  if (fila.repetir)
    trozos.push(codificar(fila.repetir[0].repeat(fila.repetir[1])));
  return new Uint8Array(Buffer.concat(trozos));
}

// A sheet read as the page reads one: its bytes as fetched, no more than
// the engine reads.
function compararFicha(motor, nombre, fila, comparar) {
  const caso = { caso: nombre };
  const leida = motor.leerFicha(bytesDeFicha(fila).subarray(0, motor.limiteFicha()));
  comparar(caso, 'comestibilidad',
           leida.comestibilidad ? `${leida.lineaComestibilidad}:${leida.comestibilidad}` : '',
           fila.comestibilidad);
  comparar(caso, 'parecidas', leida.parecidas.map((p) => `${p.linea}:${p.nombre}`), fila.parecidas);
  comparar(caso, 'hallazgos', leida.hallazgos.map((h) => `${h.linea}:${h.tipo}`), fila.hallazgos);
  comparar(caso, 'mensajes', leida.hallazgos.every((h) => h.mensaje.length > 0), true);
  if (fila.parrafos)
    comparar(caso, 'parrafos', leida.parrafos, fila.parrafos);
  if (fila.bytesParrafos)
    comparar(caso, 'bytes de los parrafos', leida.parrafos.map((p) => Buffer.byteLength(p)),
             fila.bytesParrafos);
}

async function main() {
  const motor = await cargarMotor(carpetaMotor);
  const { casos } = JSON.parse(fs.readFileSync(tabla, 'utf8'));

  let filas = 0;
  const fallos = [];
  const comparar = (caso, que, visto, esperado) => {
    ++filas;
    if (JSON.stringify(visto) !== JSON.stringify(esperado))
      fallos.push(`${caso.caso}: ${que}: ${JSON.stringify(visto)}, no ${JSON.stringify(esperado)}`);
  };

  for (const caso of casos) {
    const clave = claveDe(motor, Buffer.from(caso.codigos, 'latin1'));
    for (const l of caso.listas || [])
      comparar(caso, `lista ${l.patron}`, lista(motor, clave, l.patron), l.entradas);
    for (const s of caso.siguiente || []) {
      const sugerencia = clave.siguientePregunta(indicesDe(s.patron));
      const caracteristica = sugerencia ? sugerencia.caracteristica : -1;
      comparar(caso, `pregunta ${s.patron}`, caracteristica, s.caracteristica);
      if (!sugerencia)
        continue;
      // Each answer offers what the list then holds.
      for (const r of sugerencia.respuestas) {
        const elegidos = indicesDe(s.patron);
        elegidos[caracteristica] = r.respuesta;
        comparar(caso, `respuesta ${r.respuesta} de ${s.patron}`, r.especies,
                 clave.determinar(elegidos));
      }
      comparar(caso, `respuestas ${s.patron}`,
               sugerencia.respuestas.slice(0, s.entradas.length).map((r) => r.especies), s.entradas);
    }
    for (const f of caso.fotos || []) {
      comparar(caso, `foto ${f.nombre}`, motor.rutaFoto(f.nombre), f.ruta);
      if (f.ficha !== undefined)
        comparar(caso, `ficha de ${f.nombre}`, motor.rutaFicha(f.nombre), f.ficha);
    }
    caso.fichas?.forEach((f, i) => compararFicha(motor, `${caso.caso} #${i + 1}`, f, comparar));
    for (const r of caso.respuestas || []) {
      const respuesta = motor.respuestaDeFichero(r.fichero);
      comparar(caso, `respuesta de ${r.fichero}`, respuesta && [respuesta.pregunta, respuesta.codigo],
               r.respuesta);
      if (r.respuesta)
        comparar(caso, `foto de ${r.respuesta}`, motor.rutaFotoRespuesta(...r.respuesta),
                 `respuestas/${r.fichero}`);
    }
    for (const [pregunta, codigo] of caso.sinFoto || [])
      comparar(caso, `sin foto ${pregunta}-${codigo}`, motor.rutaFotoRespuesta(pregunta, codigo), '');
    clave.delete();
  }
  for (const f of fallos)
    console.error(f);
  console.log(`${filas} filas, ${fallos.length} distintas`);
  process.exit(fallos.length === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
