/*
 * Turns a check's confusion dangers and its answer-photo tally into text lines for the terminal
 * and into JSON values, each text writer paired with a JSON one built from the same fields.
 * Species are named by index through the check's own species list, and combinations are spelled by
 * one code space shared by every call.
 */
#include "salidaadjuntos.h"

#include "nombres.h"

#include <QJsonArray>

namespace {

// Built on the first call and reused by every later one, in text and JSON alike.
const EspacioCodigos &espacioDeCodigos()
{
    static const EspacioCodigos espacio;
    return espacio;
}

QString nombreDe(const Comprobacion &comprobacion, int especie)
{
    return comprobacion.especies.at(especie).nombre;
}

} // namespace

void escribirPeligros(QTextStream &salida, const Comprobacion &comprobacion)
{
    for (const PeligroDeConfusion &p : comprobacion.peligros) {
        salida << "¡Peligro! " << citar(nombreDe(comprobacion, p.especie)) << " se confunde con "
               << citar(nombreDe(comprobacion, p.mortal))
               << ", que es mortal, y ninguna respuesta las separa: las dos salen con "
               << espacioDeCodigos().textoDeCombinacion(p.combinacion);
        // compartidas counts every combination the pair shares, the one shown included: with 3 the
        // line ends "(y con 2 combinaciones más)", with 2 "(y con 1 combinación más)".
        if (p.compartidas > 1)
            salida << " (y con " << p.compartidas - 1
                   << (p.compartidas == 2 ? " combinación más" : " combinaciones más") << ')';
        salida << ".\n";
    }
    // A blank line parts the dangers from what follows, only when any were written.
    if (!comprobacion.peligros.isEmpty())
        salida << '\n';
}

QJsonArray peligrosEnJson(const Comprobacion &comprobacion)
{
    QJsonArray peligros;
    for (const PeligroDeConfusion &p : comprobacion.peligros)
        peligros.append(QJsonObject{
            {"especie", nombreDe(comprobacion, p.especie)},
            {"mortal", nombreDe(comprobacion, p.mortal)},
            {"combinacion", espacioDeCodigos().textoDeCombinacion(p.combinacion)},
            {"compartidas", p.compartidas},
        });
    return peligros;
}

void escribirFotosDeRespuestas(QTextStream &salida, const FotosDeRespuestas &fotos)
{
    if (!fotos.hayCarpeta)
        return;
    salida << "\nFotos de las respuestas (" << kCarpetaRespuestas << "): ";
    if (fotos.faltan.isEmpty()) {
        salida << "están las " << fotos.respuestas << ".\n";
        return;
    }
    // With one picture missing of 12 this reads "falta 1 de 12 (name)"; the names come in the
    // order the list holds them.
    salida << (fotos.faltan.size() == 1 ? "falta " : "faltan ") << fotos.faltan.size() << " de " << fotos.respuestas << " ("
           << fotos.faltan.join(QStringLiteral(", ")) << "); esas respuestas se muestran sin "
           << "foto.\n";
}

QJsonObject fotosDeRespuestasEnJson(const FotosDeRespuestas &fotos)
{
    return {
        {"carpeta", fotos.hayCarpeta},
        {"respuestas", fotos.respuestas},
        {"faltan", QJsonArray::fromStringList(fotos.faltan)},
    };
}
