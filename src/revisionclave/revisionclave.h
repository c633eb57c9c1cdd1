#pragma once

#include "clave.h"
#include "hallazgos.h"
#include "revisorfotos.h"

#include <QList>
#include <QString>

// The data checker run on a key being edited: its findings on the key as it
// would be saved (not on the file on disk), each tied to the species or kept
// aside line it is about; the figures the status bar shows; and the name rules.

struct LugarEnClave {
    enum class Tipo { Clave, Especie, Apartada, Foto };
    Tipo tipo = Tipo::Clave;
    // Of the species (a finding in its sheet too) or kept-aside line; -1 for
    // the whole key or another file.
    int indice = -1;
};

struct HallazgoEnClave {
    Hallazgo hallazgo;  // hallazgo.linea: in Clave::bytes(), or in hallazgo.fichero when it is another
    LugarEnClave lugar;
};

struct CifrasClave {
    int especies = 0;
    qint64 registros = 0;
    qint64 paresSinSeparar = 0;    // pairs of species that no answers tell apart
    double preguntasEsperadas = 0; // mean questions to a single species
    int preguntasPeor = 0;         // the most a specimen needs
};

struct RevisionClave {
    QList<HallazgoEnClave> hallazgos;  // the kept ones, in line order
    qint64 errores = 0;
    qint64 avisos = 0;
    CifrasClave cifras;
    // Per species (key order): answers under which the program lists it
    // twice ("Pie reticulado: «Enteramente»; las demás en «¿?»"), or empty.
    QList<QString> listadoDoble;
    // Of a check that left the photographs undecoded: the species whose
    // photograph on disk it took for readable. Empty when nothing is missing.
    QStringList fotosSinDecodificar;

    // The checker's messages about one kept-aside line.
    QStringList mensajesDeApartada(int indice) const;
    QStringList mensajesDeEspecie(int indice) const;
};

// Runs the checker over the key in memory. With carpeta, also its photographs
// (imgs/ of that folder); with an empty carpeta, the photographs are not
// looked at. Of each kind of finding at most limitePorTipo are kept (0: all).
// enMemoria: files edited and not yet saved, checked in place of the folder's.
// With DecodificarFotos::SoloRecordadas, only the photographs decoded before
// are judged: everything else is found within a fraction of the time.
inline constexpr qint64 kHallazgosPorTipo = 200;
RevisionClave revisarClave(const Clave &clave, const QString &carpeta = {},
                           qint64 limitePorTipo = kHallazgosPorTipo,
                           const AdjuntosEnMemoria &enMemoria = {},
                           DecodificarFotos decodificar = DecodificarFotos::Todas);

// The figures alone (cheaper than revisarClave when no findings are wanted).
CifrasClave cifrasDeClave(const Clave &clave);

struct ComprobacionNombre {
    enum class Validez {
        Valido,
        Confirmar,  // spaces at either end: allowed once the author confirms
        NoValido,
    };
    Validez validez = Validez::Valido;
    // Why, in Spanish, as the checker says it; with Valido, a warning or empty.
    QString mensaje;
};

// A name as the checker judges it (not empty, no "/", "\" or control
// character) and unique in the key, the species at excepto left out (the one
// being renamed; -1 for none).
ComprobacionNombre comprobarNombre(const Clave &clave, const QString &nombre, int excepto = -1);
