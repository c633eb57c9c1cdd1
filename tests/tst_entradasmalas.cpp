// Broken and hostile species code files: each has a defined outcome, and none
// makes the key crash, hang or hold more than the file's own lines.

#include "cambioscodigos.h"
#include "determinacion.h"
#include "fixtures.h"
#include "lineas.h"
#include "lectorcodigos.h"
#include "permisos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>


using Estado = Determinacion::Estado;

namespace {

const QString kUna = QStringLiteral("Hay 1 sóla especie con esas características : ");

Determinacion determinarTodo(const CarpetaPrograma &carpeta, const QString &patron = "******")
{
    return determinarConPatron(patron, carpeta.fichero(kFicheroCodigos));
}

// Records "100000 Tarnelo n" for n = 0, 1, 2…, CR LF ended, each name new.
QByteArray registrosNumerados(qsizetype cuantos)
{
    QByteArray bytes;
    bytes.reserve(cuantos * 24);
    for (qsizetype i = 0; i < cuantos; ++i)
        bytes.append("100000 Tarnelo ").append(QByteArray::number(i)).append("\r\n");
    return bytes;
}

} // namespace

class TestEntradasMalas : public QObject
{
    Q_OBJECT

private slots:
    // Bytes no author would write: matching reads the six code bytes only, and
    // every name decodes, one character per byte when it is not UTF-8 (the
    // bytes Windows-1252 leaves undefined keep their Latin-1 meaning).
    void bytesExtranos_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("resumen");

        QTest::newRow("a file of only line ends has no result")
            << QByteArray("\r\n\n\r\r\n\n\n") << "******"
            << QStringList{kEntradaSinResultados} << QString();
        QTest::newRow("a NUL byte inside a name is kept")
            << QByteArray("100000 a\0b\r\n", 12) << "1*****"
            << QStringList{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")} << kUna;
        QTest::newRow("a NUL byte among the codes agrees with no answer")
            << QByteArray("1\0" "0000 A\r\n", 10) << "10****"
            << QStringList{kEntradaSinResultados} << QString();
        QTest::newRow("overlong UTF-8 and undefined Windows-1252 bytes: one character per byte")
            << QByteArray("100000 \xC0\xAF\x81\x8D\x8F\x90\x9D\r\n") << "1*****"
            << QStringList{QStringLiteral("À¯\u0081\u008D\u008F\u0090\u009D")} << kUna;
        QTest::newRow("a UTF-8 encoded surrogate is not UTF-8, so Windows-1252")
            << QByteArray("100000 \xED\xA0\x80\r\n") << "1*****"
            << QStringList{QStringLiteral("í\u00A0€")} << kUna;
        QTest::newRow("a byte-order mark inside a name is kept")
            << QByteArray("100000 a\r\n100000 \xEF\xBB\xBF" "b\r\n") << "1*****"
            << QStringList{"a", QStringLiteral("\uFEFFb")}
            << "Hay 2 especies con esas características : ";
    }
    void bytesExtranos()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QString, patron);
        QFETCH(QStringList, lista);
        QFETCH(QString, resumen);
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(codigos));
        const Determinacion d = determinarTodo(carpeta, patron);
        QCOMPARE(d.estado, Estado::Hecha);
        QCOMPARE(d.lista, lista);
        QCOMPARE(d.resumen, resumen);
    }

    // A million records that all match, each a new name: every one is listed,
    // in order. Ten million take minutes under the sanitizers; the benchmark
    // measures that size.
    void unMillonDeRegistrosQueCoinciden()
    {
        constexpr qsizetype kRegistros = 1'000'000;
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(registrosNumerados(kRegistros)));
        QElapsedTimer reloj;
        reloj.start();
        const Determinacion d = determinarTodo(carpeta);
        qInfo("%lld registros en %lld ms", qint64(kRegistros), reloj.elapsed());
        QCOMPARE(d.lista.size(), kRegistros);
        QCOMPARE(d.lista.first(), "Tarnelo 0");
        QCOMPARE(d.lista.last(), "Tarnelo 999999");
        QCOMPARE(d.resumen, "Hay 1000000 especies con esas características : ");
    }

    // The file changes between two presses: each press reads it afresh and
    // reports what it finds then. Whatever stands in place of a file it can
    // read, the press reports that it could not open it, never "no species".
    void cambiaEntrePulsaciones_data()
    {
        QTest::addColumn<Codigos>("cambio");
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QStringList>("lista");

        QTest::newRow("removed: the press cannot open it")
            << Codigos::Borrado << Estado::SinFichero << QStringList{};
        QTest::newRow("replaced by a directory: the press cannot open it")
            << Codigos::Carpeta << Estado::SinFichero << QStringList{};
        QTest::newRow("replaced by a dangling symbolic link: the press cannot open it")
            << Codigos::EnlaceRoto << Estado::SinFichero << QStringList{};
        QTest::newRow("replaced by a symbolic link to a directory: the press cannot open it")
            << Codigos::EnlaceACarpeta << Estado::SinFichero << QStringList{};
        QTest::newRow("replaced by a symbolic link to itself: the press cannot open it")
            << Codigos::EnlaceCircular << Estado::SinFichero << QStringList{};
        QTest::newRow("made unreadable for the user: the press cannot open it")
            << Codigos::SinPermiso << Estado::SinFichero << QStringList{};
        QTest::newRow("replaced by another file: the press reads the new one")
            << Codigos::Sustituido << Estado::Hecha << QStringList{"Tarnelo nuevo"};
        QTest::newRow("truncated to nothing: no result")
            << Codigos::Vaciado << Estado::Hecha << QStringList{kEntradaSinResultados};
        QTest::newRow("truncated inside a record: the part that is left")
            << Codigos::Cortado << Estado::Hecha << QStringList{"Primero", "Segu"};
    }
    void cambiaEntrePulsaciones()
    {
        QFETCH(Codigos, cambio);
        QFETCH(Estado, estado);
        QFETCH(QStringList, lista);

        const QByteArray original = "100000 Primero\r\n100000 Segundo\r\n";
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(original));
        QCOMPARE(determinarTodo(carpeta).lista, (QStringList{"Primero", "Segundo"}));

        QVERIFY(cambiarCodigos(carpeta, cambio, original.indexOf("ndo")));
        const ConPermisosDeUsuario permisos;
        if (cambio == Codigos::SinPermiso && !permisos.valen())
            QSKIP("root here reads past permissions and cannot be kept from it");
        const Determinacion d = determinarTodo(carpeta);
        QCOMPARE(d.estado, estado);
        QCOMPARE(d.lista, lista);
        if (estado == Estado::SinFichero)
            QVERIFY(d.resumen.isEmpty());
    }

    // The file changes while a press is reading it, after the first block
    // has been read: the reader goes on to an end and hands out only lines
    // of the file as it was, the last one perhaps cut short.
    void cambiaMientrasSeLee_data()
    {
        QTest::addColumn<Codigos>("cambio");
        QTest::addColumn<bool>("todoElOriginal"); // an open file keeps its contents

        QTest::newRow("truncated to nothing") << Codigos::Vaciado << false;
        QTest::newRow("truncated in the middle") << Codigos::Cortado << false;
        QTest::newRow("removed") << Codigos::Borrado << true;
        QTest::newRow("replaced by another file") << Codigos::Sustituido << true;
    }
    void cambiaMientrasSeLee()
    {
        QFETCH(Codigos, cambio);
        QFETCH(bool, todoElOriginal);

        // Well past the reader's 1 MiB block, so that most of it is still
        // unread when the file changes.
        constexpr qsizetype kRegistros = 200'000;
        const QByteArray original = registrosNumerados(kRegistros);
        QList<QByteArray> lineasOriginales;
        for (qsizetype i = 0; i < kRegistros; ++i)
            lineasOriginales.append("100000 Tarnelo " + QByteArray::number(i));
        CarpetaPrograma carpeta;
        const QString codigos = carpeta.fichero(kFicheroCodigos);
        QVERIFY(carpeta.escribirCodigos(original));

        LectorCodigos lector;
        QVERIFY(lector.abrir(codigos));
        QVERIFY(!lector.alFinal());
        QList<QByteArray> lineas{lector.siguienteLinea().toByteArray()};

        QVERIFY(cambiarCodigos(carpeta, cambio, original.size() / 2 + 5));
        lineas += leerTodasLasLineas(lector);

        if (todoElOriginal) {
            QCOMPARE(lineas.size(), lineasOriginales.size());
            QCOMPARE(lineas.last(), lineasOriginales.last());
            return;
        }
        QVERIFY(lineas.size() < lineasOriginales.size());
        for (qsizetype i = 0; i + 1 < lineas.size(); ++i)
            QCOMPARE(lineas[i], lineasOriginales[i]);
        QVERIFY(lineasOriginales[lineas.size() - 1].startsWith(lineas.last()));
    }
};

QTEST_GUILESS_MAIN(TestEntradasMalas)
#include "tst_entradasmalas.moc"
