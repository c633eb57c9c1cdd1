#pragma once

#include <QRect>
#include <QSize>

// Window geometry is designed in twips. Qt measures in device-independent
// pixels, which it scales on high-density screens, so a fixed 15 twips per
// pixel (96 dots per inch) keeps every control in proportion on any screen.
namespace twips {

inline constexpr int kPorPixel = 15;

// To the nearest pixel.
int aPixeles(int enTwips);
constexpr int desdePixeles(int pixeles) { return pixeles * kPorPixel; }

QSize aPixeles(QSize enTwips);
QSize desdePixeles(QSize pixeles);

// A control's left, top, width and height in twips, as a rectangle in pixels.
QRect rectEnPixeles(int izquierda, int arriba, int ancho, int alto);

} // namespace twips
