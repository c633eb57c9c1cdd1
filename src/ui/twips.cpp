#include "twips.h"

namespace twips {

int aPixeles(int enTwips)
{
    // Round half away from zero; a whole number of twips is never exactly
    // half a pixel away from two neighbours anyway.
    const int mitad = kPorPixel / 2;
    return enTwips >= 0 ? (enTwips + mitad) / kPorPixel : -((-enTwips + mitad) / kPorPixel);
}

QSize aPixeles(QSize enTwips)
{
    return {aPixeles(enTwips.width()), aPixeles(enTwips.height())};
}

QSize desdePixeles(QSize pixeles)
{
    return {desdePixeles(pixeles.width()), desdePixeles(pixeles.height())};
}

QRect rectEnPixeles(int izquierda, int arriba, int ancho, int alto)
{
    return {aPixeles(izquierda), aPixeles(arriba), aPixeles(ancho), aPixeles(alto)};
}

} // namespace twips
