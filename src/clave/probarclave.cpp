/*
 * Runs the program's determination over the key's in-memory bytes, not a file on disk.
 */
#include "probarclave.h"

Determinacion determinarEnClaveConPatron(const Clave &clave, const QString &patron)
{
    return determinarEnMemoria(patron, clave.bytes());
}

Determinacion determinarEnClave(const Clave &clave, const TextosMostrados &textos)
{
    // The shown texts become one pattern, so both entry points determine alike.
    return determinarEnClaveConPatron(clave, construirPatron(textos));
}
