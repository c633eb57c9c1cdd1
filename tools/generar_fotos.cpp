// generar_fotos <codigos.dat> <carpeta-imgs>
//
// Draws a stylised photograph for every species of a code file, from that
// species' own codes (the first record of each name), and writes it as
// <carpeta-imgs>/<name>.jpg. Used by the build to furnish the program folder
// with sample pictures. It draws no text, so it runs without any window system.

#include "caracteristicas.h"
#include "determinacion.h"
#include "lectorcodigos.h"
#include "rutafoto.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <QString>

#include <array>
#include <cstdio>
#include <optional>

namespace {

// Two tones per answer: the upper (or lighter) and the lower (or darker) part.
struct Tonos {
    QColor arriba;
    QColor abajo;
};

// Position 1, in answer order.
const std::array<Tonos, 7> kCuticula{{
    {QColor(236, 228, 214), QColor(214, 196, 190)}, // Blanco, blanco con tonos rosados, gris o crema
    {QColor(150, 102, 58), QColor(104, 66, 36)},    // Marrón, pardo u ocre
    {QColor(214, 84, 96), QColor(170, 40, 52)},     // Rosado o rojo
    {QColor(176, 176, 118), QColor(140, 82, 120)},  // Gris amarillento o gris verdoso, con tonos rojo violáceos
    {QColor(226, 122, 84), QColor(168, 74, 44)},    // Rosado anaranjado o rojo cobrizo
    {QColor(236, 204, 64), QColor(206, 164, 36)},   // Amarillo
    {QColor(158, 158, 118), QColor(126, 132, 96)},  // Grís oliváceo o beige verdoso
}};

// Position 2, in answer order: top of the stem, then its base.
const std::array<Tonos, 7> kPie{{
    {QColor(222, 204, 170), QColor(170, 128, 86)}, // Pardo, ocre, blanco o marrón con tonos blancos
    {QColor(224, 178, 70), QColor(196, 52, 52)},   // Rojo, rosa o rojo sobre amarillo
    {QColor(200, 52, 48), QColor(232, 200, 70)},   // Rojo y amarillo en la base
    {QColor(238, 210, 84), QColor(220, 186, 60)},  // Amarillo
    {QColor(238, 208, 80), QColor(206, 70, 80)},   // Amarillo y rojo o rosa en la base
    {QColor(236, 206, 86), QColor(140, 96, 54)},   // Amarillo y marrón
    {QColor(240, 200, 190), QColor(182, 36, 40)},  // Amarillo, blanco o rosa en el medio y rojo en la base
}};

// Position 3: how much of the stem, from the top, bears the net.
const std::array<double, 3> kReticulo{
    1.0,  // Enteramente
    0.4,  // Sólo en alguna parte
    0.0,  // Sin retículo
};

// Position 4.
const std::array<QColor, 2> kPoros{
    QColor(214, 198, 62), // Amarillo o amarillo verdoso
    QColor(214, 76, 40),  // Amarillo manchado de rojo, rojo anaranjado o rojo
};

// Position 5: the blue that spreads over cut flesh, as opacity.
const std::array<int, 3> kCambioAlCorte{
    210, // Sí, intensamente
    90,  // Sí, ligeramente
    0,   // Nada
};

// Position 6.
const std::array<QColor, 2> kCarne{
    QColor(248, 246, 236), // Blanco
    QColor(244, 222, 120), // Amarillento o amarillo
};

const QColor kAzulCorte(40, 80, 190);
const QColor kGris(160, 160, 160);

// The value of a code in its table, or nothing for a code outside it.
template <typename T, std::size_t N>
std::optional<T> segun(const std::array<T, N> &tabla, QByteArrayView registro, int posicion)
{
    const int indice = registro.at(posicion - 1) - '0';
    if (indice < 0 || std::size_t(indice) >= N)
        return std::nullopt;
    return tabla[std::size_t(indice)];
}

// Every table above must hold one entry per answer of its characteristic.
bool tablasCompletas()
{
    const std::array<std::size_t, kNumCaracteristicas> tamanos{
        kCuticula.size(), kPie.size(), kReticulo.size(),
        kPoros.size(), kCambioAlCorte.size(), kCarne.size()};
    for (const Caracteristica &c : caracteristicas()) {
        if (tamanos[std::size_t(c.posicion - 1)] != std::size_t(c.respuestas.size() - 1))
            return false;
    }
    return true;
}

// FNV-1a over the name's UTF-8 bytes: the same picture on every build.
quint32 huella(const QString &nombre)
{
    quint32 h = 2166136261u;
    for (const char c : nombre.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// A fraction in [0, 1) taken from 8 bits of the hash.
double fraccion(quint32 h, int byte)
{
    return double((h >> (8 * byte)) & 0xFF) / 256.0;
}

struct Seta {
    Tonos cuticula;
    Tonos pie;
    double reticulo; // share of the stem's height, from the top
    QColor poros;
    int cambio;      // opacity of the blue on the cut flesh
    QColor carne;
};

Seta setaDe(QByteArrayView registro)
{
    const Tonos gris{kGris, kGris.darker(130)};
    return {
        segun(kCuticula, registro, 1).value_or(gris),
        segun(kPie, registro, 2).value_or(gris),
        segun(kReticulo, registro, 3).value_or(0.0),
        segun(kPoros, registro, 4).value_or(kGris),
        segun(kCambioAlCorte, registro, 5).value_or(0),
        segun(kCarne, registro, 6).value_or(kGris),
    };
}

void dibujarFondo(QPainter &p, const QSizeF &tam, double suelo)
{
    QLinearGradient cielo(0, 0, 0, suelo);
    cielo.setColorAt(0, QColor(196, 206, 186));
    cielo.setColorAt(1, QColor(122, 142, 106));
    p.fillRect(QRectF(0, 0, tam.width(), suelo), cielo);

    QLinearGradient tierra(0, suelo, 0, tam.height());
    tierra.setColorAt(0, QColor(96, 84, 58));
    tierra.setColorAt(1, QColor(66, 56, 40));
    p.fillRect(QRectF(0, suelo, tam.width(), tam.height() - suelo), tierra);
}

// The stem's outline: narrower at the top, a swollen base resting on the ground.
QPainterPath contornoPie(double cx, double arriba, double suelo, double ancho)
{
    const double alto = suelo - arriba;
    QPainterPath pie;
    pie.moveTo(cx - ancho * 0.32, arriba);
    pie.cubicTo(cx - ancho * 0.40, arriba + alto * 0.45,
                cx - ancho * 0.70, arriba + alto * 0.75,
                cx - ancho * 0.48, suelo);
    pie.quadTo(cx, suelo + ancho * 0.22, cx + ancho * 0.48, suelo);
    pie.cubicTo(cx + ancho * 0.70, arriba + alto * 0.75,
                cx + ancho * 0.40, arriba + alto * 0.45,
                cx + ancho * 0.32, arriba);
    pie.closeSubpath();
    return pie;
}

void dibujarReticulo(QPainter &p, const QPainterPath &pie, double arriba, double alto,
                     double parte, const QColor &tono)
{
    if (parte <= 0)
        return;
    const QRectF caja = pie.boundingRect();
    p.save();
    p.setClipPath(pie);
    p.setClipRect(QRectF(caja.left(), arriba, caja.width(), alto * parte), Qt::IntersectClip);
    p.setPen(QPen(tono.darker(150), qMax(1.0, caja.width() / 40)));
    const double paso = qMax(5.0, caja.width() / 7);
    for (double x = caja.left() - caja.height(); x < caja.right(); x += paso) {
        p.drawLine(QPointF(x, caja.top()), QPointF(x + caja.height(), caja.bottom()));
        p.drawLine(QPointF(x + caja.height(), caja.top()), QPointF(x, caja.bottom()));
    }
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
    cupula.quadTo(centro.x(), centro.y() + alto * 0.10, centro.x() - ancho / 2, centro.y());

    QRadialGradient luz(centro.x() - ancho * 0.15, centro.y() - alto * 0.75, ancho * 0.7);
    luz.setColorAt(0, seta.cuticula.arriba.lighter(115));
    luz.setColorAt(0.55, seta.cuticula.arriba);
    luz.setColorAt(1, seta.cuticula.abajo);
    p.setBrush(luz);
    p.setPen(QPen(seta.cuticula.abajo.darker(140), qMax(1.0, ancho / 160)));
    p.drawPath(cupula);
}

// A slice cut from a cap lying on the ground: its flesh, turning blue from
// the cut edge when it does.
void dibujarCorte(QPainter &p, const Seta &seta, const QRectF &trozo)
{
    QPainterPath corte;
    corte.moveTo(trozo.bottomLeft());
    corte.arcTo(QRectF(trozo.left(), trozo.top(), trozo.width(), trozo.height() * 2), 180, -180);
    corte.closeSubpath();

    p.setPen(QPen(seta.cuticula.abajo, qMax(2.0, trozo.height() / 8)));
    p.setBrush(seta.carne);
    p.drawPath(corte);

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

QImage dibujar(const QString &nombre, QByteArrayView registro)
{
    const Seta seta = setaDe(registro);
    const quint32 h = huella(nombre);
    const int ancho = 320 + int(h % 321);
    const int alto = 240 + int((h >> 9) % 241);

    QImage imagen(ancho, alto, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);

    const double suelo = alto * (0.80 + 0.06 * fraccion(h, 2));
    dibujarFondo(p, imagen.size(), suelo);

    const double escala = qMin(ancho, alto * 4 / 3);
    const double cx = ancho * (0.42 + 0.12 * fraccion(h, 3));
    const double anchoSombrero = escala * (0.48 + 0.14 * fraccion(h, 1));
    const double altoSombrero = anchoSombrero * (0.42 + 0.12 * fraccion(h, 0));
    const double anchoPie = anchoSombrero * (0.30 + 0.10 * fraccion(h, 2));
    const double bordeSombrero = suelo - alto * (0.36 + 0.08 * fraccion(h, 3));

    // Shadow under the specimen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 32, 22, 110));
    p.drawEllipse(QPointF(cx, suelo + anchoPie * 0.10), anchoPie * 1.1, anchoPie * 0.22);

    const QPainterPath pie = contornoPie(cx, bordeSombrero, suelo, anchoPie);
    QLinearGradient tonoPie(0, bordeSombrero, 0, suelo);
    tonoPie.setColorAt(0, seta.pie.arriba);
    tonoPie.setColorAt(0.45, seta.pie.arriba);
    tonoPie.setColorAt(1, seta.pie.abajo);
    p.setBrush(tonoPie);
    p.setPen(QPen(seta.pie.abajo.darker(140), qMax(1.0, anchoPie / 60)));
    p.drawPath(pie);
    dibujarReticulo(p, pie, bordeSombrero, suelo - bordeSombrero, seta.reticulo,
                    seta.pie.arriba);

    dibujarSombrero(p, seta, QPointF(cx, bordeSombrero), anchoSombrero, altoSombrero);

    // The slice lies on the ground strip, whole.
    const double altoTrozo = qMin(anchoSombrero * 0.17, (alto - suelo) * 0.7);
    const double anchoTrozo = altoTrozo / 0.45;
    const double xTrozo = qMin(cx + anchoSombrero * 0.45, ancho - anchoTrozo * 1.1);
    dibujarCorte(p, seta, QRectF(xTrozo, suelo + (alto - suelo - altoTrozo) / 2, anchoTrozo,
                                 altoTrozo));
    p.end();
    return imagen;
}

int fallo(const QString &mensaje)
{
    std::fputs(qPrintable(QStringLiteral("generar_fotos: ") + mensaje + u'\n'), stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing on a QImage without text needs no window system.
    QCoreApplication app(argc, argv);

    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 3)
        return fallo(QStringLiteral("uso: generar_fotos <codigos.dat> <carpeta-imgs>"));
    const QString &rutaCodigos = argumentos.at(1);
    const QDir carpeta(argumentos.at(2));

    if (!tablasCompletas())
        return fallo(QStringLiteral("los colores no corresponden a las respuestas de la clave"));

    LectorCodigos lector;
    if (!lector.abrir(rutaCodigos))
        return fallo(QStringLiteral("no se puede leer %1").arg(rutaCodigos));
    if (!carpeta.mkpath(QStringLiteral(".")))
        return fallo(QStringLiteral("no se puede crear %1").arg(carpeta.path()));

    QSet<QString> hechas;
    while (!lector.alFinal()) {
        const QByteArrayView registro = lector.siguienteLinea();
        if (registro.size() < kLongitudMinimaRegistro)
            continue;
        const QString nombre = decodificarNombre(nombreDeRegistro(registro));
        if (hechas.contains(nombre))
            continue;
        hechas.insert(nombre);

        const QString ruta = carpeta.filePath(ficheroFoto(nombre));
        QImageWriter escritor(ruta, "jpeg");
        escritor.setQuality(85);
        if (!escritor.write(dibujar(nombre, registro)))
            return fallo(QStringLiteral("no se puede escribir %1: %2").arg(ruta, escritor.errorString()));
    }
    lector.cerrar();

    if (hechas.isEmpty())
        return fallo(QStringLiteral("%1 no tiene ninguna especie").arg(rutaCodigos));
    return 0;
}
