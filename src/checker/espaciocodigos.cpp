/*
 * Turns the engine's combination and Patron numbers into the texts the checker shows. Each code is
 * written as one digit, a placeholder marks a question a Patron leaves open, and answers can be
 * spelled out by question title.
 */
#include "espaciocodigos.h"

#include "tabla.h"

EspacioCodigos::EspacioCodigos()
    : motor::EspacioCodigos(motor::espacioDeCodigos())
{
}

QString EspacioCodigos::textoDeCombinacion(int combinacion) const
{
    QString texto;
    for (const int c : codigosDe(combinacion))
        texto += QChar(u'0' + c);
    return texto;
}

QString EspacioCodigos::textoDePatron(int patron) const
{
    QString texto;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        const int c = codigoEnPatron(patron, i);
        texto += c < 0 ? kCodigoSinRespuesta : QChar(u'0' + c);
    }
    return texto;
}

QString EspacioCodigos::respuestasDePatron(int patron) const
{
    QStringList respuestas;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        const int c = codigoEnPatron(patron, i);
        if (c >= 0) {
            const Caracteristica &car = caracteristicas()[i];
            // Code c is read from entry c + 1 of the question's answer list.
            respuestas.append(QStringLiteral("%1: «%2»").arg(car.titulo.trimmed(),
                                                             car.respuestas[c + 1]));
        }
    }
    // When every question is open there is one sentence. When only some are open, a closing clause
    // covers the rest. When none are open, nothing is added.
    if (respuestas.isEmpty())
        return QStringLiteral("todas las preguntas en «%1»").arg(kSinRespuesta);
    if (respuestas.size() < kNumCaracteristicas)
        respuestas.append(QStringLiteral("las demás en «%1»").arg(kSinRespuesta));
    return respuestas.join(QStringLiteral("; "));
}
