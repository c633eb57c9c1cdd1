// generar_respuestas <carpeta-respuestas>
//
// Draws the picture of every answer of the key, the part in question shown as
// that answer has it, and writes it as <carpeta-respuestas>/<question>-<code>.jpg:
// the cap in the cap's colour, the stem in the stem's (both colours where
// they are, when the answer names two), the stem with its net over all of
// it, over part of it or none, the pores, and a cut slice of flesh in its
// colour or turning blue. Square, plain ground, large shapes: legible from
// 64 to 256 pixels. It draws no text, so it runs without any window system.

#include "caracteristicas.h"
#include "dibujoseta.h"
#include "fotosrespuestas.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kLado = 256;
const QColor kFondo(214, 220, 204);
// The parts an answer does not speak of, in plain neutral tones.
const Tonos kNeutro{QColor(200, 186, 160), QColor(150, 128, 96)};

void dibujarPie(QPainter &p, const Tonos &tonos, double parteReticulo)
{
    const double arriba = kLado * 0.16, suelo = kLado * 0.88, ancho = kLado * 0.36;
    const QPainterPath pie = contornoPie(kLado / 2.0, arriba, suelo, ancho);
    QLinearGradient tono(0, arriba, 0, suelo);
    tono.setColorAt(0, tonos.arriba);
    tono.setColorAt(0.45, tonos.arriba);
    tono.setColorAt(1, tonos.abajo);
    p.setBrush(tono);
    p.setPen(QPen(tonos.abajo.darker(150), 3));
    p.drawPath(pie);
    dibujarReticulo(p, pie, arriba, suelo - arriba, parteReticulo, tonos.arriba.darker(120), 4);
    // The cap's rim above, cut by the picture's edge: the stem's top is its top.
    p.setPen(Qt::NoPen);
    p.setBrush(kNeutro.abajo);
    p.drawEllipse(QRectF(kLado * 0.08, -kLado * 0.10, kLado * 0.84, kLado * 0.30));
}

void dibujarSombreroSolo(QPainter &p, const Tonos &cuticula, const QColor &poros)
{
    Seta seta{};
    seta.cuticula = cuticula;
    seta.poros = poros;
    dibujarSombrero(p, seta, QPointF(kLado / 2.0, kLado * 0.70), kLado * 0.90, kLado * 0.62);
}

// The cap tipped over: its underside of pores, round, with the stem's stump.
void dibujarPoros(QPainter &p, const QColor &poros)
{
    const QRectF disco(kLado * 0.08, kLado * 0.08, kLado * 0.84, kLado * 0.84);
    p.setPen(QPen(kNeutro.abajo, kLado * 0.05));
    p.setBrush(poros);
    p.drawEllipse(disco);
    p.setPen(Qt::NoPen);
    p.setBrush(poros.darker(135));
    const double paso = kLado * 0.07;
    for (double y = disco.top() + paso; y < disco.bottom(); y += paso) {
        for (double x = disco.left() + paso; x < disco.right(); x += paso) {
            if (QLineF(QPointF(x, y), disco.center()).length() < disco.width() * 0.40)
                p.drawEllipse(QPointF(x, y), kLado * 0.014, kLado * 0.014);
        }
    }
    p.setBrush(kNeutro.arriba);
    p.setPen(QPen(kNeutro.abajo, 2));
    p.drawEllipse(disco.center(), kLado * 0.13, kLado * 0.13);
}

void dibujarCarne(QPainter &p, const QColor &carne, int cambio)
{
    Seta seta{};
    seta.cuticula = kNeutro;
    seta.carne = carne;
    seta.cambio = cambio;
    dibujarCorte(p, seta, QRectF(kLado * 0.06, kLado * 0.22, kLado * 0.88, kLado * 0.62));
}

QImage dibujar(int pregunta, std::size_t codigo)
{
    QImage imagen(kLado, kLado, QImage::Format_RGB32);
    imagen.fill(kFondo);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    switch (pregunta) {
    case 1: dibujarSombreroSolo(p, kCuticula[codigo], kNeutro.arriba); break;
    case 2: dibujarPie(p, kPie[codigo], 0); break;
    case 3: dibujarPie(p, kPie[0], kReticulo[codigo]); break;
    case 4: dibujarPoros(p, kPoros[codigo]); break;
    case 5: dibujarCarne(p, kCarne[1], kCambioAlCorte[codigo]); break;
    default: dibujarCarne(p, kCarne[codigo], 0);
    }
    p.end();
    return imagen;
}

int fallo(const QString &mensaje)
{
    std::fputs(qPrintable(QStringLiteral("generar_respuestas: ") + mensaje + u'\n'), stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 2)
        return fallo(QStringLiteral("uso: generar_respuestas <carpeta-respuestas>"));
    if (!tablasCompletas())
        return fallo(QStringLiteral("los dibujos no corresponden a las respuestas de la clave"));
    const QDir carpeta(argumentos.at(1));
    if (!carpeta.mkpath(QStringLiteral(".")))
        return fallo(QStringLiteral("no se puede crear %1").arg(carpeta.path()));

    for (const Caracteristica &c : caracteristicas()) {
        for (std::size_t codigo = 0; codigo + 1 < std::size_t(c.respuestas.size()); ++codigo) {
            const QString ruta = carpeta.filePath(QString::fromStdString(
                motor::ficheroFotoRespuesta(c.posicion, int(codigo))));
            QImageWriter escritor(ruta, "jpeg");
            escritor.setQuality(85);
            if (!escritor.write(dibujar(c.posicion, codigo)))
                return fallo(QStringLiteral("no se puede escribir %1: %2").arg(ruta, escritor.errorString()));
        }
    }
    return 0;
}
