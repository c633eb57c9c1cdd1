#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringView>

// Text rules shared by the key and the windows: every comparison is exact
// (case, accents and spaces count, nothing is trimmed); positions are counted
// from 1, and a position past the end reads as the empty text.
namespace texto {

// The text from `posicion` to its end.
template <typename View>
constexpr View desde(View text, qsizetype posicion)
{
    if (posicion < 1 || posicion > text.size())
        return {};
    return text.sliced(posicion - 1);
}

// What a window shows of a text that the program keeps whole. A broken code
// file can hold a name of megabytes, which costs a window time in proportion
// to its length wherever it is measured, laid out or handed to the window
// system, and which as a window's caption exceeds the largest request an X
// server takes, so that the connection, and the program, end. A window shows
// at most the first kCaracteresMostrados characters and an ellipsis.
inline constexpr qsizetype kCaracteresMostrados = 300;

inline QString paraMostrar(const QString &text)
{
    if (text.size() <= kCaracteresMostrados)
        return text;
    // A character outside the Basic Multilingual Plane is never split in two.
    const qsizetype corte = text.at(kCaracteresMostrados - 1).isHighSurrogate()
        ? kCaracteresMostrados - 1
        : kCaracteresMostrados;
    return text.first(corte) + u'…';
}

// A number as Spanish writes it, its thousands grouped: "100.000".
inline QString numero(qint64 n)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(n);
}

// A count and its noun in agreement: "1 especie", "2 especies", "0 errores".
inline QString cantidad(qint64 n, const QString &singular, const QString &plural)
{
    return numero(n) + u' ' + (n == 1 ? singular : plural);
}

} // namespace texto
