#pragma once

#include "clave.h"
#include "determinacion.h"
#include "lectorcodigos.h"

#include <QStringList>

// What a key means to the hunter, worked out from the model alone: for a
// Patron, the names the program must list when the key is saved, in order. A
// kept-aside line of seven characters or more still takes part, as the
// program reads it.
inline QStringList listadoEsperado(const Clave &clave, const QByteArray &patron)
{
    QStringList lista;
    const auto listar = [&](const QString &nombre) {
        if (lista.isEmpty() || lista.constLast() != nombre)
            lista.append(nombre);
    };
    qsizetype a = 0;
    const auto apartadasHasta = [&](int posicion) {
        for (; a < clave.apartadas().size() && clave.apartadas()[a].posicion <= posicion; ++a) {
            const QByteArray &linea = clave.apartadas()[a].bytes;
            if (linea.size() >= kLongitudMinimaRegistro && coincide(patron, linea))
                listar(decodificarNombre(nombreDeRegistro(linea)));
        }
    };
    for (int e = 0; e < clave.numEspecies(); ++e) {
        apartadasHasta(e);
        for (const Combinacion &c : clave.especie(e).combinaciones) {
            if (coincide(patron, c.comoTexto())) {
                listar(clave.especie(e).nombre);
                break;
            }
        }
    }
    apartadasHasta(clave.numEspecies());
    if (lista.isEmpty())
        lista.append(kEntradaSinResultados);
    return lista;
}

// Every Patron the six drop-downs can form.
inline QList<QByteArray> todosLosPatrones()
{
    QList<QByteArray> patrones{QByteArray()};
    for (const Caracteristica &c : caracteristicas()) {
        QList<QByteArray> siguientes;
        for (const QByteArray &p : std::as_const(patrones)) {
            for (qsizetype r = 0; r < c.respuestas.size(); ++r)
                siguientes.append(p + char(Caracteristica::codigoDeIndice(r).toLatin1()));
        }
        patrones = siguientes;
    }
    return patrones;
}
