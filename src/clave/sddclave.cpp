#include "sddclave.h"

QByteArray sddDeClave(const Clave &, const OpcionesSdd &)
{
    return {};
}
