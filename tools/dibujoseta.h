#pragma once

// How the sample key draws a specimen: the colours and marks each answer
// stands for and the parts they are drawn on, shared by the species'
// photographs (generar_fotos) and the answers' pictures (generar_respuestas),
// so that a picture of an answer looks like that answer on a photograph.

#include <QColor>
#include <QPainterPath>

#include <array>

class QPainter;
class QPointF;
class QRectF;

// Two tones per answer: the upper (or lighter) and the lower (or darker) part.
struct Tonos {
    QColor arriba;
    QColor abajo;
};

// Position 1, in answer order.
inline const std::array<Tonos, 7> kCuticula{{
    {QColor(236, 228, 214), QColor(214, 196, 190)}, // Blanco, blanco con tonos rosados, gris o crema
    {QColor(150, 102, 58), QColor(104, 66, 36)},    // Marrón, pardo u ocre
    {QColor(214, 84, 96), QColor(170, 40, 52)},     // Rosado o rojo
    {QColor(176, 176, 118), QColor(140, 82, 120)},  // Gris amarillento o gris verdoso, con tonos rojo violáceos
    {QColor(226, 122, 84), QColor(168, 74, 44)},    // Rosado anaranjado o rojo cobrizo
    {QColor(236, 204, 64), QColor(206, 164, 36)},   // Amarillo
    {QColor(158, 158, 118), QColor(126, 132, 96)},  // Grís oliváceo o beige verdoso
}};

// Position 2, in answer order: top of the stem, then its base.
inline const std::array<Tonos, 7> kPie{{
    {QColor(222, 204, 170), QColor(170, 128, 86)}, // Pardo, ocre, blanco o marrón con tonos blancos
    {QColor(224, 178, 70), QColor(196, 52, 52)},   // Rojo, rosa o rojo sobre amarillo
    {QColor(200, 52, 48), QColor(232, 200, 70)},   // Rojo y amarillo en la base
    {QColor(238, 210, 84), QColor(220, 186, 60)},  // Amarillo
    {QColor(238, 208, 80), QColor(206, 70, 80)},   // Amarillo y rojo o rosa en la base
    {QColor(236, 206, 86), QColor(140, 96, 54)},   // Amarillo y marrón
    {QColor(240, 200, 190), QColor(182, 36, 40)},  // Amarillo, blanco o rosa en el medio y rojo en la base
}};

// Position 3: how much of the stem, from the top, bears the net.
inline const std::array<double, 3> kReticulo{
    1.0,  // Enteramente
    0.4,  // Sólo en alguna parte
    0.0,  // Sin retículo
};

// Position 4.
inline const std::array<QColor, 2> kPoros{
    QColor(214, 198, 62), // Amarillo o amarillo verdoso
    QColor(214, 76, 40),  // Amarillo manchado de rojo, rojo anaranjado o rojo
};

// Position 5: the blue that spreads over cut flesh, as opacity.
inline const std::array<int, 3> kCambioAlCorte{
    210, // Sí, intensamente
    90,  // Sí, ligeramente
    0,   // Nada
};

// Position 6.
inline const std::array<QColor, 2> kCarne{
    QColor(248, 246, 236), // Blanco
    QColor(244, 222, 120), // Amarillento o amarillo
};

inline const QColor kAzulCorte(40, 80, 190);
inline const QColor kGris(160, 160, 160);

// Every table above must hold one entry per answer of its characteristic.
bool tablasCompletas();

struct Seta {
    Tonos cuticula;
    Tonos pie;
    double reticulo; // share of the stem's height, from the top
    QColor poros;
    int cambio;      // opacity of the blue on the cut flesh
    QColor carne;
};

// The stem's outline: narrower at the top, a swollen base resting on the ground.
QPainterPath contornoPie(double cx, double arriba, double suelo, double ancho);

// The net over the share parte of the stem's height, from its top: lines
// celdas to the stem's width, heavier the fewer they are.
void dibujarReticulo(QPainter &p, const QPainterPath &pie, double arriba, double alto,
                     double parte, const QColor &tono, int celdas = 7);

void dibujarSombrero(QPainter &p, const Seta &seta, const QPointF &centro, double ancho,
                     double alto);

// A slice cut from a cap lying on the ground: its flesh, turning blue from
// the cut edge when it does.
void dibujarCorte(QPainter &p, const Seta &seta, const QRectF &trozo);
