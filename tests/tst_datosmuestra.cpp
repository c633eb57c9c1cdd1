// The sample data in the program folder of the build: codigos.dat as a data
// author on Windows writes it, and one readable photograph per species.

#include "caracteristicas.h"
#include "determinacion.h"
#include "lectorcodigos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

// Every test here reads the codigos.dat and imgs/ that the build placed in the folder named by
// TARNELO_PROGRAM_DIR; nothing is written there, so a failure points at the shipped data itself.
class TstDatosMuestra : public QObject
{
    Q_OBJECT

private slots:
    void ficheroEnWindows1252ConCrLf();
    void codigosDentroDeSuRango();
    void cadaEspecieListadaUnaVez();
    void fotoDeCadaEspecie_data();
    void fotoDeCadaEspecie();

private:
    static QString carpetaPrograma() { return QStringLiteral(TARNELO_PROGRAM_DIR); }
    static QString rutaCodigos() { return QDir(carpetaPrograma()).filePath(kFicheroCodigos); }
    // A pattern of kNumCaracteristicas copies of kCodigoSinRespuesta leaves every characteristic
    // unanswered, so every record long enough to be read matches and the list holds each run of
    // equal names once.
    static Determinacion todasLasEspecies()
    {
        return determinarConPatron(QString(kNumCaracteristicas, kCodigoSinRespuesta),
                                   rutaCodigos());
    }
};

void TstDatosMuestra::ficheroEnWindows1252ConCrLf()
{
    QFile fichero(rutaCodigos());
    QVERIFY2(fichero.open(QIODevice::ReadOnly), qPrintable(fichero.errorString()));
    const QByteArray bytes = fichero.readAll();

    // No UTF-8 byte order mark: the file is meant to be single-byte Windows-1252.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // The last record must be terminated too, not left hanging at the end of the file.
    QVERIFY(bytes.endsWith("\r\n"));
    // Every CR must be followed by LF and every LF preceded by CR, so no line uses a bare Unix or
    // old Mac ending.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n',
                     qPrintable(QStringLiteral("CR sin LF en el byte %1").arg(i)));
        else if (bytes[i] == '\n')
            QVERIFY2(i > 0 && bytes[i - 1] == '\r',
                     qPrintable(QStringLiteral("LF sin CR en el byte %1").arg(i)));
    }

    bool hayLetraNoAscii = false;
    const QList<QByteArray> lineas = bytes.chopped(2).split('\n');
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        const QByteArray linea = lineas[n].chopped(1); // its CR
        const QByteArray donde = "línea " + QByteArray::number(n + 1);
        // A blank line, such as two CRLFs in a row, fails here.
        QVERIFY2(!linea.isEmpty(), donde.constData());

        bool ascii = true;
        for (const char c : linea) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes that Windows-1252 leaves undefined decode to no character, so any of them
            // fails the line.
            QVERIFY2(!esByteIndefinidoWindows1252(byte), donde.constData());
            ascii = ascii && byte < 0x80;
        }
        // A line of pure ASCII reads the same in both encodings and has nothing to prove.
        if (ascii)
            continue;
        // A name saved as UTF-8 would decode without error.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString comoUtf8 = utf8(linea);
        QVERIFY2(utf8.hasError(), qPrintable(comoUtf8));

        // Across the whole file at least one decoded name must hold a non-ASCII letter, so the
        // sample really goes through the single-byte decoding.
        const QString nombre = decodificarNombre(nombreDeRegistro(linea));
        for (const QChar c : nombre)
            hayLetraNoAscii = hayLetraNoAscii || (c.unicode() >= 0x80 && c.isLetter());
    }
    QVERIFY(hayLetraNoAscii);
}

void TstDatosMuestra::codigosDentroDeSuRango()
{
    LectorCodigos lector;
    QVERIFY(lector.abrir(rutaCodigos()));
    while (!lector.alFinal()) {
        const QByteArrayView registro = lector.siguienteLinea();
        const QByteArray donde = "línea " + QByteArray::number(lector.numeroLinea());
        // A record no longer than kLongitudMinimaRegistro fails, which also keeps the indexing
        // below inside the record.
        QVERIFY2(registro.size() > kLongitudMinimaRegistro, donde.constData());

        for (const Caracteristica &c : caracteristicas()) {
            // posicion counts from 1, hence the minus one; each code must lie from '0' to that
            // characteristic's own highest code.
            const QChar codigo = QChar::fromLatin1(registro[c.posicion - 1]);
            QVERIFY2(codigo >= u'0' && codigo <= c.codigoMaximo(),
                     (donde + ", posición " + QByteArray::number(c.posicion)).constData());
        }

        // The name is also the photograph's file name, on every system.
        const QString nombre = decodificarNombre(nombreDeRegistro(registro));
        // Spaces at either end would make the photograph's file name differ from the name as
        // shown.
        QVERIFY2(nombre == nombre.trimmed(), donde.constData());
        for (const QChar c : nombre)
            QVERIFY2(c.isPrint() && !QStringView(u"\\/:*?\"<>|").contains(c), donde.constData());
    }
}

void TstDatosMuestra::cadaEspecieListadaUnaVez()
{
    const Determinacion todas = todasLasEspecies();
    // With every answer open, a readable file always gives Hecha.
    QCOMPARE(todas.estado, Determinacion::Estado::Hecha);

    QSet<QString> vistas;
    // Determination merges only adjacent repeats, so a name listed twice means its records are
    // split by another species.
    for (const QString &nombre : todas.lista) {
        QVERIFY2(!vistas.contains(nombre),
                 qPrintable(nombre + QStringLiteral(": sus registros no son contiguos")));
        vistas.insert(nombre);
    }
    // The sample must hold from 30 to 45 species.
    QVERIFY2(todas.lista.size() >= 30 && todas.lista.size() <= 45,
             qPrintable(QString::number(todas.lista.size())));
}

void TstDatosMuestra::fotoDeCadaEspecie_data()
{
    QTest::addColumn<QString>("nombre");
    // One row per listed species, named after it, so a failure names the photograph at fault.
    for (const QString &nombre : todasLasEspecies().lista)
        QTest::addRow("%s", qUtf8Printable(nombre)) << nombre;
}

void TstDatosMuestra::fotoDeCadaEspecie()
{
    QFETCH(QString, nombre);
    QImageReader lector(QDir(carpetaPrograma()).filePath(QStringLiteral("imgs/") + nombre
                                                         + QStringLiteral(".jpg")));
    // The format comes from the bytes, not the .jpg extension, so a PNG saved under that name
    // fails.
    lector.setDecideFormatFromContent(true);
    QCOMPARE(lector.format(), QByteArray("jpeg"));
    const QImage foto = lector.read();
    QVERIFY2(!foto.isNull(), qPrintable(lector.fileName() + QStringLiteral(": ")
                                        + lector.errorString()));
    // Each photograph must be 320 to 640 pixels wide and 240 to 480 high.
    QVERIFY2(foto.width() >= 320 && foto.width() <= 640 && foto.height() >= 240
                 && foto.height() <= 480,
             qPrintable(QStringLiteral("%1×%2").arg(foto.width()).arg(foto.height())));
}

QTEST_GUILESS_MAIN(TstDatosMuestra)
#include "tst_datosmuestra.moc"
