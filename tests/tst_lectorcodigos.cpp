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
#endif
    }

    void lineas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lineas");

        using L = QList<QByteArray>;
        QTest::newRow("an empty file has no lines") << QByteArray() << L{};
        QTest::newRow("CR LF ends lines") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("a lone CR ends a line") << QByteArray("a\rb\r") << L{"a", "b"};
        QTest::newRow("a lone LF ends a line") << QByteArray("a\nb\n") << L{"a", "b"};
        QTest::newRow("mixed line ends each end one line")
            << QByteArray("a\r\nb\rc\nd") << L{"a", "b", "c", "d"};
        QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << L{"a", "", "b"};
        QTest::newRow("a last line without a line end is read")
            << QByteArray("a\r\nb") << L{"a", "b"};
        QTest::newRow("a blank line inside is an empty line")
            << QByteArray("a\r\n\r\nb\r\n") << L{"a", "", "b"};
        QTest::newRow("a blank line at the end is one empty line")
            << QByteArray("a\r\n\r\n") << L{"a", ""};
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r") << L{"", "", ""};
        QTest::newRow("a byte-order mark is not part of the first line")
            << QByteArray("\xEF\xBB\xBF" "a\r\n") << L{"a"};
        QTest::newRow("a byte-order mark later is kept")
            << QByteArray("a\r\n\xEF\xBB\xBF" "b") << L{"a", "\xEF\xBB\xBF" "b"};
        QTest::newRow("spaces and NUL bytes are kept")
            << QByteArray("a b \0c\r\n", 8) << L{QByteArray("a b \0c", 6)};
    }
    void lineas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lineas);
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(bytes));
        LectorCodigos lector;
        QVERIFY(lector.abrir(carpeta.fichero("codigos.dat")));
        QCOMPARE(leerTodasLasLineas(lector), lineas);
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

        QTest::newRow("ASCII") << QByteArray("Tarnelo luridus ") << "Tarnelo luridus " << false;
        QTest::newRow("Windows-1252 accents")
            << QByteArray("Tarnelo rub\xE9olus") << QStringLiteral("Tarnelo rubéolus") << true;
        QTest::newRow("Windows-1252 only letters in 0x80-0x9F")
            << QByteArray("\x80 \x8A \x9F") << QStringLiteral("€ Š Ÿ") << true;
        QTest::newRow("UTF-8 accents") << QByteArray("Tarnelo rub\xC3\xA9olus")
                                       << QStringLiteral("Tarnelo rubéolus") << false;
        QTest::newRow("undefined Windows-1252 bytes keep their Latin-1 meaning")
            << QByteArray("a\x81\x8D\x8F\x90\x9D") << QStringLiteral("a\u0081\u008D\u008F\u0090\u009D")
            << true;
        QTest::newRow("a broken UTF-8 sequence is read as Windows-1252")
            << QByteArray("\xC3(") << QStringLiteral("Ã(") << true;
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
            return error ? nombre.size() == bytes.size() : nombre == texto;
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
