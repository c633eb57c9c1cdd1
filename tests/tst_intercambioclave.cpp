// The key in exchange files: the spreadsheet both ways, with its errors
// located, and the SDD document other key programs import.

#include "csvclave.h"
#include "sddclave.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The eight titles an import expects, in order: the name, six characteristic columns and the
// combinations. The two quoted titles hold a trailing space and a comma, so a writer must quote
// them. Tests append rows to it, or chop its final CRLF to add columns.
const QByteArray kCabecera =
    "Nombre,Color de la cutícula en los ejemplares adultos,Color del pie,Pie reticulado,"
    "\"Color de los poros en los ejemplares adultos \",\"Al corte, ¿la carne cambia de color?\","
    "Color de la carne,Combinaciones\r\n";

// Where one import error is expected: the line and column, both counted from 1 as the
// compiler-style message prints them, and some text the message must contain.
struct LugarError {
    qint64 linea;
    int columna;
    QString fragmento;  // a part of the message
};

} // namespace

// Registered so that QTest::addColumn can hold a list of expected error places as a data column.
Q_DECLARE_METATYPE(QList<LugarError>)

class TstIntercambioClave : public QObject
{
    Q_OBJECT

private slots:
    void exportarCsv();
    void csvIdaYVuelta_data();
    void csvIdaYVuelta();
    void importarComoGuardanLasHojas_data();
    void importarComoGuardanLasHojas();
    void erroresDelCsv_data();
    void erroresDelCsv();
    void hojaGuardadaPorUnaHojaDeCalculo_data();
    void hojaGuardadaPorUnaHojaDeCalculo();
    void sddBienFormadoYConReferenciasResueltas_data();
    void sddBienFormadoYConReferenciasResueltas();
};

// A byte-order mark first, so that a spreadsheet reads UTF-8; the sheets'
// edibility and look-alikes in the last two columns.
void TstIntercambioClave::exportarCsv()
{
    // Six lines of codes, with "Tarnelo b" twice and "T, \"c\"" twice, so the export has three
    // rows and none for the line "xx".
    const Clave clave = Clave::deBytes("000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n"
                                       "000120 T, \"c\"\r\n110120 T, \"c\"\r\nxx\r\n");
    // Sheets go by position: a to the first species, b to the second. The third has none, so its
    // last two cells stay empty.
    motor::Ficha a;
    a.comestibilidad = motor::Comestibilidad::Toxica;
    a.parecidas = {"Tarnelo b", "T, \"c\""};
    a.parrafos = {"Ningún párrafo va a la hoja."};
    motor::Ficha b;
    b.comestibilidad = motor::Comestibilidad::NoComestible;
    // Each digit of a code fills one characteristic column, so 000120 gives 0,0,0,1,2,0. The codes
    // of one name are merged per column with "|": 100020 and 100010 give 1,0,0,0,1|2,0, and
    // because that is every combination of those alternatives, the last column is empty. 000120
    // and 110120 give 0|1,0|1,… whose product would be four codes, so the two present are listed.
    // Look-alikes join with "; ", and a quote inside a quoted cell is doubled.
    QCOMPARE(csvDeClave(clave, {a, b}),
             "\xEF\xBB\xBF" + kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n"
                 + "Tarnelo a,0,0,0,1,2,0,,tóxica,\"Tarnelo b; T, \"\"c\"\"\"\r\n"
                   "Tarnelo b,1,0,0,0,1|2,0,,no comestible,\r\n"
                   "\"T, \"\"c\"\"\",0|1,0|1,0,1,2,0,000120|110120,,\r\n");
}

void TstIntercambioClave::csvIdaYVuelta_data()
{
    QTest::addColumn<QByteArray>("codigos");
    // Tarnelo b's codes are written descending here, so the expected bytes must be reordered.
    QTest::newRow("muestra pequeña") << QByteArray("000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n");
    // Two codes that differ in two columns are not a full product, so they are listed and come
    // back in the order given.
    QTest::newRow("no producto, en su orden") << QByteArray("110120 A\r\n000120 A\r\n");
    // Names with a leading extra space, a separator and quotes, and non-ASCII bytes must survive
    // the trip byte for byte.
    QTest::newRow("nombres difíciles")
        << QByteArray("000120  espacio delante\r\n000120 coma, y \"comillas\";\r\n000120 ca\xF1" "a\r\n"
                      "000120 \xC5\x9D\r\n000120 espacio\xC2\xA0" "duro\r\n");
}

void TstIntercambioClave::csvIdaYVuelta()
{
    QFETCH(QByteArray, codigos);
    const Clave clave = Clave::deBytes(codigos);
    // Exported with no sheets, then imported; any error fails the round trip before the bytes are
    // compared.
    const ImportacionCsv importada = claveDeCsv(csvDeClave(clave));
    QCOMPARE(importada.errores.size(), 0);
    // A full product comes back in ascending order, which is how it is written.
    Clave esperada = clave;
    // Only names whose codes form a full product are rewritten; in "muestra pequeña", 100020 and
    // 100010 become 100010 then 100020.
    for (int e = 0; e < esperada.numEspecies(); ++e) {
        if (esperada.especie(e).esProductoCompleto())
            esperada.ponerCombinaciones(e, esperada.especie(e).productoCompleto());
    }
    QCOMPARE(importada.clave.bytes(), esperada.bytes());
}

void TstIntercambioClave::importarComoGuardanLasHojas_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("codigos");
    const QByteArray cabeceraPuntoYComa =
        "Nombre;Color de la cut\xED" "cula en los ejemplares adultos;Color del pie;Pie reticulado;"
        "Color de los poros en los ejemplares adultos ;Al corte, \xBF" "la carne cambia de color?;"
        "Color de la carne;Combinaciones\r\n";
    // Semicolon-separated and not UTF-8. Here "0|1" in the first column yields 000120 and 100120,
    // a full product, so the empty combinations cell is accepted.
    QTest::newRow("punto y coma, Windows-1252")
        << cabeceraPuntoYComa + "Ca\xF1" "a;0|1;0;0;1;2;0;\r\n"
        << QByteArray("000120 Ca\xF1" "a\r\n100120 Ca\xF1" "a\r\n");
    // Only seven columns and LF line endings; leaving out the combinations column is not an error.
    QTest::newRow("UTF-8 con marca de orden, sin la última columna, LF")
        << "\xEF\xBB\xBF" + kCabecera.chopped(2).replace(",Combinaciones", "") + "\n"
               + "Ca\xC3\xB1" "a,0,0,0,1,2,0\n"
        << QByteArray("000120 Ca\xF1" "a\r\n");
    // Spaces around codes and around "|" are ignored, so " 0 | 2 " gives 000120 and 200120. A row
    // of empty cells and an empty line add nothing and raise no error.
    QTest::newRow("espacios alrededor de los códigos, filas vacías")
        << kCabecera + "A, 0 | 2 ,0,0,1,2,0,\r\n,,,,,,,\r\n\r\n"
        << QByteArray("000120 A\r\n200120 A\r\n");
}

void TstIntercambioClave::importarComoGuardanLasHojas()
{
    QFETCH(QByteArray, csv);
    const ImportacionCsv importada = claveDeCsv(csv);
    // Errors are printed before the count is checked, so a failure shows where the import
    // stumbled.
    for (const ErrorCsv &e : importada.errores)
        qWarning() << enFormaDeCompilador(QStringLiteral("x.csv"), e);
    QCOMPARE(importada.errores.size(), 0);
    QTEST(importada.clave.bytes(), "codigos");
}

void TstIntercambioClave::erroresDelCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QList<LugarError>>("errores");
    // Lines and columns are as the message reports them. An empty input points at 1:1, and a
    // five-title header points at column 6, the first one missing.
    QTest::newRow("vacío") << QByteArray() << QList<LugarError>{{1, 1, "vacío"}};
    QTest::newRow("cabecera corta") << QByteArray("Nombre,a,b,c,d\r\n")
                                    << QList<LugarError>{{1, 6, "hacen falta 8"}};
    QTest::newRow("título cambiado")
        << QByteArray(kCabecera).replace("Color del pie", "Pie") + "A,0,0,0,1,2,0,\r\n"
        << QList<LugarError>{{1, 3, "«Color del pie» y es «Pie»"}};
    QTest::newRow("código fuera de rango y código vacío")
        << kCabecera + "A,0,0,9,1,2,0,\r\nB,0,,0,1,2,0,\r\n"
        << QList<LugarError>{{2, 4, "«9» no es un código de «Pie reticulado»: valen del 0 al 2"},
                             {3, 3, "falta al menos un código de «Color del pie»"}};
    QTest::newRow("nombre vacío y repetido")
        << kCabecera + "A,0,0,0,1,2,0,\r\n,0,0,0,1,2,0,\r\nA,0,0,0,1,2,0,\r\n"
        << QList<LugarError>{{3, 1, "falta el nombre"}, {4, 1, "ya está en la línea 2"}};
    QTest::newRow("un campo de varias líneas cuenta sus líneas")
        << kCabecera + "\"A\r\nB\",0,0,0,1,2,0,\r\nC,0,0,0,1,2,0,x\r\n"
        << QList<LugarError>{{2, 1, "salto de línea"}, {4, 8, "«x» no es una combinación"}};
    QTest::newRow("comillas sin cerrar") << kCabecera + "A,0,0,0,1,2,0,\r\n\"B,0,0,0,1,2,0,\r\n"
                                         << QList<LugarError>{{3, 1, "no se cierran"}};
    // A listed combination must agree with the columns. For A, 100120 uses code 1 where its first
    // column says 0. For B, column one allows 0|1 but 000120 never uses 1.
    QTest::newRow("combinaciones que no casan con las columnas")
        << kCabecera + "A,0,0,0,1,2,0,100120\r\nB,0|1,0,0,1,2,0,000120\r\n"
        << QList<LugarError>{{2, 8, "usa el código 1 de «Color de la cutícula"},
                             {3, 8, "«Color de la cutícula en los ejemplares adultos» tiene códigos que ninguna"}};
    QTest::newRow("columnas de más") << kCabecera + "A,0,0,0,1,2,0,,x\r\n"
                                     << QList<LugarError>{{2, 9, "tiene 9 columnas"}};
    const QByteArray conFichas = kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n";
    QTest::newRow("comestibilidad desconocida, en su celda")
        << conFichas + "A,0,0,0,1,2,0,,comestible,\r\nB,0,0,0,1,2,0,, venenosa ,A\r\n"
        << QList<LugarError>{{3, 9, "«venenosa» no es una comestibilidad: se espera mortal, "
                                    "tóxica, no comestible, comestible o desconocida"}};
    // With the sheet columns present the limit is ten, so an eleventh field is the error.
    QTest::newRow("columnas de más tras las de la ficha")
        << conFichas + "A,0,0,0,1,2,0,,,,x\r\n" << QList<LugarError>{{2, 11, "tiene 11 columnas"}};
}

void TstIntercambioClave::erroresDelCsv()
{
    QFETCH(QByteArray, csv);
    QFETCH(QList<LugarError>, errores);
    const ImportacionCsv importada = claveDeCsv(csv);
    QStringList vistos;
    for (const ErrorCsv &e : importada.errores)
        vistos.append(enFormaDeCompilador(QStringLiteral("hoja.csv"), e));
    // Counts are compared first, then each message in the order the importer reports them. A wrong
    // prefix or a missing fragment fails with both texts shown.
    QCOMPARE(vistos.size(), errores.size());
    for (int i = 0; i < errores.size(); ++i) {
        const QString prefijo =
            QStringLiteral("hoja.csv:%1:%2: error: ").arg(errores[i].linea).arg(errores[i].columna);
        if (!vistos[i].startsWith(prefijo) || !vistos[i].contains(errores[i].fragmento))
            QFAIL(qPrintable(QStringLiteral("visto «%1», esperado «%2…%3»")
                                 .arg(vistos[i], prefijo, errores[i].fragmento)));
    }
}

// Our export as a spreadsheet program saves it again. The fixtures in
// tests/datos/hojas/ were made once, by hand, with LibreOffice Calc 7.4
// (Debian 12's libreoffice-calc-nogui): tarnelo-editor's export of a small
// key with sheets was opened with
//   soffice --headless --infilter="CSV:44,34,76,1" --convert-to ods origen.csv
// and saved back with
//   soffice --headless --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1" origen.ods
// (calc-utf8.csv: UTF-8, commas, LF, no byte-order mark: this version writes
// none, and drops the quotes around the title that ends in a space) and with
// 59,34,1,… (calc-windows1252-punto-y-coma.csv: Windows-1252 and semicolons,
// as Calc in a Spanish locale saves; the look-alikes, holding the separator,
// in quotes). calc-utf8-con-marca.csv is calc-utf8.csv with the byte-order
// mark that spreadsheets saving "CSV UTF-8" put first. The tests read the
// files; nothing runs a spreadsheet program.
void TstIntercambioClave::hojaGuardadaPorUnaHojaDeCalculo_data()
{
    QTest::addColumn<QString>("fichero");
    QTest::newRow("UTF-8 sin marca") << QStringLiteral("calc-utf8.csv");
    QTest::newRow("UTF-8 con marca") << QStringLiteral("calc-utf8-con-marca.csv");
    QTest::newRow("Windows-1252, punto y coma") << QStringLiteral("calc-windows1252-punto-y-coma.csv");
}

void TstIntercambioClave::hojaGuardadaPorUnaHojaDeCalculo()
{
    QFETCH(QString, fichero);
    // The fixtures are read from the source tree, not the build tree.
    QFile hoja(QStringLiteral(TARNELO_SOURCE_DIR "/tests/datos/hojas/") + fichero);
    QVERIFY(hoja.open(QIODevice::ReadOnly));
    const ImportacionCsv importada = claveDeCsv(hoja.readAll());
    for (const ErrorCsv &e : importada.errores)
        qWarning() << enFormaDeCompilador(fichero, e);
    QCOMPARE(importada.errores.size(), 0);
    // The one warning the names bring: Windows refuses a quote in a file name.
    QCOMPARE(importada.avisos.size(), 1);
    QCOMPARE(importada.avisos.first().linea, 5);
    QVERIFY2(importada.avisos.first().mensaje.contains(QStringLiteral("contiene «\"»")),
             qPrintable(importada.avisos.first().mensaje));
    // The same bytes are expected from all three fixtures, whatever their encoding or separator:
    // two names with one code each and two with two.
    QCOMPARE(importada.clave.bytes(),
             QByteArray("000120 Tarnelo ca\xF1on\r\n100120 Tarnelo ca\xF1on\r\n"
                        "012120 Tarnelo de pie rojo\r\n100120 Tarnelo mortal\r\n"
                        "100120 Tarnelo \"raro\", con coma\r\n200121 Tarnelo \"raro\", con coma\r\n"));
    QVERIFY(importada.conComestibilidad && importada.conParecidas);
    const auto ficha = [](motor::Comestibilidad c, std::vector<std::string> parecidas) {
        motor::Ficha f;
        f.comestibilidad = c;
        f.parecidas = std::move(parecidas);
        return f;
    };
    using C = motor::Comestibilidad;
    // Sheets follow the order of the species in the key bytes; the last species is expected to
    // have NoIndicada and no look-alikes.
    const QList<motor::Ficha> esperadas{
        ficha(C::Toxica, {"Tarnelo de pie rojo", "Tarnelo mortal"}),
        ficha(C::Comestible, {"Tarnelo cañon"}),
        ficha(C::Mortal, {}),
        ficha(C::NoIndicada, {}),
    };
    QVERIFY(importada.fichas == esperadas);

    // And back: our export of what was read reads the same again.
    const ImportacionCsv otraVez = claveDeCsv(csvDeClave(importada.clave, importada.fichas));
    QCOMPARE(otraVez.clave.bytes(), importada.clave.bytes());
    QVERIFY(otraVez.fichas == esperadas);
}

void TstIntercambioClave::sddBienFormadoYConReferenciasResueltas_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QList<QString>>("fotos");
    QTest::addColumn<QStringList>("fotosDeRespuestas"); // of questions 1 and 3, by code
    QTest::addColumn<QStringList>("descripciones");
    // The trailing "xx" line is in the input too, yet the counts below go only by numEspecies.
    QTest::newRow("con fotos") << QByteArray("000120 A\r\n100020 B y C\r\n100010 B y C\r\nxx\r\n")
                               << QList<QString>{QStringLiteral("imgs/A.jpg"), QStringLiteral("imgs/B y C.jpg")}
                               << QStringList() << QStringList();
    // The names hold a control byte, markup characters and non-UTF-8 bytes; the document must
    // still parse without error.
    QTest::newRow("sin fotos, nombres y fichas que XML no admite")
        << QByteArray("000120 a\x01<&\r\n000120 \xFF\xFE\r\n") << QList<QString>{} << QStringList()
        << QStringList{QString(), QStringLiteral("Comestibilidad: mortal\n\n<p>\x01&amp;")};
    QTest::newRow("fotos de especies y de respuestas")
        << QByteArray("000120 A\r\n100020 B y C\r\n") << QList<QString>{QString(), QStringLiteral("imgs/B y C.jpg")}
        << QStringList{QStringLiteral("respuestas/x-0.jpg"), QString(), QStringLiteral("respuestas/x-2.jpg")}
        << QStringList{QStringLiteral("Comestibilidad: comestible"), QStringLiteral("Se confunde con: A")};
    QTest::newRow("solo fotos de respuestas")
        << QByteArray("000120 A\r\n") << QList<QString>{} << QStringList{QString(), QStringLiteral("respuestas/x-1.jpg")}
        << QStringList();
}

void TstIntercambioClave::sddBienFormadoYConReferenciasResueltas()
{
    QFETCH(QByteArray, codigos);
    QFETCH(QList<QString>, fotos);
    QFETCH(QStringList, fotosDeRespuestas);
    QFETCH(QStringList, descripciones);
    const Clave clave = Clave::deBytes(codigos);
    OpcionesSdd opciones;
    opciones.fotos = fotos;
    // Indexes 0 and 2 get the same list, so every answer photo is counted twice below.
    opciones.fotosDeRespuestas[0] = fotosDeRespuestas;
    opciones.fotosDeRespuestas[2] = fotosDeRespuestas;
    opciones.descripciones = descripciones;
    const QByteArray sdd = sddDeClave(clave, opciones);

    QSet<QString> ids;
    QList<QString> referencias;
    QHash<QString, int> cuenta;
    QStringList fuentes;
    // Every start element is tallied by local name; each id is checked as unique and each ref is
    // kept for resolving afterwards.
    QXmlStreamReader xml(sdd);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://rs.tdwg.org/UBIF/2006/"));
        ++cuenta[xml.name().toString()];
        const QXmlStreamAttributes atributos = xml.attributes();
        if (atributos.hasAttribute(QStringLiteral("id"))) {
            const QString id = atributos.value(QStringLiteral("id")).toString();
            QVERIFY2(!ids.contains(id), qPrintable(id));
            ids.insert(id);
        }
        if (atributos.hasAttribute(QStringLiteral("ref")))
            referencias.append(atributos.value(QStringLiteral("ref")).toString());
        if (xml.name() == u"Source")
            fuentes.append(atributos.value(QStringLiteral("href")).toString());
    }
    // This is checked after the loop because a malformed document stops the reader early, and
    // hasError tells that apart from a normal end.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Every ref must name an id seen anywhere in the document, before it or after it.
    for (const QString &ref : std::as_const(referencias))
        QVERIFY2(ids.contains(ref), qPrintable(ref));

    QCOMPARE(cuenta.value(QStringLiteral("Datasets")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("TechnicalMetadata")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("Dataset")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("CategoricalCharacter")), kNumCaracteristicas);
    int estados = 0;
    // Each characteristic contributes one state fewer than it has answers.
    for (const Caracteristica &c : caracteristicas())
        estados += int(c.respuestas.size()) - 1;
    QCOMPARE(cuenta.value(QStringLiteral("StateDefinition")), estados);
    // Two TaxonName elements per species, plus one for each non-empty description.
    QCOMPARE(cuenta.value(QStringLiteral("TaxonName")),  // names and scopes
             2 * clave.numEspecies() + descripciones.size() - descripciones.count(QString()));
    QCOMPARE(cuenta.value(QStringLiteral("CodedDescription")), clave.numEspecies());
    const qsizetype conFicha = descripciones.size() - descripciones.count(QString());
    QCOMPARE(cuenta.value(QStringLiteral("NaturalLanguageDescriptions")), conFicha > 0 ? 1 : 0);
    QCOMPARE(cuenta.value(QStringLiteral("NaturalLanguageDescription")), conFicha);
    QCOMPARE(cuenta.value(QStringLiteral("Categorical")), kNumCaracteristicas * clave.numEspecies());
    qsizetype conFoto = 0;
    // The answer list is added twice because it serves two questions; empty entries add no Source.
    for (const QString &f : fotos + fotosDeRespuestas + fotosDeRespuestas)
        conFoto += f.isEmpty() ? 0 : 1;
    QCOMPARE(cuenta.value(QStringLiteral("MediaObjects")), conFoto > 0 ? 1 : 0);
    QCOMPARE(fuentes.size(), conFoto);
    // Source hrefs are percent-encoded, with each space written as %20; only the rows with a
    // second species photo have this one.
    QCOMPARE(fuentes.contains(QStringLiteral("imgs/B%20y%20C.jpg")), fotos.size() > 1);
    // Each picture referred to once: its species' name and scope, or its state.
    QCOMPARE(referencias.count(QStringLiteral("mc3s0")), fotosDeRespuestas.value(0).isEmpty() ? 0 : 1);
    QCOMPARE(referencias.count(QStringLiteral("mc1s1")), fotosDeRespuestas.value(1).isEmpty() ? 0 : 1);
}

QTEST_GUILESS_MAIN(TstIntercambioClave)
#include "tst_intercambioclave.moc"
