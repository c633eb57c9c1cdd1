// The photographs' library: where a species' photograph lies, and what loading
// it gives for each way a file named like a photograph can fail to be one.

#include "cargarfoto.h"
#include "fixtures.h"
#include "fotosdeprueba.h"
#include "permisos.h"
#include "rutafoto.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Photographs of each kind a key may hold, whole, to be damaged below: each
// decoder path (one scan or several, colour or grey, odd sizes, tables of
// its own) and the fuzzer's seeds.
QList<QPair<QString, QByteArray>> fotosSemilla()
{
    QList<QPair<QString, QByteArray>> semillas = {
        {"baseline", jpeg({120, 90})},
        {"progressive", progresiva({64, 48})},
        {"odd size", jpeg({17, 13})},
        {"one block", jpeg({8, 8})},
        {"one pixel", jpeg({1, 1})},
        {"grey", codificar(dibujo({40, 30}).convertToFormat(QImage::Format_Grayscale8), "JPEG")},
    };
    QByteArray optimizada;
    QBuffer buffer(&optimizada);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setOptimizedWrite(true);
    escritor.setQuality(95);
    escritor.write(dibujo({50, 70}));
    semillas.append({"optimized tables", optimizada});
    QDirIterator corpus(TARNELO_SOURCE_DIR "/fuzz/corpus/fotos", QDir::Files);
    while (corpus.hasNext()) {
        QFile f(corpus.next());
        if (f.open(QIODevice::ReadOnly))
            semillas.append({"corpus " + corpus.fileName(), f.readAll()});
    }
    return semillas;
}

// The photograph damaged in one to three places, each in one of the ways a
// copy goes wrong or a fuzzer mutates: a byte of the headers changed, any
// byte changed, a bit flipped, cut short (with or without an end marker
// after the cut), a marker segment slipped in.
QByteArray danada(QByteArray bytes, QRandomGenerator &azar)
{
    const int cambios = 1 + int(azar.bounded(3));
    for (int c = 0; c < cambios && bytes.size() > 2; ++c) {
        const qsizetype cabeceras = qMax<qsizetype>(3, inicioDelBarrido(bytes) + 14);
        const qsizetype donde = azar.bounded(qMin<qsizetype>(bytes.size(), cabeceras));
        const qsizetype cualquiera = azar.bounded(bytes.size());
        switch (azar.bounded(6)) {
        case 0: bytes[donde] = char(azar.bounded(256)); break;
        case 1: bytes[cualquiera] = char(azar.bounded(256)); break;
        case 2: bytes[cualquiera] = char(bytes[cualquiera] ^ (1 << azar.bounded(8))); break;
        case 3: bytes.truncate(cualquiera); break;
        case 4: bytes.truncate(cualquiera); bytes.append("\xFF\xD9", 2); break;
        case 5: {
            const char marca[4] = {'\xFF', char(azar.bounded(256)), 0, char(2 + azar.bounded(6))};
            bytes.insert(donde, marca, 4);
            break;
        }
        }
    }
    return bytes;
}

} // namespace

class TestFotos : public QObject
{
    Q_OBJECT

private slots:
    // The name is taken exactly as written: nothing is cleaned or cut.
    void rutaFoto_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("especie");
        QTest::addColumn<QString>("ruta");

        QTest::newRow("a folder ending with a separator")
            << "/p/" << "Tarnelo amaroides" << "/p/imgs/Tarnelo amaroides.jpg";
        QTest::newRow("a folder without one gets it")
            << "/p" << "Tarnelo amaroides" << "/p/imgs/Tarnelo amaroides.jpg";
        QTest::newRow("spaces inside and at the end are kept")
            << "/p/" << "Tarnelo  a var. b  " << "/p/imgs/Tarnelo  a var. b  .jpg";
        QTest::newRow("accents and capitals are kept")
            << "/p/" << "Tarnelo Rubéolus" << "/p/imgs/Tarnelo Rubéolus.jpg";
        QTest::newRow("a slash leads into the folder it spells")
            << "/p/" << "Tarnelo a/b" << "/p/imgs/Tarnelo a/b.jpg";
        QTest::newRow("two dots lead out of imgs, as they spell")
            << "/p/" << "../Tarnelo fuera" << "/p/imgs/../Tarnelo fuera.jpg";
        QTest::newRow("an empty name is a hidden file's name") << "/p/" << "" << "/p/imgs/.jpg";
    }
    void rutaFoto()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, especie);
        QFETCH(QString, ruta);
        QCOMPARE(::rutaFoto(carpeta, especie), ruta);
        QCOMPARE(carpeta + (carpeta.endsWith(u'/') ? "" : "/") + rutaRelativaFoto(especie), ruta);
        QCOMPARE(kCarpetaFotos + ficheroFoto(especie), rutaRelativaFoto(especie));
    }

    // A picture only from a whole JPEG within the limits; anything else, and
    // anything that is not a regular file, gives none, at once.
    void cargarFoto_data()
    {
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("tamano"); // invalid: no picture

        const QByteArray bueno = jpeg({40, 30});
        const QSize ninguno;
        QTest::newRow("a photograph, at its natural size")
            << Clase::Fichero << bueno << QSize(40, 30);
        QTest::newRow("a progressive photograph")
            << Clase::Fichero << progresiva({24, 16}) << QSize(24, 16);
        QTest::newRow("damaged scan data in a whole file gives what the decoder recovers")
            << Clase::Fichero << barridoDanado(jpeg({120, 90})) << QSize(120, 90);
        QTest::newRow("nothing there") << Clase::Ninguna << QByteArray() << ninguno;
        QTest::newRow("an empty file") << Clase::Fichero << QByteArray() << ninguno;
        QTest::newRow("cut short in its scan")
            << Clase::Fichero << cortadoEnElBarrido(jpeg({120, 90})) << ninguno;
        QTest::newRow("cut short before its end marker")
            << Clase::Fichero << bueno.chopped(2) << ninguno;
        QTest::newRow("damaged headers") << Clase::Fichero << cabecerasDanadas(bueno) << ninguno;
        QTest::newRow("a PNG") << Clase::Fichero << codificar(dibujo({40, 30}), "PNG") << ninguno;
        QTest::newRow("a text") << Clase::Fichero << QByteArray("no es una foto\n") << ninguno;
        QTest::newRow("a header claiming 30000 by 30000 pixels, refused before decoding")
            << Clase::Fichero << cabeceraGigante() << ninguno;
        QTest::newRow("a folder") << Clase::Carpeta << QByteArray() << ninguno;
        QTest::newRow("a pipe, not waited on") << Clase::Tuberia << QByteArray() << ninguno;
        QTest::newRow("a file the user may not read") << Clase::SinPermiso << bueno << ninguno;
    }
    void cargarFoto()
    {
        QFETCH(Clase, clase);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, tamano);

        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkdir(kCarpetaFotos));
        const QString especie = QStringLiteral("Tarnelo aurivelus");
        QVERIFY(crear(carpeta, especie, clase, bytes));
        const ConPermisosDeUsuario permisos;
        if (clase == Clase::SinPermiso && !permisos.valen())
            QSKIP("root here reads past permissions and cannot be kept from it");

        const QImage foto = cargarFotoDeEspecie(carpeta.ruta(), especie);
        QCOMPARE(foto.isNull(), !tamano.isValid());
        if (tamano.isValid())
            QCOMPARE(foto.size(), tamano);
        QCOMPARE(::cargarFoto(carpeta.fichero(rutaRelativaFoto(especie))).size(), foto.size());
        QCOMPARE(fotoDeEspecieLegible(carpeta.ruta(), especie), !foto.isNull());
        QCOMPARE(fotoLegible(carpeta.fichero(rutaRelativaFoto(especie))), !foto.isNull());
    }

    // Whether a photograph is readable, learnt without decoding it whole,
    // agrees with loading it on thousands of damaged photographs of every
    // kind: a reduced decode must meet every fault the whole one does.
    void legibleComoAlCargar_data()
    {
        QTest::addColumn<QByteArray>("semilla");
        for (const auto &[nombre, bytes] : fotosSemilla())
            QTest::newRow(qPrintable(nombre)) << bytes;
    }
    void legibleComoAlCargar()
    {
        QFETCH(QByteArray, semilla);
        // The decoder's warnings on damaged data, thousands of them, say nothing here.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
        QRandomGenerator azar(quint32(qHash(semilla)));
        int legibles = 0;
        constexpr int kDanadas = 400;
        for (int i = 0; i <= kDanadas; ++i) {
            const QByteArray bytes = i == 0 ? semilla : danada(semilla, azar);
            const bool seCarga = !cargarFotoDeBytes(bytes).isNull();
            if (fotoLegibleDeBytes(bytes) != seCarga)
                QFAIL(qPrintable(QStringLiteral("damaged photograph %1 (%2): loading %3 it")
                                     .arg(i).arg(QString::fromLatin1(bytes.toBase64()),
                                                 seCarga ? "shows" : "refuses")));
            legibles += seCarga;
        }
        qInfo("%d of %d readable", legibles, kDanadas + 1);
    }

    // Qt's allocation limit, lowered by a caller below what the whole picture
    // needs, refuses it when loaded; a reduced decode would fit and must not
    // be taken for the answer.
    void legibleBajoElLimiteDeQt()
    {
        const QByteArray bytes = jpeg({800, 600});
        const int antes = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1); // a megabyte: an eighth fits, the whole does not
        const bool seCarga = !cargarFotoDeBytes(bytes).isNull();
        const bool legible = fotoLegibleDeBytes(bytes);
        QImageReader::setAllocationLimit(antes);
        QVERIFY(!seCarga);
        QCOMPARE(legible, seCarga);
        QVERIFY(fotoLegibleDeBytes(bytes));
    }
};

QTEST_GUILESS_MAIN(TestFotos)
#include "tst_fotos.moc"
