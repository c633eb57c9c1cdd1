// The photographs' library: where a species' photograph lies, and what loading
// it gives for each way a file named like a photograph can fail to be one.

#include "cargarfoto.h"
#include "fixtures.h"
#include "fotosdeprueba.h"
#include "permisos.h"
#include "rutafoto.h"

#include <QDir>
#include <QImage>
#include <QTest>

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
    }
};

QTEST_GUILESS_MAIN(TestFotos)
#include "tst_fotos.moc"
