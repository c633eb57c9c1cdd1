// The engine compiled to WebAssembly, loaded in Node, and a key read into it
// as the page reads one: piece by piece as it downloads.
'use strict';

const fs = require('fs');
const path = require('path');

async function cargarMotor(carpetaMotor) {
  const crearMotor = require(path.resolve(carpetaMotor, 'motor.js'));
  // Node's fetch does not read local files: the module gets its bytes here.
  return crearMotor({ wasmBinary: fs.readFileSync(path.resolve(carpetaMotor, 'motor.wasm')) });
}

// Pieces of an odd size, so that pieces end inside lines and line ends.
function leerPorPartes(motor, lectura, bytes, tamano = 777) {
  const datos = motor._malloc(tamano);
  for (let i = 0; i < bytes.length; i += tamano) {
    const trozo = bytes.subarray(i, i + tamano);
    motor.HEAPU8.set(trozo, datos);
    lectura.anadir(datos, trozo.length);
  }
  motor._free(datos);
  const resultado = lectura.terminar();
  lectura.delete();
  return resultado;
}

function claveDe(motor, bytes) {
  return leerPorPartes(motor, new motor.LecturaClave(bytes.length), bytes);
}

// The key's snapshot as the page keeps it (its pieces copied one after
// another), and the key loaded back from those bytes as the page loads it:
// null when they are no good.
function instantaneaDe(clave) {
  return Buffer.concat(clave.instantanea().map((trozo) => Buffer.from(trozo)));
}

function claveDeInstantanea(motor, bytes) {
  return leerPorPartes(motor, new motor.LecturaInstantanea(bytes.length), bytes);
}

module.exports = { cargarMotor, claveDe, instantaneaDe, claveDeInstantanea };
