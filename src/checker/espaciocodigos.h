#pragma once

#include "caracteristicas.h"
#include "combinaciones.h"

#include <QString>

// The engine's numbering of combinations and Patrons (motor::EspacioCodigos),
// sized by the answer table, with the texts the checker's messages show.
class EspacioCodigos : public motor::EspacioCodigos
{
public:
    EspacioCodigos();

    QString textoDeCombinacion(int combinacion) const;
    QString textoDePatron(int patron) const;
    // The answers a Patron stands for, as the hunter picks them:
    // "Pie reticulado: «Enteramente»; las demás en «¿?»".
    QString respuestasDePatron(int patron) const;
};
