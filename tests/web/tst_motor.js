// The engine compiled to WebAssembly, run in Node, gives the desktop
// program's list and summary for every answer set the drop-downs can form,
// from the key read and from that key kept as read and loaded back (the
// snapshot a later visit loads).
//
//   node tst_motor.js <folder of motor.js> <volcar_determinaciones> <codigos.dat>...
//
// The desktop's results come from volcar_determinaciones, which runs the
// desktop determination (Qt, reading the file) on the same files.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { cargarMotor, claveDe, instantaneaDe, claveDeInstantanea } = require('./motornode');

const [carpetaMotor, volcador, ...ficheros] = process.argv.slice(2);
if (!carpetaMotor || !volcador || ficheros.length === 0) {
  console.error('uso: node tst_motor.js <carpeta de motor.js> <volcar_determinaciones> <codigos.dat>...');
  process.exit(2);
}

function resultadosDelEscritorio(fichero) {
  const volcado = spawnSync(volcador, [fichero], { encoding: 'utf8', maxBuffer: 1 << 30 });
  if (volcado.status !== 0)
    throw new Error(`${volcador} ${fichero}: ${volcado.stderr}`);
  return volcado.stdout.trimEnd().split('\n').map((linea) => JSON.parse(linea));
}

// What the page shows for these answers, exactly as app.js asks for it.
function resultadoDeLaWeb(motor, clave, indices) {
  const cuenta = clave.determinar(indices);
  if (cuenta === 0)
    return [[motor.entradaSinResultados()], ''];
  return [clave.entradas(0, cuenta).map((e) => e.nombre), motor.resumen(cuenta)];
}

async function main() {
  const motor = await cargarMotor(carpetaMotor);

  let fallos = 0;
  for (const fichero of ficheros) {
    const esperados = resultadosDelEscritorio(fichero);
    const leida = claveDe(motor, fs.readFileSync(fichero));
    const cargada = claveDeInstantanea(motor, instantaneaDe(leida));
    if (!cargada)
      throw new Error(`${fichero}: la clave guardada no se carga`);
    for (const [como, clave] of [['leída', leida], ['guardada', cargada]]) {
      let distintos = 0;
      for (const [indices, lista, resumen] of esperados) {
        const [listaWeb, resumenWeb] = resultadoDeLaWeb(motor, clave, indices);
        if (JSON.stringify([listaWeb, resumenWeb]) === JSON.stringify([lista, resumen]))
          continue;
        if (++distintos <= 3) {
          console.error(`${path.basename(fichero)} (${como}) ${JSON.stringify(indices)}:`);
          console.error(`  escritorio: ${JSON.stringify([lista, resumen])}`);
          console.error(`  web:        ${JSON.stringify([listaWeb, resumenWeb])}`);
        }
      }
      clave.delete();
      console.log(`${path.basename(fichero)}, clave ${como}: ${esperados.length} respuestas, ` +
                  (distintos === 0 ? 'iguales' : `${distintos} distintas`));
      fallos += distintos;
    }
    if (esperados.length !== 8 * 8 * 4 * 3 * 4 * 3)
      throw new Error(`${fichero}: ${esperados.length} juegos de respuestas, no todos`);
  }
  process.exit(fallos === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
