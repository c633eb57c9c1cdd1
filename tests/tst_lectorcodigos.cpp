#include "casoslector.h"
#include "fixtures.h"
#include "lineas.h"
#include "lectorcodigos.h"

#include <QDir>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>

class TestLectorCodigos : public QObject
{
    Q_OBJECT

private slots:
    void escaneo()
    {
        qInfo("line scan: %s", escaneoDeLineas());
#ifdef TARNELO_ESCANEO_ESPERADO
        QCOMPARE(escaneoDeLineas(), TARNELO_ESCANEO_ESPERADO);
#elif defined(__SSE2__)
        // A processor with SSE2 runs the fast scan: a build that lost it fails.
        QCOMPARE(escaneoDeLineas(), "SSE2");
#endif
    }

    void lineas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lineas");
        QTest::addColumn<QList<unsigned>>("fines");
        QTest::addColumn<bool>("mezclados");
        for (const casoslector::Lineas &c : casoslector::lineas()) {
            QList<QByteArray> lineas;
            for (const std::string &l : c.lineas)
                lineas.append(QByteArray::fromStdString(l));
            QTest::newRow(c.nombre) << QByteArray::fromStdString(c.bytes) << lineas
                                    << QList<unsigned>(c.fines.begin(), c.fines.end()) << c.mezclados;
        }
    }
    void lineas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lineas);
        QFETCH(QList<unsigned>, fines);
        QFETCH(bool, mezclados);
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(bytes));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero("codigos.dat")));
        QList<QByteArray> leidas;
        QList<unsigned> leidos;
        for (;;) {
            const bool alFinal = lector.alFinal();
            if (!leidas.isEmpty())
                leidos.append(lector.finDeLinea());
            if (alFinal)
                break;
            leidas.append(lector.siguienteLinea().toByteArray());
        }
        QCOMPARE(leidas, lineas);
        QCOMPARE(leidos, fines);
        QCOMPARE(lector.finesDeLineaMezclados(), mezclados);
    }

    // The scan looks at 8 or 16 bytes at a time: a line end is found at every
    // position of such a stretch, from any start, beside bytes that differ
    // from CR or LF in one bit, bytes with the high bit set, and NUL.
    void finEnCadaPosicion_data()
    {
        QTest::addColumn<QByteArray>("separador");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("lone CR") << QByteArray("\r");
        QTest::newRow("lone LF") << QByteArray("\n");
    }
    void finEnCadaPosicion()
    {
        QFETCH(QByteArray, separador);
        const QByteArray parecidos("\x8D\x8A\x0C\x0E\x09\x0B\x00\xFF\x80x", 10);
        QList<QByteArray> esperadas;
        QByteArray bytes;
        for (int longitud = 0; longitud <= 40; ++longitud) {
            for (int inicio = 0; inicio < 3; ++inicio) {
                QByteArray linea;
                for (int i = 0; i < longitud; ++i)
                    linea += parecidos.at((i + inicio + longitud) % parecidos.size());
                esperadas.append(linea);
                bytes += linea + separador;
            }
        }
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(bytes));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero(kFicheroCodigos)));
        QCOMPARE(leerTodasLasLineas(lector), esperadas);
    }

    // Lines and line ends that straddle the reader's buffer: a CR LF split by a
    // buffer edge is still one line end, and a line longer than the buffer is
    // returned whole.
    void lineasQueCruzanElBuffer_data()
    {
        QTest::addColumn<QByteArray>("separador");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("lone CR") << QByteArray("\r");
        QTest::newRow("lone LF") << QByteArray("\n");
    }
    void lineasQueCruzanElBuffer()
    {
        QFETCH(QByteArray, separador);
        QList<QByteArray> esperadas;
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i) {
            esperadas.append("100000 Tarnelo " + QByteArray::number(i % 97));
            bytes += esperadas.last() + separador;
        }
        esperadas.append(QByteArray(3 << 20, 'x'));
        bytes += esperadas.last() + separador;
        esperadas.append("final");
        bytes += "final";

        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(bytes));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero("codigos.dat")));
        QCOMPARE(leerTodasLasLineas(lector), esperadas);
        QCOMPARE(lector.numeroLinea(), esperadas.size());
        QVERIFY(!lector.finesDeLineaMezclados());
    }

    void finesMezclados()
    {
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos("a\r\nb\nc\r\n"));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero("codigos.dat")));
        leerTodasLasLineas(lector);
        QVERIFY(lector.finesDeLineaMezclados());
    }

    // The line end of each line, read after the next alFinal() as the data
    // checker does: a CR that ends one buffer and the LF that starts the next
    // are one CR LF, and a file of lone CRs with one such CR LF still mixes
    // two kinds.
    void finDeCadaLinea_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<unsigned>>("fines");
        QTest::addColumn<bool>("mezclados");

        using F = QList<unsigned>;
        const unsigned crlf = LectorCodigos::CrLf, cr = LectorCodigos::Cr, lf = LectorCodigos::Lf;
        QTest::newRow("each kind, and a last line without one")
            << QByteArray("a\r\nb\rc\nd") << F{crlf, cr, lf, 0} << true;
        QTest::newRow("a CR that is the last byte of the file")
            << QByteArray("a\r\nb\r") << F{crlf, cr} << true;
        QTest::newRow("only CR LF") << QByteArray("a\r\nb\r\n") << F{crlf, crlf} << false;

        // Lone CRs up to a CR LF split by the reader's 1 MiB buffer.
        const qsizetype borde = 1 << 20;
        QByteArray relleno;
        F fines;
        while (relleno.size() + 6 < borde - 1) {
            relleno += "12345\r";
            fines.append(cr);
        }
        relleno += QByteArray(borde - 1 - relleno.size(), 'x') + "\r\n";
        fines.append(crlf);
        QTest::newRow("a CR LF across the buffer edge after lone CRs")
            << relleno << fines << true;
    }
    void finDeCadaLinea()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<unsigned>, fines);
        QFETCH(bool, mezclados);
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(bytes));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero("codigos.dat")));
        QList<unsigned> leidos;
        bool hayLinea = false;
        for (;;) {
            const bool alFinal = lector.alFinal();
            if (hayLinea)
                leidos.append(lector.finDeLinea());
            if (alFinal)
                break;
            lector.siguienteLinea();
            hayLinea = true;
        }
        QCOMPARE(leidos, fines);
        QCOMPARE(lector.finesDeLineaMezclados(), mezclados);
    }

    void noAbre_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("a missing file") << "codigos.dat";
        QTest::newRow("a missing folder") << "no/hay/codigos.dat";
        QTest::newRow("a directory") << "carpeta";
    }
    void noAbre()
    {
        QFETCH(QString, nombre);
        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkdir("carpeta"));
        LectorCodigos lector;
        QVERIFY(!lector.abrir(carpeta.fichero(nombre)));
        QVERIFY(lector.alFinal());
    }

    void nombres_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("windows1252");
        // A byte-order mark that starts a name is part of its text.
        const auto texto = [](const std::string &utf8) {
            QStringDecoder utf8ConMarca(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
            return QString(utf8ConMarca(QByteArray::fromStdString(utf8)));
        };
        for (const casoslector::Nombre &c : casoslector::nombres())
            QTest::newRow(c.nombre) << QByteArray::fromStdString(c.bytes) << texto(c.texto)
                                    << c.windows1252;
    }
    void nombres()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, nombre);
        QFETCH(bool, windows1252);
        QCOMPARE(decodificarNombre(bytes), nombre);
        QCOMPARE(seLeeComoWindows1252(bytes), windows1252);
    }

    // The decoding against Qt's own UTF-8 decoder, for every sequence of one
    // and two bytes and for longer ones built from the bytes at the edges of
    // UTF-8's ranges: a name is UTF-8 exactly when Qt decodes it without
    // error, and otherwise reads one character per byte.
    void decodificacionComoQt()
    {
        const auto comoQt = [](QByteArrayView bytes) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                          | QStringDecoder::Flag::ConvertInitialBom);
            const QString texto = utf8.decode(bytes);
            return std::pair{texto, utf8.hasError()};
        };
        const auto comprobar = [&](const QByteArray &bytes) {
            const auto [texto, error] = comoQt(bytes);
            const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                           [](char c) { return uchar(c) < 0x80; });
            if (seLeeComoWindows1252(bytes) != (error && !ascii))
                return false;
            const QString nombre = decodificarNombre(bytes);
            // One character per byte, and the engine's: names widened
            // straight from Latin-1 take a way of their own.
            return error ? nombre.size() == bytes.size()
                    && nombre == desdeUtf8(motor::decodificarNombre(comoVista(bytes)))
                         : nombre == texto;
        };
        const QByteArray bordes("\x00\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xFF", 10);
        QByteArrayList casos;
        for (int a = 0; a < 256; ++a) {
            casos.append(QByteArray(1, char(a)));
            for (int b = 0; b < 256; ++b)
                casos.append(QByteArray(1, char(a)) + char(b));
            for (const char b : bordes) {
                for (const char c : bordes) {
                    casos.append(QByteArray(1, char(a)) + b + c);
                    for (const char d : bordes)
                        casos.append(QByteArray(1, char(a)) + b + c + d);
                }
            }
        }
        for (const QByteArray &caso : std::as_const(casos)) {
            // Alone, and inside a name of ASCII.
            QVERIFY2(comprobar(caso), caso.toHex(' ').constData());
            QVERIFY2(comprobar("Tarnelo " + caso + " var."), caso.toHex(' ').constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestLectorCodigos)
#include "tst_lectorcodigos.moc"
