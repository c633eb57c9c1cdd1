// generar_fotos <codigos.dat> <carpeta-imgs>
//
// Draws a stylised photograph for every species of a code file, from that
// species' own codes (the first record of each name), and writes it as
// <carpeta-imgs>/<name>.jpg. Used by the build to furnish the program folder
// with sample pictures. It draws no text, so it runs without any window system.

#include "caracteristicas.h"
#include "dibujoseta.h"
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

// The value of a code in its table, or nothing for a code outside it.
template <typename T, std::size_t N>
std::optional<T> segun(const std::array<T, N> &tabla, QByteArrayView registro, int posicion)
{
    // The code is the digit at the characteristic's position in the record. A non-digit or a digit
    // of N or more yields nothing; for example, '5' against the two-entry kPoros does.
    const int indice = registro.at(posicion - 1) - '0';
    if (indice < 0 || std::size_t(indice) >= N)
        return std::nullopt;
    return tabla[std::size_t(indice)];
}

// FNV-1a over the name's UTF-8 bytes: the same picture on every build.
quint32 huella(const QString &nombre)
{
    // FNV-1a's offset basis; the loop xors each byte and multiplies by its prime.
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
    // For byte 2 this takes bits 16–23; 255 gives 0.996, so the result never reaches 1.
    return double((h >> (8 * byte)) & 0xFF) / 256.0;
}


Seta setaDe(QByteArrayView registro)
{
    // A code outside a table is drawn grey. A missing net share or blue opacity is 0, which draws
    // no net and no blue.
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

QImage dibujar(const QString &nombre, QByteArrayView registro)
{
    const Seta seta = setaDe(registro);
    const quint32 h = huella(nombre);
    // The hash gives each name its own size: a width from 320 to 640 and a height from 240 to 480.
    const int ancho = 320 + int(h % 321);
    const int alto = 240 + int((h >> 9) % 241);

    QImage imagen(ancho, alto, QImage::Format_RGB32);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);

    // The ground line lies between 80 % and 86 % of the height, and everything below it is earth.
    const double suelo = alto * (0.80 + 0.06 * fraccion(h, 2));
    dibujarFondo(p, imagen.size(), suelo);

    // In integer arithmetic, width 640 and height 240 give min(640, 320) = 320, so the cap is
    // sized to the narrower of the width and a 4:3 box of the height.
    const double escala = qMin(ancho, alto * 4 / 3);
    const double cx = ancho * (0.42 + 0.12 * fraccion(h, 3));
    const double anchoSombrero = escala * (0.48 + 0.14 * fraccion(h, 1));
    const double altoSombrero = anchoSombrero * (0.42 + 0.12 * fraccion(h, 0));
    // Hash bytes are reused: byte 2 sets both the ground and the stem width, and byte 3 sets both
    // the horizontal position and the stem height.
    const double anchoPie = anchoSombrero * (0.30 + 0.10 * fraccion(h, 2));
    // The cap's rim sits 36 % to 44 % of the image height above the ground, which fixes the stem's
    // height.
    const double bordeSombrero = suelo - alto * (0.36 + 0.08 * fraccion(h, 3));

    // Shadow under the specimen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 32, 22, 110));
    // The shadow is drawn first so the stem's base covers its middle.
    p.drawEllipse(QPointF(cx, suelo + anchoPie * 0.10), anchoPie * 1.1, anchoPie * 0.22);

    const QPainterPath pie = contornoPie(cx, bordeSombrero, suelo, anchoPie);
    QLinearGradient tonoPie(0, bordeSombrero, 0, suelo);
    tonoPie.setColorAt(0, seta.pie.arriba);
    // The stem keeps its upper tone for its top 45 % and blends into the base tone below.
    tonoPie.setColorAt(0.45, seta.pie.arriba);
    tonoPie.setColorAt(1, seta.pie.abajo);
    p.setBrush(tonoPie);
    p.setPen(QPen(seta.pie.abajo.darker(140), qMax(1.0, anchoPie / 60)));
    p.drawPath(pie);
    dibujarReticulo(p, pie, bordeSombrero, suelo - bordeSombrero, seta.reticulo,
                    seta.pie.arriba);

    // The cap comes after the stem and its net, so its dome and band of pores hide the stem's top
    // edge.
    dibujarSombrero(p, seta, QPointF(cx, bordeSombrero), anchoSombrero, altoSombrero);

    // The slice lies on the ground strip, whole.
    const double altoTrozo = qMin(anchoSombrero * 0.17, (alto - suelo) * 0.7);
    const double anchoTrozo = altoTrozo / 0.45;
    // The slice moves left when needed so it plus a tenth of its width still fits inside the right
    // edge.
    const double xTrozo = qMin(cx + anchoSombrero * 0.45, ancho - anchoTrozo * 1.1);
    dibujarCorte(p, seta, QRectF(xTrozo, suelo + (alto - suelo - altoTrozo) / 2, anchoTrozo,
                                 altoTrozo));
    // Painting ends here so the image is complete before it is returned.
    p.end();
    return imagen;
}

int fallo(const QString &mensaje)
{
    // The message goes to standard error prefixed with the tool's name; the returned 1 becomes
    // main's exit code.
    std::fputs(qPrintable(QStringLiteral("generar_fotos: ") + mensaje + u'\n'), stderr);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing on a QImage without text needs no window system.
    QCoreApplication app(argc, argv);

    const QStringList argumentos = app.arguments();
    // The program name plus two arguments.
    if (argumentos.size() != 3)
        return fallo(QStringLiteral("uso: generar_fotos <codigos.dat> <carpeta-imgs>"));
    const QString &rutaCodigos = argumentos.at(1);
    const QDir carpeta(argumentos.at(2));

    // Stops before anything is written when a colour table's length disagrees with its
    // characteristic's answers.
    if (!tablasCompletas())
        return fallo(QStringLiteral("los colores no corresponden a las respuestas de la clave"));

    LectorCodigos lector;
    if (!lector.abrir(rutaCodigos))
        return fallo(QStringLiteral("no se puede leer %1").arg(rutaCodigos));
    // mkpath creates the folder and any missing parents, and succeeds when it already exists.
    if (!carpeta.mkpath(QStringLiteral(".")))
        return fallo(QStringLiteral("no se puede crear %1").arg(carpeta.path()));

    QSet<QString> hechas;
    while (!lector.alFinal()) {
        const QByteArrayView registro = lector.siguienteLinea();
        // Records too short to hold the codes and the name are skipped.
        if (registro.size() < kLongitudMinimaRegistro)
            continue;
        const QString nombre = decodificarNombre(nombreDeRegistro(registro));
        // Only the first record of each name is drawn; later records of the same name are ignored.
        if (hechas.contains(nombre))
            continue;
        hechas.insert(nombre);

        const QString ruta = carpeta.filePath(ficheroFoto(nombre));
        QImageWriter escritor(ruta, "jpeg");
        escritor.setQuality(85);
        // The first write that fails ends the run with 1. Pictures already written stay in the
        // folder.
        if (!escritor.write(dibujar(nombre, registro)))
            return fallo(QStringLiteral("no se puede escribir %1: %2").arg(ruta, escritor.errorString()));
    }
    lector.cerrar();

    // A code file with no usable record is an error, so the build never gets a picture folder with
    // nothing in it.
    if (hechas.isEmpty())
        return fallo(QStringLiteral("%1 no tiene ninguna especie").arg(rutaCodigos));
    return 0;
}
