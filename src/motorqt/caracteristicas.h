#pragma once

#include "tabla.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The six characteristics of a specimen, their answers and the one-character
// code each answer stands for, as the windows show them: the engine's table
// (motor::caracteristicas) in Qt's texts.

inline constexpr int kNumCaracteristicas = motor::kNumCaracteristicas;

// The answer every list begins with: the characteristic is left unanswered.
inline const QString kSinRespuesta =
    QString::fromUtf8(motor::kSinRespuesta.data(), qsizetype(motor::kSinRespuesta.size()));
inline constexpr QChar kCodigoSinRespuesta = char16_t(motor::kCodigoSinRespuesta);

struct Caracteristica {
    int posicion;          // 1 to 6, its place in the Patron
    QString titulo;        // the caption text
    QStringList respuestas; // in display order, kSinRespuesta first

    // The code of the answer at index i of respuestas: "*" for the first,
    // then "0", "1", "2"… in list order.
    static QChar codigoDeIndice(qsizetype indice);

    // The code of the answer whose text is exactly equal to textoMostrado;
    // no code when none is.
    std::optional<QChar> codigoDe(const QString &textoMostrado) const;

    // The highest digit a record may hold at this position.
    QChar codigoMaximo() const { return codigoDeIndice(respuestas.size() - 1); }
};

// The six characteristics in Patron order (position 1 first).
const std::array<Caracteristica, kNumCaracteristicas> &caracteristicas();

using TextosMostrados = std::array<QString, kNumCaracteristicas>;

// The Patron: the codes of the six shown texts joined in position order. A text
// that is none of its characteristic's answers adds no character, so the
// Patron is then shorter than six and later codes move forward.
QString construirPatron(const TextosMostrados &textos);
