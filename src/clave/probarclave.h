#pragma once

#include "clave.h"
#include "determinacion.h"

// What the program would list for a press of "Determinar" if the key were
// saved as it is now: the program's own determination over Clave::bytes().
Determinacion determinarEnClave(const Clave &clave, const TextosMostrados &textos);
Determinacion determinarEnClaveConPatron(const Clave &clave, const QString &patron);
