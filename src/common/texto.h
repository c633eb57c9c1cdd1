#pragma once

#include <QByteArrayView>
#include <QStringView>

// Text rules shared by the key and the windows: every comparison is exact
// (case, accents and spaces count, nothing is trimmed); positions are counted
// from 1, and a position past the end reads as the empty text.
namespace texto {

template <typename View>
constexpr View caracterEn(View text, qsizetype posicion)
{
    if (posicion < 1 || posicion > text.size())
        return {};
    return text.sliced(posicion - 1, 1);
}

template <typename View>
constexpr View desde(View text, qsizetype posicion)
{
    if (posicion < 1 || posicion > text.size())
        return {};
    return text.sliced(posicion - 1);
}

} // namespace texto
