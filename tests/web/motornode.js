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
  const bytes = Buffer.concat(clave.instantanea().map((trozo) => Buffer.from(trozo)));
  clave.soltarInstantanea();
  return bytes;
}

// As the page copies it: straight into the places the engine gives, in
// stretches of an odd size here, so that stretches end inside its parts.
function claveDeInstantanea(motor, bytes, tamano = 777) {
  const carga = new motor.LecturaInstantanea(bytes.length);
  let hecho = 0;
  for (let hueco = carga.hueco(); hueco.length > 0 && hecho < bytes.length; hueco = carga.hueco()) {
    const n = Math.min(hueco.length, tamano, bytes.length - hecho);
    hueco.set(bytes.subarray(hecho, hecho + n));
    carga.avanzar(n);
    hecho += n;
  }
  const resultado = carga.terminar();
  carga.delete();
  return resultado;
}

module.exports = { cargarMotor, claveDe, instantaneaDe, claveDeInstantanea };
