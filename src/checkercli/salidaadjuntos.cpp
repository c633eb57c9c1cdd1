#include "salidaadjuntos.h"

#include <QJsonArray>

void escribirFotosDeRespuestas(QTextStream &salida, const FotosDeRespuestas &fotos)
{
    if (!fotos.hayCarpeta)
        return;
    salida << "\nFotos de las respuestas (" << kCarpetaRespuestas << "): ";
    if (fotos.faltan.isEmpty()) {
        salida << "están las " << fotos.respuestas << ".\n";
        return;
    }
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
