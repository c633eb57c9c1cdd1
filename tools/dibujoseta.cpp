/*
 * Draws the parts of a specimen with QPainter from the answer tables. It draws a stem outline, a
 * diagonal net clipped to that outline, a domed cap over a band of pores, and a cut slice whose
 * flesh can turn blue. Callers pass a Seta and pixel sizes and choose where each part goes. They
 * draw the stem before the cap so the cap's rim covers the stem's top. tablasCompletas is checked
 * before drawing begins.
 */
#include "dibujoseta.h"

#include "caracteristicas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

bool tablasCompletas()
{
    const std::array<std::size_t, kNumCaracteristicas> tamanos{
        kCuticula.size(), kPie.size(), kReticulo.size(),
        kPoros.size(), kCambioAlCorte.size(), kCarne.size()};
    for (const Caracteristica &c : caracteristicas()) {
        // Each characteristic has one answer more than its table has entries. Its posicion, from 1
        // to kNumCaracteristicas, selects the table.
        if (tamanos[std::size_t(c.posicion - 1)] != std::size_t(c.respuestas.size() - 1))
            return false;
    }
    return true;
}

QPainterPath contornoPie(double cx, double arriba, double suelo, double ancho)
{
    const double alto = suelo - arriba;
    QPainterPath pie;
    // For ancho 100 the stem is 64 wide at the top and 96 at the ground; the controls at 0.70
    // swell the base beyond that.
    pie.moveTo(cx - ancho * 0.32, arriba);
    pie.cubicTo(cx - ancho * 0.40, arriba + alto * 0.45,
                cx - ancho * 0.70, arriba + alto * 0.75,
                cx - ancho * 0.48, suelo);
    // The control point below the ground rounds the base's underside.
    pie.quadTo(cx, suelo + ancho * 0.22, cx + ancho * 0.48, suelo);
    pie.cubicTo(cx + ancho * 0.70, arriba + alto * 0.75,
                cx + ancho * 0.40, arriba + alto * 0.45,
                cx + ancho * 0.32, arriba);
    pie.closeSubpath();
    return pie;
}

void dibujarReticulo(QPainter &p, const QPainterPath &pie, double arriba, double alto,
                     double parte, const QColor &tono, int celdas)
{
    // A share of zero, as for the answer without a net, draws nothing.
    if (parte <= 0)
        return;
    const QRectF caja = pie.boundingRect();
    p.save();
    p.setClipPath(pie);
    // The clip is the stem's outline cut to the top alto × parte of its height; for parte 0.4 only
    // the upper 40 % gets the net.
    p.setClipRect(QRectF(caja.left(), arriba, caja.width(), alto * parte), Qt::IntersectClip);
    // With celdas 7 the pen is a fortieth of the stem's width. With fewer cells it is heavier, for
    // example 4.4 for width 100 and celdas 4.
    p.setPen(QPen(tono.darker(150), qMax(1.0, caja.width() / 40 * 7 / celdas)));
    const double paso = qMax(5.0, caja.width() / celdas);
    // Each line runs one box height across and one down, so it slopes at 45°. Starting a full
    // height to the left lets the first lines still reach the box's lower-left corner.
    for (double x = caja.left() - caja.height(); x < caja.right(); x += paso) {
        p.drawLine(QPointF(x, caja.top()), QPointF(x + caja.height(), caja.bottom()));
        p.drawLine(QPointF(x + caja.height(), caja.top()), QPointF(x, caja.bottom()));
    }
    // Restoring removes the clip and pen, so later drawing is not cut to the stem.
    p.restore();
}

void dibujarSombrero(QPainter &p, const Seta &seta, const QPointF &centro, double ancho,
                     double alto)
{
    // Underside first: the pores show as a band below the cap's rim.
    const QRectF poros(centro.x() - ancho / 2, centro.y() - alto * 0.12, ancho, alto * 0.30);
    p.setPen(Qt::NoPen);
    p.setBrush(seta.poros);
    p.drawEllipse(poros);

    QPainterPath cupula;
    cupula.moveTo(centro.x() - ancho / 2, centro.y());
    cupula.cubicTo(centro.x() - ancho / 2, centro.y() - alto * 1.05,
                   centro.x() + ancho / 2, centro.y() - alto * 1.05,
                   centro.x() + ancho / 2, centro.y());
    // The quadratic returns to the left rim through a point just below centro, which gives the cap
    // a slightly curved underside.
    cupula.quadTo(centro.x(), centro.y() + alto * 0.10, centro.x() - ancho / 2, centro.y());

    QRadialGradient luz(centro.x() - ancho * 0.15, centro.y() - alto * 0.75, ancho * 0.7);
    luz.setColorAt(0, seta.cuticula.arriba.lighter(115));
    luz.setColorAt(0.55, seta.cuticula.arriba);
    luz.setColorAt(1, seta.cuticula.abajo);
    p.setBrush(luz);
    // The pen and brush set here stay on the painter after the function returns.
    p.setPen(QPen(seta.cuticula.abajo.darker(140), qMax(1.0, ancho / 160)));
    p.drawPath(cupula);
}

void dibujarCorte(QPainter &p, const Seta &seta, const QRectF &trozo)
{
    QPainterPath corte;
    corte.moveTo(trozo.bottomLeft());
    // The ellipse is twice the slice's height and centred on its bottom edge, so the arc from 180°
    // to 0° is a half-dome resting on that edge.
    corte.arcTo(QRectF(trozo.left(), trozo.top(), trozo.width(), trozo.height() * 2), 180, -180);
    corte.closeSubpath();

    p.setPen(QPen(seta.cuticula.abajo, qMax(2.0, trozo.height() / 8)));
    p.setBrush(seta.carne);
    p.drawPath(corte);

    // cambio is an opacity: 0 leaves the flesh untinted. Otherwise the blue fades from that alpha
    // at the bottom edge to clear at 80 % of the way up.
    if (seta.cambio > 0) {
        QColor azul = kAzulCorte;
        azul.setAlpha(seta.cambio);
        QColor nada = kAzulCorte;
        nada.setAlpha(0);
        QLinearGradient tinte(0, trozo.bottom(), 0, trozo.top());
        tinte.setColorAt(0, azul);
        tinte.setColorAt(0.8, nada);
        p.setPen(Qt::NoPen);
        p.setBrush(tinte);
        p.drawPath(corte);
    }
}
