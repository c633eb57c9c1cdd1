// The key in exchange files: the spreadsheet both ways, with its errors
// located, and the SDD document other key programs import.

#include "csvclave.h"
#include "sddclave.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QByteArray kCabecera =
    "Nombre,Color de la cutícula en los ejemplares adultos,Color del pie,Pie reticulado,"
    "\"Color de los poros en los ejemplares adultos \",\"Al corte, ¿la carne cambia de color?\","
    "Color de la carne,Combinaciones\r\n";

struct LugarError {
    qint64 linea;
    int columna;
    QString fragmento;  // a part of the message
};

} // namespace

Q_DECLARE_METATYPE(QList<LugarError>)

namespace QTest {
// What a failed comparison shows of the sheets read.
template <>
char *toString(const FichasCsv &fichas)
{
    QStringList partes;
    for (auto f = fichas.cbegin(); f != fichas.cend(); ++f) {
        QStringList parecidas;
        for (const std::string &p : f->parecidas)
            parecidas << QString::fromStdString(p);
        partes << QStringLiteral("%1: %2 [%3]").arg(f.key()).arg(int(f->comestibilidad)).arg(parecidas.join(u';'));
    }
    partes.sort();
    return qstrdup(partes.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace QTest

class TstIntercambioClave : public QObject
{
    Q_OBJECT

private slots:
    void exportarCsv();
    void fichasEnCsv_data();
    void fichasEnCsv();
    void csvIdaYVuelta_data();
    void csvIdaYVuelta();
    void importarComoGuardanLasHojas_data();
    void importarComoGuardanLasHojas();
    void erroresDelCsv_data();
    void erroresDelCsv();
    void sddBienFormadoYConReferenciasResueltas_data();
    void sddBienFormadoYConReferenciasResueltas();
};

void TstIntercambioClave::exportarCsv()
{
    const Clave clave = Clave::deBytes("000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n"
                                       "000120 T, \"c\"\r\n110120 T, \"c\"\r\nxx\r\n");
    const FichasCsv fichas{
        {QStringLiteral("Tarnelo a"), {motor::Comestibilidad::Toxica, {"Tarnelo b", "T, \"c\""}, {"Texto."}}},
        {QStringLiteral("Tarnelo b"), {motor::Comestibilidad::Comestible, {}, {}}}};
    // The byte-order mark first: without it a spreadsheet reads «cutÃ­cula».
    QCOMPARE(csvDeClave(clave, fichas), "\xEF\xBB\xBF" + kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n"
                 + "Tarnelo a,0,0,0,1,2,0,,tóxica,\"Tarnelo b; T, \"\"c\"\"\"\r\n"
                   "Tarnelo b,1,0,0,0,1|2,0,,comestible,\r\n"
                   "\"T, \"\"c\"\"\",0|1,0|1,0,1,2,0,000120|110120,,\r\n");
}

// The sheets' columns both ways, as a spreadsheet saves them back: with or
// without the byte-order mark, with commas or semicolons, the words in any
// case, spaces around the names; a file without the columns touches no sheet.
void TstIntercambioClave::fichasEnCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("conFichas");
    QTest::addColumn<FichasCsv>("fichas");
    const QByteArray cabecera = kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n";
    const FichasCsv dos{{QStringLiteral("A"), {motor::Comestibilidad::Mortal, {"B", "C"}, {}}},
                        {QStringLiteral("B"), {}}};
    QTest::newRow("as exported") << csvDeClave(Clave::deBytes("000120 A\r\n000120 B\r\n"), dos) << true << dos;
    QTest::newRow("no mark, words in capitals, spaces")
        << cabecera + "A,0,0,0,1,2,0,, MORTAL ,\" B ;C; B\"\r\nB,0,0,0,1,2,0,,,\r\n" << true << dos;
    QTest::newRow("empty columns dropped at the row's end")
        << cabecera + "A,0,0,0,1,2,0,,mortal,B;C\r\nB,0,0,0,1,2,0\r\n" << true << dos;
    QTest::newRow("semicolons, Windows-1252")
        << QByteArray("Nombre;Color de la cut\xED" "cula en los ejemplares adultos;Color del pie;Pie reticulado;"
                      "Color de los poros en los ejemplares adultos ;Al corte, \xBF" "la carne cambia de color?;"
                      "Color de la carne;Combinaciones;Comestibilidad;Se confunde con\r\n"
                      "A;0;0;0;1;2;0;;t\xF3xica;B\r\n")
        << true << FichasCsv{{QStringLiteral("A"), {motor::Comestibilidad::Toxica, {"B"}, {}}}};
    QTest::newRow("without the sheets' columns") << kCabecera + "A,0,0,0,1,2,0,\r\n" << false << FichasCsv{};
}

void TstIntercambioClave::fichasEnCsv()
{
    QFETCH(QByteArray, csv);
    const ImportacionCsv importada = claveDeCsv(csv);
    for (const ErrorCsv &e : importada.errores)
        qWarning() << enFormaDeCompilador(QStringLiteral("x.csv"), e);
    QCOMPARE(importada.errores.size(), 0);
    QTEST(importada.conFichas, "conFichas");
    QTEST(importada.fichas, "fichas");
}

void TstIntercambioClave::csvIdaYVuelta_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::newRow("muestra pequeña") << QByteArray("000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n");
    QTest::newRow("no producto, en su orden") << QByteArray("110120 A\r\n000120 A\r\n");
    QTest::newRow("nombres difíciles")
        << QByteArray("000120  espacio delante\r\n000120 coma, y \"comillas\";\r\n000120 ca\xF1" "a\r\n"
                      "000120 \xC5\x9D\r\n000120 espacio\xC2\xA0" "duro\r\n");
}

void TstIntercambioClave::csvIdaYVuelta()
{
    QFETCH(QByteArray, codigos);
    const Clave clave = Clave::deBytes(codigos);
    const ImportacionCsv importada = claveDeCsv(csvDeClave(clave));
    QCOMPARE(importada.errores.size(), 0);
    // A full product comes back in ascending order, which is how it is written.
    Clave esperada = clave;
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
    QTest::newRow("punto y coma, Windows-1252")
        << cabeceraPuntoYComa + "Ca\xF1" "a;0|1;0;0;1;2;0;\r\n"
        << QByteArray("000120 Ca\xF1" "a\r\n100120 Ca\xF1" "a\r\n");
    QTest::newRow("UTF-8 con marca de orden, sin la última columna, LF")
        << "\xEF\xBB\xBF" + kCabecera.chopped(2).replace(",Combinaciones", "") + "\n"
               + "Ca\xC3\xB1" "a,0,0,0,1,2,0\n"
        << QByteArray("000120 Ca\xF1" "a\r\n");
    QTest::newRow("espacios alrededor de los códigos, filas vacías")
        << kCabecera + "A, 0 | 2 ,0,0,1,2,0,\r\n,,,,,,,\r\n\r\n"
        << QByteArray("000120 A\r\n200120 A\r\n");
}

void TstIntercambioClave::importarComoGuardanLasHojas()
{
    QFETCH(QByteArray, csv);
    const ImportacionCsv importada = claveDeCsv(csv);
    for (const ErrorCsv &e : importada.errores)
        qWarning() << enFormaDeCompilador(QStringLiteral("x.csv"), e);
    QCOMPARE(importada.errores.size(), 0);
    QTEST(importada.clave.bytes(), "codigos");
}

void TstIntercambioClave::erroresDelCsv_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QList<LugarError>>("errores");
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
    QTest::newRow("combinaciones que no casan con las columnas")
        << kCabecera + "A,0,0,0,1,2,0,100120\r\nB,0|1,0,0,1,2,0,000120\r\n"
        << QList<LugarError>{{2, 8, "usa el código 1 de «Color de la cutícula"},
                             {3, 8, "«Color de la cutícula en los ejemplares adultos» tiene códigos que ninguna"}};
    QTest::newRow("columnas de más") << kCabecera + "A,0,0,0,1,2,0,,x\r\n"
                                     << QList<LugarError>{{2, 9, "tiene 9 columnas"}};
    const QByteArray conFichas = kCabecera.chopped(2) + ",Comestibilidad,Se confunde con\r\n";
    QTest::newRow("comestibilidad desconocida")
        << conFichas + "A,0,0,0,1,2,0,,sabrosa,\r\n"
        << QList<LugarError>{{2, 9, "«sabrosa» no es una comestibilidad: valen mortal, tóxica"}};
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
    QCOMPARE(vistos.size(), errores.size());
    for (int i = 0; i < errores.size(); ++i) {
        const QString prefijo =
            QStringLiteral("hoja.csv:%1:%2: error: ").arg(errores[i].linea).arg(errores[i].columna);
        if (!vistos[i].startsWith(prefijo) || !vistos[i].contains(errores[i].fragmento))
            QFAIL(qPrintable(QStringLiteral("visto «%1», esperado «%2…%3»")
                                 .arg(vistos[i], prefijo, errores[i].fragmento)));
    }
}

void TstIntercambioClave::sddBienFormadoYConReferenciasResueltas_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QList<QString>>("fotos");
    QTest::newRow("con fotos") << QByteArray("000120 A\r\n100020 B y C\r\n100010 B y C\r\nxx\r\n")
                               << QList<QString>{QStringLiteral("imgs/A.jpg"), QStringLiteral("imgs/B y C.jpg")};
    QTest::newRow("sin fotos, nombres que XML no admite")
        << QByteArray("000120 a\x01<&\r\n000120 \xFF\xFE\r\n") << QList<QString>{};
}

void TstIntercambioClave::sddBienFormadoYConReferenciasResueltas()
{
    QFETCH(QByteArray, codigos);
    QFETCH(QList<QString>, fotos);
    const Clave clave = Clave::deBytes(codigos);
    OpcionesSdd opciones;
    opciones.fotos = fotos;
    const QByteArray sdd = sddDeClave(clave, opciones);

    QSet<QString> ids;
    QList<QString> referencias;
    QHash<QString, int> cuenta;
    QStringList fuentes;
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
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    for (const QString &ref : std::as_const(referencias))
        QVERIFY2(ids.contains(ref), qPrintable(ref));

    QCOMPARE(cuenta.value(QStringLiteral("Datasets")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("TechnicalMetadata")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("Dataset")), 1);
    QCOMPARE(cuenta.value(QStringLiteral("CategoricalCharacter")), kNumCaracteristicas);
    int estados = 0;
    for (const Caracteristica &c : caracteristicas())
        estados += int(c.respuestas.size()) - 1;
    QCOMPARE(cuenta.value(QStringLiteral("StateDefinition")), estados);
    QCOMPARE(cuenta.value(QStringLiteral("TaxonName")), 2 * clave.numEspecies());  // names and scopes
    QCOMPARE(cuenta.value(QStringLiteral("CodedDescription")), clave.numEspecies());
    QCOMPARE(cuenta.value(QStringLiteral("Categorical")), kNumCaracteristicas * clave.numEspecies());
    qsizetype conFoto = 0;
    for (const QString &f : fotos)
        conFoto += f.isEmpty() ? 0 : 1;
    QCOMPARE(cuenta.value(QStringLiteral("MediaObjects")), conFoto > 0 ? 1 : 0);
    QCOMPARE(fuentes.size(), conFoto);
    if (conFoto > 0)
        QCOMPARE(fuentes.last(), QStringLiteral("imgs/B%20y%20C.jpg"));
}

QTEST_GUILESS_MAIN(TstIntercambioClave)
#include "tst_intercambioclave.moc"
