// tarnelo-editor's command line, through the real executable, started with an
// environment of its own: no display, no session bus, private folders.


#include "entorno.h"

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The spreadsheet's header row with its CRLF; the column whose caption ends in a space and the one
// holding a comma are quoted. Rows build longer headers by chopping the CRLF (chopped(2)) and
// appending columns.
const QByteArray kCabecera =
    "Nombre,Color de la cutícula en los ejemplares adultos,Color del pie,Pie reticulado,"
    "\"Color de los poros en los ejemplares adultos \",\"Al corte, ¿la carne cambia de color?\","
    "Color de la carne,Combinaciones\r\n";
// Returned by leer for a file that cannot be opened, and used in the data rows for "write no
// codigos.dat" and "expect no file afterwards".
const QByteArray kSinFichero = "<ninguno>";

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // Turning a missing file into kSinFichero lets QTEST compare absence as just another byte
    // value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : kSinFichero;
}

bool escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    // A short write counts as failure, so the helper is true only when every byte went out.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TstTarneloEditor : public QObject
{
    Q_OBJECT

private slots:
    void ordenes_data();
    void ordenes();
    void sddConFotos();
    void importarEscribeLasFichas();
    void importarTodoONada();

private:
    // salida keeps -1 and both texts stay empty when the process timed out or crashed, so such a
    // run fails any expected exit code.
    struct Resultado {
        int salida = -1;
        QString salidaEstandar;
        QString errores;
    };
    Resultado ejecutar(const QStringList &argumentos, const QString &carpetaTrabajo);
};

TstTarneloEditor::Resultado TstTarneloEditor::ejecutar(const QStringList &argumentos,
                                                       const QString &carpetaTrabajo)
{
    // Nothing from the caller's desktop: the command line must need none of it.
    const entorno::CarpetasPrivadas carpetas;
    QProcessEnvironment variables =
        entorno::entornoCon(carpetas, QStringLiteral("offscreen")).deUnProceso();
    const QString casa = carpetas.raiz() + QStringLiteral("/casa");
    QDir().mkpath(casa);
    // HOME points at a new empty folder under the private root, so whatever the editor reads or
    // writes there stays out of the user's real home.
    variables.insert(QStringLiteral("HOME"), casa);

    QProcess proceso;
    proceso.setProcessEnvironment(variables);
    proceso.setWorkingDirectory(carpetaTrabajo);
    proceso.start(QStringLiteral(TARNELO_EDITOR), argumentos);
    Resultado r;
    // Waits at most 60 s; on timeout or abnormal exit the default Resultado is returned as is.
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit)
        return r;
    r.salida = proceso.exitCode();
    r.salidaEstandar = QString::fromUtf8(proceso.readAllStandardOutput());
    r.errores = QString::fromUtf8(proceso.readAllStandardError());
    return r;
}

void TstTarneloEditor::ordenes_data()
{
    // The work folder holds clave/ (with codigos.dat when one is given) and
    // hoja.csv (when one is given); arguments are relative to it.
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("salida");
    QTest::addColumn<QString>("enSalida");
    QTest::addColumn<QString>("enErrores");
    QTest::addColumn<QByteArray>("codigosDespues");
    QTest::addColumn<QByteArray>("hojaDespues");

    const QByteArray codigos = "000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n";
    // The CSV export of codigos: UTF-8 mark, header plus edibility and look-alike columns, CRLF.
    // Tarnelo b's records 100020 and 100010 differ only in the fifth digit, so its row has one
    // cell "1|2" there: 1,0,0,0,1|2,0.
    const QByteArray hoja = "\xEF\xBB\xBF" + kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n"
                            "Tarnelo a,0,0,0,1,2,0,,,\r\nTarnelo b,1,0,0,0,1|2,0,,,\r\n";
    // Importing hoja splits "1|2" back into two records, 1 before 2, so this differs from codigos
    // in the order of Tarnelo b's records.
    const QByteArray importado = "000120 Tarnelo a\r\n100010 Tarnelo b\r\n100020 Tarnelo b\r\n";
    const QStringList importar{"--importar", "hoja.csv", "clave"};

    // Usage goes to stdout with exit 0; no row with exit 2 expects anything on stdout.
    QTest::newRow("ayuda") << QStringList{"--help"} << codigos << QByteArray() << 0
                           << "--exportar csv CARPETA FICHERO" << "" << codigos << kSinFichero;
    QTest::newRow("orden desconocida") << QStringList{"--borrar", "clave"} << codigos << QByteArray()
                                       << 2 << "" << "«--borrar» desconocida" << codigos << kSinFichero;
    QTest::newRow("faltan argumentos") << QStringList{"--exportar", "csv", "clave"} << codigos
                                       << QByteArray() << 2 << "" << "--exportar lleva" << codigos
                                       << kSinFichero;
    QTest::newRow("formato desconocido") << QStringList{"--exportar", "ods", "clave", "hoja.csv"}
                                         << codigos << QByteArray() << 2 << "" << "«ods»" << codigos
                                         << kSinFichero;
    QTest::newRow("exportar csv") << QStringList{"--exportar", "csv", "clave", "hoja.csv"} << codigos
                                  << QByteArray() << 0 << "" << "" << codigos << hoja;
    QTest::newRow("exportar sin codigos.dat") << QStringList{"--exportar", "csv", "clave", "hoja.csv"}
                                              << kSinFichero << QByteArray() << 2 << ""
                                              << "no hay codigos.dat" << kSinFichero << kSinFichero;
    QTest::newRow("exportar a donde no se puede")
        << QStringList{"--exportar", "csv", "clave", "no/existe/hoja.csv"} << codigos << QByteArray()
        << 2 << "" << "no se puede escribir" << codigos << kSinFichero;
    // With a line kept aside the CSV is still written and equals the clean export, but the exit is
    // 1 and stderr names the line as codigos.dat:4, the line after the three records.
    QTest::newRow("exportar con líneas apartadas")
        << QStringList{"--exportar", "csv", "clave", "hoja.csv"} << codigos + "12\r\n" << QByteArray()
        << 1 << "" << "codigos.dat:4: error: línea que no es un registro válido, no se exporta: registro de 2"
        << codigos + "12\r\n" << hoja;
    QTest::newRow("importar a una carpeta nueva") << importar << kSinFichero << hoja << 0 << "" << ""
                                                  << importado << hoja;
    // An existing codigos.dat is kept unless --sobrescribir is given; the refusal exits 2.
    QTest::newRow("importar sin sobrescribir") << importar << codigos << hoja << 2 << ""
                                               << "use --sobrescribir" << codigos << hoja;
    // Overwriting keeps the old codigos.dat as codigos.dat.bak, checked at the end of ordenes.
    QTest::newRow("importar sobrescribiendo")
        << QStringList{"--importar", "hoja.csv", "clave", "--sobrescribir"} << codigos << hoja << 0
        << "" << "" << importado << hoja;
    QTest::newRow("importar con errores")
        << importar << kSinFichero << kCabecera + "A,0,0,0,1,2,0,\r\nB,0,0,7,1,2,0,\r\n" << 1 << ""
        << "hoja.csv:3:4: error: «7» no es un código de «Pie reticulado»" << kSinFichero
        << kCabecera + "A,0,0,0,1,2,0,\r\nB,0,0,7,1,2,0,\r\n";
    // The parent folders a/b are not there, so the import exits 2 and creates nothing; ordenes
    // checks that "a" stays absent.
    QTest::newRow("importar bajo carpetas que no existen")
        << QStringList{"--importar", "hoja.csv", "a/b/c"} << kSinFichero << hoja << 2 << ""
        << "no existe la carpeta" << kSinFichero << hoja;
    // An empty csv column writes no hoja.csv, so the import has nothing to read.
    QTest::newRow("importar lo que no existe") << importar << kSinFichero << QByteArray() << 2 << ""
                                               << "no se puede leer «hoja.csv»" << kSinFichero
                                               << kSinFichero;
}

void TstTarneloEditor::ordenes()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QByteArray, codigos);
    QFETCH(QByteArray, csv);
    QTemporaryDir trabajo;
    // clave/ exists in every row, even those that write no codigos.dat into it.
    QVERIFY(QDir(trabajo.path()).mkdir(QStringLiteral("clave")));
    const QString rutaCodigos = trabajo.filePath(QStringLiteral("clave/codigos.dat"));
    const QString rutaHoja = trabajo.filePath(QStringLiteral("hoja.csv"));
    if (codigos != kSinFichero)
        QVERIFY(escribir(rutaCodigos, codigos));
    if (!csv.isEmpty())
        QVERIFY(escribir(rutaHoja, csv));

    const Resultado r = ejecutar(argumentos, trabajo.path());
    QTEST(r.salida, "salida");
    QFETCH(QString, enSalida);
    QFETCH(QString, enErrores);
    // An empty enSalida is contained in any stdout, so it sets no condition there; stderr, unlike
    // stdout, must be empty when its fragment is.
    QVERIFY2(r.salidaEstandar.contains(enSalida), qPrintable(r.salidaEstandar));
    QVERIFY2(enErrores.isEmpty() ? r.errores.isEmpty() : r.errores.contains(enErrores),
             qPrintable(r.errores));
    QTEST(leer(rutaCodigos), "codigosDespues");
    // Only a key's own folder is ever made.
    QVERIFY(!QFileInfo::exists(trabajo.filePath(QStringLiteral("a"))));
    QTEST(leer(rutaHoja), "hojaDespues");
    // Only rows that overwrite leave a backup, which must hold exactly the bytes written before
    // the run.
    if (argumentos.contains(QStringLiteral("--sobrescribir")))
        QCOMPARE(leer(rutaCodigos + QStringLiteral(".bak")), codigos);
}

// Photographs and answer pictures become MediaObjects: a species' photograph
// when its file is there, an answer's picture only when it loads; a species'
// sheet its natural-language description.
void TstTarneloEditor::sddConFotos()
{
    QTemporaryDir trabajo;
    QDir dir(trabajo.path());
    QVERIFY(dir.mkpath(QStringLiteral("clave/imgs")));
    QVERIFY(dir.mkpath(QStringLiteral("clave/respuestas")));
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/codigos.dat")),
                     "000120 Tarnelo a\r\n000120 Tarnelo b\r\n"));
    // Not a real image, yet a species' photograph counts because its file exists.
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/imgs/Tarnelo b.jpg")), "jpeg"));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QImage dibujo(16, 16, QImage::Format_RGB32);
    dibujo.fill(Qt::darkRed);
    QVERIFY(dibujo.save(&buffer, "JPEG"));
    // Of the answer pictures, only 3-1.jpg is expected as a Source and MediaObject: 1-4.jpg holds
    // bytes that are no image, and 3-3.jpg, though a loadable JPEG, must also yield nothing, as
    // the comparisons below require.
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/respuestas/3-1.jpg")), jpeg));
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/respuestas/1-4.jpg")), "jpeg"));
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/respuestas/3-3.jpg")), jpeg));
    QVERIFY(dir.mkpath(QStringLiteral("clave/fichas")));
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/fichas/Tarnelo b.txt")),
                     "comestibilidad:  T\xC3\x93XICA\r\nSe confunde con: Tarnelo a\r\n\r\n"
                     "Pie <b>rojo</b>.\r\n\r\n\r\nEn hayedos.\r\n"));
    const Resultado r = ejecutar({"--exportar", "sdd", "clave", "clave.sdd.xml"}, trabajo.path());
    QCOMPARE(r.salida, 0);
    QXmlStreamReader xml(leer(dir.filePath(QStringLiteral("clave.sdd.xml"))));
    QStringList fuentes;
    QString estado;
    QStringList estadosConFoto;
    QStringList descripciones;
    // Collects each Source's href, pairs the current StateDefinition id with each MediaObject ref,
    // and gathers one string per description: the TaxonName ref followed by its Text.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The ref is taken only while the latest description is still empty, so it comes first in
        // the gathered string.
        if (xml.name() == u"TaxonName" && xml.attributes().hasAttribute(QStringLiteral("ref"))
            && !descripciones.isEmpty() && descripciones.last().isEmpty())
            descripciones.last() = xml.attributes().value(QStringLiteral("ref")).toString();
        if (xml.name() == u"NaturalLanguageDescription")
            descripciones.append(QString());
        if (xml.name() == u"Text")
            descripciones.last() += u' ' + xml.readElementText();
        if (xml.name() == u"Source")
            fuentes.append(xml.attributes().value(QStringLiteral("href")).toString());
        if (xml.name() == u"StateDefinition")
            estado = xml.attributes().value(QStringLiteral("id")).toString();
        if (xml.name() == u"MediaObject" && !estado.isEmpty()
            && xml.attributes().hasAttribute(QStringLiteral("ref")))
            estadosConFoto.append(estado + u'>' + xml.attributes().value(QStringLiteral("ref")).toString());
        // Clearing the state at CodedDescriptions keeps later MediaObjects from being counted
        // under the last state defined.
        if (xml.name() == u"CodedDescriptions")
            estado.clear();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Species photograph first, then the answer picture; the space in "Tarnelo b" is
    // percent-encoded.
    QCOMPARE(fuentes, (QStringList{QStringLiteral("imgs/Tarnelo%20b.jpg"),
                                   QStringLiteral("respuestas/3-1.jpg")}));
    // State c3s1, the first answer of the third question per the file name 3-1.jpg, refers to
    // MediaObject mc3s1.
    QCOMPARE(estadosConFoto, QStringList{QStringLiteral("c3s1>mc3s1")});
    // The sheet as the engine reads and writes it: the word as the list has
    // it, LF line ends, one blank line between paragraphs, markup as text.
    QCOMPARE(descripciones, QStringList{QStringLiteral("t2 Comestibilidad: tóxica\nSe confunde "
                                                       "con: Tarnelo a\n\nPie <b>rojo</b>.\n\n"
                                                       "En hayedos.")});
}

// A spreadsheet's edibility and look-alike columns go into the sheets: a
// sheet already there keeps its text, a species with empty columns gets none,
// a sheet of no species in the spreadsheet is left alone.
void TstTarneloEditor::importarEscribeLasFichas()
{
    QTemporaryDir trabajo;
    QDir dir(trabajo.path());
    QVERIFY(dir.mkpath(QStringLiteral("clave/fichas")));
    const QByteArray otra = "Comestibilidad: comestible\n";
    // This sheet exists before the import, with CRLF line ends and two paragraphs that must
    // survive it.
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/fichas/Tarnelo ca\u00f1on.txt")),
                     "Comestibilidad: comestible\r\n\r\nPie pardo.\r\n\r\nEn pinares.\r\n"));
    // "Otra" is no species of the spreadsheet, so its sheet must come out byte for byte as
    // written.
    QVERIFY(escribir(dir.filePath(QStringLiteral("clave/fichas/Otra.txt")), otra));
    // Saved by a spreadsheet program: see tests/tst_intercambioclave.cpp.
    const QString hoja =
        QStringLiteral(TARNELO_SOURCE_DIR "/tests/datos/hojas/calc-utf8-con-marca.csv");
    const Resultado r = ejecutar({"--importar", hoja, "clave"}, trabajo.path());
    QCOMPARE(r.salida, 0);

    const auto ficha = [&](const QString &nombre) {
        return leer(dir.filePath(QStringLiteral("clave/fichas/") + nombre + QStringLiteral(".txt")));
    };
    // The edibility line is replaced, the look-alike line added after it, the paragraphs kept, and
    // every CRLF becomes LF.
    QCOMPARE(ficha(QStringLiteral("Tarnelo ca\u00f1on")),
             QByteArray("Comestibilidad: t\xC3\xB3xica\nSe confunde con: Tarnelo de pie rojo; "
                        "Tarnelo mortal\n\nPie pardo.\n\nEn pinares.\n"));
    QCOMPARE(ficha(QStringLiteral("Tarnelo de pie rojo")),
             QByteArray("Comestibilidad: comestible\nSe confunde con: Tarnelo ca\xC3\xB1on\n"));
    // A species with only edibility gets a sheet with that line alone.
    QCOMPARE(ficha(QStringLiteral("Tarnelo mortal")), QByteArray("Comestibilidad: mortal\n"));
    // A species whose two columns are empty gets no sheet.
    QCOMPARE(ficha(QStringLiteral("Tarnelo \"raro\", con coma")), kSinFichero);
    QCOMPARE(ficha(QStringLiteral("Otra")), otra);

    // A spreadsheet with the edibility column alone leaves the look-alikes.
    QVERIFY(escribir(dir.filePath(QStringLiteral("solo.csv")),
                     kCabecera.chopped(2) + ",Comestibilidad\r\n"
                         + "Tarnelo ca\xC3\xB1on,0|1,0,0,1,2,0,,mortal\r\n"));
    // codigos.dat exists after the first import, so --sobrescribir is needed. The row's last cell,
    // "mortal", is the edibility column, as Combinaciones before it is empty.
    QCOMPARE(ejecutar({"--importar", "solo.csv", "clave", "--sobrescribir"}, trabajo.path()).salida, 0);
    QCOMPARE(ficha(QStringLiteral("Tarnelo ca\u00f1on")),
             QByteArray("Comestibilidad: mortal\nSe confunde con: Tarnelo de pie rojo; "
                        "Tarnelo mortal\n\nPie pardo.\n\nEn pinares.\n"));
}

// The key and its sheets are written together: into a new folder, fichas/
// is made with it; a sheet that cannot be written leaves no codigos.dat and
// no other sheet behind.
void TstTarneloEditor::importarTodoONada()
{
    QTemporaryDir trabajo;
    QDir dir(trabajo.path());
    const QString hoja =
        QStringLiteral(TARNELO_SOURCE_DIR "/tests/datos/hojas/calc-utf8-con-marca.csv");
    // Importing into a folder that is not there makes it along with fichas/ inside.
    QCOMPARE(ejecutar({"--importar", hoja, "nueva"}, trabajo.path()).salida, 0);
    QCOMPARE(leer(dir.filePath(QStringLiteral("nueva/fichas/Tarnelo mortal.txt"))),
             QByteArray("Comestibilidad: mortal\n"));

    // A folder where a sheet should go: nothing can replace it.
    QVERIFY(dir.mkpath(QStringLiteral("clave/fichas/Tarnelo mortal.txt")));
    const Resultado r = ejecutar({"--importar", hoja, "clave"}, trabajo.path());
    // The failure exits 2 and names the sheet that could not be written.
    QCOMPARE(r.salida, 2);
    QVERIFY2(r.errores.contains(QStringLiteral("Tarnelo mortal.txt")), qPrintable(r.errores));
    // Hidden entries included, clave/ holds only the fichas/ made above: no codigos.dat, no
    // backup, no leftover file.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("clave"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("fichas")});
    // fichas/ keeps only the blocking folder; none of the other sheets was written.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("clave/fichas"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Tarnelo mortal.txt")});
}

QTEST_GUILESS_MAIN(TstTarneloEditor)
#include "tst_tarneloeditor.moc"
