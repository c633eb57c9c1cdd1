// The checker on a key being edited: the name rules, findings tied to the
// species and lines they are about, the status bar's figures, and the export
// that the editor's window and command line share.

#include "comprobacion.h"
#include "exportacion.h"
#include "fixtures.h"
#include "revisionclave.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Registering Validez as a metatype lets the data table below hold it in a column and lets QTEST
// compare it.
Q_DECLARE_METATYPE(ComprobacionNombre::Validez)

class TstRevisionClave : public QObject
{
    Q_OBJECT

private slots:
    void nombres_data();
    void nombres();
    void hallazgosEnSuSitio();
    void hallazgosDeUnaFichaEnSuEspecie();
    void espaciosEnLosExtremosAvisados();
    void cifrasComoElInformeDelRevisor_data();
    void cifrasComoElInformeDelRevisor();
    void exportarConFotosYApartadas();
};

// Each row gives a name, the species index passed to comprobarNombre as the one to leave out (-1
// leaves out none), the expected validity and a fragment of the message; an empty fragment means
// the message must be empty. The same name "Tarnelo b" is refused when index 0 is left out but
// accepted when index 1, its own, is, as when renaming it.
void TstRevisionClave::nombres_data()
{
    using V = ComprobacionNombre::Validez;
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("excepto");
    QTest::addColumn<V>("validez");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("bueno") << "Tarnelo nuevo" << -1 << V::Valido << "";
    QTest::newRow("vacío") << "" << -1 << V::NoValido << "nombre vacío";
    QTest::newRow("barra") << "a/b" << -1 << V::NoValido << "«/»";
    QTest::newRow("barra invertida") << "a\\b" << -1 << V::NoValido << "«\\»";
    QTest::newRow("carácter de control") << "a\tb" << -1 << V::NoValido << "U+0009";
    QTest::newRow("espacio delante") << " a" << -1 << V::Confirmar << "empieza";
    QTest::newRow("espacio detrás") << "a " << -1 << V::Confirmar << "termina";
    QTest::newRow("de otra especie") << "Tarnelo b" << 0 << V::NoValido << "ya hay una especie";
    QTest::newRow("el suyo, al renombrar") << "Tarnelo b" << 1 << V::Valido << "";
    // A valid name may still carry a message: here the colon is only a warning, so the fragment is
    // checked although the validity is Valido.
    QTest::newRow("no vale en Windows, solo aviso") << "a:b" << -1 << V::Valido << "Windows";
}

void TstRevisionClave::nombres()
{
    QFETCH(QString, nombre);
    QFETCH(int, excepto);
    QFETCH(QString, fragmento);
    // Two species, "Tarnelo a" at index 0 and "Tarnelo b" at index 1; the "excepto" column refers
    // to these indices.
    const Clave clave = Clave::deBytes("000120 Tarnelo a\r\n000120 Tarnelo b\r\n");
    const ComprobacionNombre c = comprobarNombre(clave, nombre, excepto);
    QTEST(c.validez, "validez");
    QVERIFY2(fragmento.isEmpty() ? c.mensaje.isEmpty() : c.mensaje.contains(fragmento),
             qPrintable(c.mensaje));
}

void TstRevisionClave::hallazgosEnSuSitio()
{
    // Opened from a file whose lines differ from the saved ones: what counts
    // is where each thing stands in the key.
    const Clave clave = Clave::deBytes("000120 A\n12\n0*0120 C\n000120 a/b\n100120 A\n000120 C\n");
    QCOMPARE(clave.bytes(), QByteArray("000120 A\r\n100120 A\r\n12\r\n0*0120 C\r\n000120 a/b\r\n000120 C\r\n"));
    const RevisionClave r = revisarClave(clave);
    QVERIFY(r.errores >= 2);
    // Lines kept aside are numbered apart from species: 0 is "12", 1 is "0*0120 C"; species 0 is A
    // and 1 is "a/b".
    QVERIFY2(r.mensajesDeApartada(0).join(u'\n').contains(QStringLiteral("registro de 2 caracteres")),
             qPrintable(r.mensajesDeApartada(0).join(u'\n')));
    QVERIFY(r.mensajesDeApartada(1).join(u'\n').contains(QStringLiteral("«*»")));
    QVERIFY(r.mensajesDeEspecie(1).join(u'\n').contains(QStringLiteral("«/»")));
    QVERIFY(r.mensajesDeEspecie(0).isEmpty());
    for (const HallazgoEnClave &h : r.hallazgos) {
        if (h.hallazgo.tipo == TipoHallazgo::RegistroCorto)
            QCOMPARE(h.hallazgo.linea, 3);
    }
    // The line with the stored "*" lists C apart from its own record.
    QCOMPARE(r.listadoDoble.size(), 3);
    QVERIFY(r.listadoDoble[0].isEmpty());
    QVERIFY(!r.listadoDoble[2].isEmpty());
}

void TstRevisionClave::hallazgosDeUnaFichaEnSuEspecie()
{
    CarpetaPrograma carpeta;
    QVERIFY(QDir(carpeta.ruta()).mkpath(QStringLiteral("fichas")));
    QVERIFY(carpeta.escribir(QStringLiteral("fichas/Tarnelo b.txt"), "Comestibilidad: venenosa\n"));
    QVERIFY(carpeta.escribir(QStringLiteral("fichas/Tarnelo z.txt"), ""));
    const Clave clave = Clave::deBytes("000120 Tarnelo a\r\n100120 Tarnelo b\r\n");
    // Passing the folder makes revisarClave read its fichas/ too; the key itself still comes from
    // the bytes.
    const RevisionClave r = revisarClave(clave, carpeta.ruta());
    QVERIFY2(r.mensajesDeEspecie(1).join(u'\n').contains(QStringLiteral("«venenosa»")),
             qPrintable(r.mensajesDeEspecie(1).join(u'\n')));
    bool sinEspecie = false;
    for (const HallazgoEnClave &h : r.hallazgos) {
        if (h.hallazgo.tipo == TipoHallazgo::FichaSinEspecie) {
            sinEspecie = true;
            // "Tarnelo z.txt" matches no species in the key, so its finding has no species index
            // and carries -1.
            QCOMPARE(h.lugar.indice, -1);
        }
    }
    QVERIFY(sinEspecie);
}

void TstRevisionClave::espaciosEnLosExtremosAvisados()
{
    // A key in memory has no photographs to explain the spaces: the warning
    // stands on the species, as the checker gives it for a folder.
    const RevisionClave r = revisarClave(Clave::deBytes("000120 A\n100120 B \n"));
    // Species 1 is "B " with its trailing space; A, species 0, must have no message at all.
    QVERIFY(r.mensajesDeEspecie(0).isEmpty());
    QVERIFY2(r.mensajesDeEspecie(1).join(u'\n').contains(QStringLiteral("termina con espacios")),
             qPrintable(r.mensajesDeEspecie(1).join(u'\n')));
}

void TstRevisionClave::cifrasComoElInformeDelRevisor_data()
{
    // An empty byte array stands for the sample key read in the test, and -1 skips the pair count.
    // In the second row A, B and D share the code 000120, giving the pairs A-B, A-D and B-D: 3.
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<qint64>("pares");
    QTest::newRow("muestra") << QByteArray() << qint64(-1);
    QTest::newRow("dos iguales y una tercera")
        << QByteArray("000120 A\r\n000120 B\r\n100120 C\r\n000120 D\r\n") << qint64(3);
}

void TstRevisionClave::cifrasComoElInformeDelRevisor()
{
    QFETCH(QByteArray, codigos);
    QFETCH(qint64, pares);
    if (codigos.isEmpty()) {
        QFile muestra(QStringLiteral(TARNELO_SOURCE_DIR "/data/codigos.dat"));
        QVERIFY(muestra.open(QIODevice::ReadOnly));
        codigos = muestra.readAll();
    }
    const Clave clave = Clave::deBytes(codigos);
    const CifrasClave cifras = cifrasDeClave(clave);
    CarpetaPrograma carpeta;
    // The same bytes written to a program folder let the folder checker count the very key, so its
    // report's records and question figures must agree with cifrasDeClave.
    QVERIFY(carpeta.escribirCodigos(clave.bytes()));
    const InformeClave informe = comprobarCarpeta(carpeta.ruta(), 0).informe;
    QCOMPARE(cifras.especies, clave.numEspecies());
    QCOMPARE(cifras.registros, informe.registros);
    QCOMPARE(cifras.preguntasEsperadas, informe.preguntas.esperadas);
    QCOMPARE(cifras.preguntasPeor, informe.preguntas.peor);
    if (pares >= 0)
        QCOMPARE(cifras.paresSinSeparar, pares);
    // revisarClave must give the same unseparated pairs as cifrasDeClave computed alone.
    QCOMPARE(revisarClave(clave).cifras.paresSinSeparar, cifras.paresSinSeparar);
}

// A photograph counts only where the program would show it: a name that is no
// photograph's has none, even when a file lies where it spells. Every line
// kept aside is reported.
void TstRevisionClave::exportarConFotosYApartadas()
{
    CarpetaPrograma carpeta;
    // "Tarnelo x/b" spells the path of imgs/Tarnelo x/b.jpg, made here, yet must get no
    // photograph; "Tarnelo a" gets imgs/Tarnelo a.jpg.
    QVERIFY(QDir(carpeta.ruta()).mkpath(QStringLiteral("imgs/Tarnelo x")));
    QVERIFY(carpeta.escribir(QStringLiteral("imgs/Tarnelo a.jpg"), "foto"));
    QVERIFY(carpeta.escribir(QStringLiteral("imgs/Tarnelo x/b.jpg"), "foto"));
    const Clave clave = Clave::deBytes("000000 Tarnelo a\r\n010000 Tarnelo x/b\r\n12\r\n");
    const QString destino = carpeta.fichero(QStringLiteral("clave.xml"));

    const Exportacion exportacion =
        exportarClave(clave, carpeta.ruta(), FormatoExportacion::Sdd, destino);
    QVERIFY(exportacion.escrita);
    QCOMPARE(exportacion.apartadasSinExportar.size(), 1);
    QVERIFY(exportacion.apartadasSinExportar.first().startsWith("codigos.dat:3: error: "));
    QFile sdd(destino);
    QVERIFY(sdd.open(QIODevice::ReadOnly));
    const QByteArray xml = sdd.readAll();
    // A single Source: Tarnelo a's photograph, its href with the space written as %20.
    QCOMPARE(xml.count("<Source "), 1);
    QVERIFY(xml.contains("href=\"imgs/Tarnelo%20a.jpg\""));
}

QTEST_GUILESS_MAIN(TstRevisionClave)
#include "tst_revisionclave.moc"
