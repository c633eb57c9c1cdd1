#include "espaciocodigos.h"

EspacioCodigos::EspacioCodigos()
{
    // Position 6 varies fastest, so that numbers sort like the texts "103011".
    for (int i = kNumCaracteristicas - 1; i >= 0; --i) {
        const Caracteristica &c = caracteristicas()[i];
        m_numCodigos[i] = c.codigoMaximo().unicode() - u'0' + 1;
        m_pasoCombinacion[i] = m_numCombinaciones;
        m_pasoPatron[i] = m_numPatrones;
        m_numCombinaciones *= m_numCodigos[i];
        m_numPatrones *= m_numCodigos[i] + 1;
    }
}

int EspacioCodigos::combinacion(const Codigos &codigos) const
{
    int n = 0;
    for (int i = 0; i < kNumCaracteristicas; ++i)
        n += codigos[i] * m_pasoCombinacion[i];
    return n;
}

EspacioCodigos::Codigos EspacioCodigos::codigosDe(int combinacion) const
{
    Codigos codigos{};
    for (int i = 0; i < kNumCaracteristicas; ++i)
        codigos[i] = combinacion / m_pasoCombinacion[i] % m_numCodigos[i];
    return codigos;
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
            respuestas.append(QStringLiteral("%1: «%2»").arg(car.titulo.trimmed(),
                                                             car.respuestas[c + 1]));
        }
    }
    if (respuestas.isEmpty())
        return QStringLiteral("todas las preguntas en «%1»").arg(kSinRespuesta);
    if (respuestas.size() < kNumCaracteristicas)
        respuestas.append(QStringLiteral("las demás en «%1»").arg(kSinRespuesta));
    return respuestas.join(QStringLiteral("; "));
}
