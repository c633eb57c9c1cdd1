/*
 * Presents the engine's characteristic table in Qt types and turns six displayed answer texts into
 * a Patron by exact text lookup in each list.
 */
#include "caracteristicas.h"

QChar Caracteristica::codigoDeIndice(qsizetype indice)
{
    // Index 3 gives "2"; index 0, "¿?", gives "*".
    return indice == 0 ? kCodigoSinRespuesta : QChar(u'0' + char16_t(indice - 1));
}

std::optional<QChar> Caracteristica::codigoDe(const QString &textoMostrado) const
{
    const qsizetype indice = respuestas.indexOf(textoMostrado);
    if (indice < 0)
        return std::nullopt;
    return codigoDeIndice(indice);
}

const std::array<Caracteristica, kNumCaracteristicas> &caracteristicas()
{
    // The engine's table, as the texts the windows show.
    static const std::array<Caracteristica, kNumCaracteristicas> tabla = [] {
        // Only the title and the answers are carried over, converted from UTF-8; the short name
        // stays in the engine's table.
        const auto texto = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
        std::array<Caracteristica, kNumCaracteristicas> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const motor::Caracteristica &m = motor::caracteristicas()[i];
            t[i] = {m.posicion, texto(m.titulo), {}};
            for (const std::string_view r : m.respuestas)
                t[i].respuestas.append(texto(r));
        }
        return t;
    }();
    return tabla;
}

QString construirPatron(const TextosMostrados &textos)
{
    QString patron;
    for (const Caracteristica &c : caracteristicas()) {
        // Positions run from 1, so position 1 reads textos[0].
        if (const auto codigo = c.codigoDe(textos[c.posicion - 1]))
            patron += *codigo;
    }
    return patron;
}
