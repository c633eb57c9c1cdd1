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
function claveDe(motor, bytes, tamano = 777) {
  const lectura = new motor.LecturaClave(bytes.length);
  const datos = motor._malloc(tamano);
  for (let i = 0; i < bytes.length; i += tamano) {
    const trozo = bytes.subarray(i, i + tamano);
    motor.HEAPU8.set(trozo, datos);
    lectura.anadir(datos, trozo.length);
  }
  motor._free(datos);
  const clave = lectura.terminar();
  lectura.delete();
  return clave;
}

module.exports = { cargarMotor, claveDe };
