// The key model: what loading keeps, what saving writes, and what each edit
// does to the file, checked against the program's own reading of it.

#include "archivoclave.h"
#include "clave.h"
#include "determinacion.h"
#include "escrituraconjunta.h"
#include "fixtures.h"
#include "lecturaclave.h"
#include "oraculoclave.h"
#include "permisos.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

#include <unistd.h>

namespace {

// Reads a whole file for comparison. A file that cannot be opened yields the marker text rather
// than an empty array, so it cannot equal an expected empty file and the failure shows what
// happened.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegible>");
}

// The saved bytes, read back by the program's determination under every
// Patron, list exactly what the model means.
void compararConElPrograma(const Clave &clave, const QByteArray &guardado)
{
    // Each pattern is checked in turn, and the check stops at the first mismatch so only one
    // failure is reported.
    for (const QByteArray &patron : todosLosPatrones()) {
        // The pattern is handed over as Latin-1 text, and the program's determination runs on the
        // saved bytes in memory rather than on a file.
        const Determinacion d = determinarEnMemoria(QString::fromLatin1(patron), guardado);
        // The plain inequality test comes first so that matching patterns record nothing. On a
        // mismatch, QCOMPARE reports both lists and leaves this helper. The caller carries on, but
        // the failure is recorded.
        if (d.lista != listadoEsperado(clave, patron)) {
            QCOMPARE(d.lista, listadoEsperado(clave, patron));
            return;
        }
    }
}

// Everything a read key holds, as text that QCOMPARE shows.
QString volcado(const Clave &clave)
{
    // Builds one line per species, then one per set-aside line, then one with the file data. Two
    // reads can then be compared as whole strings, and QCOMPARE shows exactly which field differs.
    QString texto;
    QTextStream out(&texto);
    for (const Especie &e : clave.especies()) {
        // The name bytes go out in hex so that two names that print alike but were read from
        // different encodings still differ. The separator goes out as a number.
        out << "especie " << e.nombre << " | " << e.bytesNombre().toHex() << " | " << int(e.separador)
            << " | " << e.lineaOrigen << " |";
        for (const Combinacion &c : e.combinaciones)
            out << ' ' << c.comoTexto();
        out << '\n';
    }
    // Set-aside lines are dumped with their bytes, reason, source line and place among the
    // species, so a read that keeps the text but loses its place still differs.
    for (const LineaApartada &l : clave.apartadas())
        out << "apartada " << l.bytes.toHex() << " | " << int(l.motivo) << " | " << l.lineaOrigen
            << " | " << l.posicion << '\n';
    const DatosFichero &d = clave.datosFichero();
    out << "fichero " << d.finesDeLinea << ' ' << d.finesMezclados << ' ' << d.ultimaSinFinDeLinea
        << ' ' << d.bomUtf8 << ' ' << d.lineas << ' ' << d.registrosRepetidos << ' '
        << d.especiesSeparadas << ' ' << d.nombresUtf8 << ' ' << d.nombresWindows1252 << '\n';
    return texto;
}

// Turns six-code text into a Combinacion, using the value deTexto returns. The operaciones rows
// pass only texts such as "000120".
Combinacion comb(const char *texto)
{
    return *Combinacion::deTexto(texto);
}

} // namespace

// Qt Test harness for the key model. Each slot with a _data partner runs once per row that the
// partner adds, and the slots are run in declaration order.
class TstClave : public QObject
{
    Q_OBJECT

private slots:
    void idaYVuelta_data();
    void idaYVuelta();
    void datosDelFichero_data();
    void datosDelFichero();
    void lecturaPartida_data();
    void lecturaPartida();
    void lecturaPartidaAvisaYSeCancela();
    void bytesDeNombre_data();
    void bytesDeNombre();
    void productoCompleto_data();
    void productoCompleto();
    void operaciones_data();
    void operaciones();
    void quitarYReponerDejaLaClaveComoEstaba();
    void ordenarPorNombre();
    void muestraGuardadaSinCambiosEsIdentica();
    void copiaDelFicheroAbiertoAlPrimerGuardado();
    void copiaPorEnlaceOEscrita_data();
    void copiaPorEnlaceOEscrita();
    void cambiosEnDisco_data();
    void cambiosEnDisco();
    void ficheroQueNoSePuedeAbrir();
    void guardadoFallidoDejaElFicheroEntero();
    void papelera_data();
    void papelera();
};

// Each row pairs the bytes of a file with the bytes a load followed by a save must write.
void TstClave::idaYVuelta_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("guardado");

    // Within species b the records stand as 100020 then 100010, and the saved form keeps that
    // order. A load and save does not sort the records already read.
    const QByteArray canonico = "000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b\r\n";
    QTest::newRow("canónico, idéntico") << canonico << canonico;
    QTest::newRow("vacío") << QByteArray() << QByteArray();
    // LF, CR, mixed line ends and a missing final end all come out as the same CR LF form.
    QTest::newRow("LF") << QByteArray("000120 Tarnelo a\n100020 Tarnelo b\n100010 Tarnelo b\n")
                        << canonico;
    QTest::newRow("CR") << QByteArray("000120 Tarnelo a\r100020 Tarnelo b\r100010 Tarnelo b\r")
                        << canonico;
    QTest::newRow("mezclados") << QByteArray("000120 Tarnelo a\n100020 Tarnelo b\r100010 Tarnelo b\r\n")
                               << canonico;
    QTest::newRow("última sin fin de línea")
        << QByteArray("000120 Tarnelo a\r\n100020 Tarnelo b\r\n100010 Tarnelo b") << canonico;
    // A name already in Windows-1252 (F1) is written back unchanged. This row and the next also
    // cover bytes 0x80 to 0x9F.
    QTest::newRow("Windows-1252 se queda") << QByteArray("000120 Ca\xF1" "a\r\n")
                                            << QByteArray("000120 Ca\xF1" "a\r\n");
    QTest::newRow("Windows-1252 de 0x80 a 0x9F se queda")
        << QByteArray("000120 \x80 Ca\xF1" "a\x9C\r\n") << QByteArray("000120 \x80 Ca\xF1" "a\x9C\r\n");
    // C3 B1 is read as a character that Windows-1252 has, so the name is saved as the single byte
    // F1.
    QTest::newRow("UTF-8 que cabe en Windows-1252") << QByteArray("000120 Ca\xC3\xB1" "a\r\n")
                                                     << QByteArray("000120 Ca\xF1" "a\r\n");
    // These characters have no Windows-1252 bytes, so the name stays UTF-8.
    QTest::newRow("UTF-8 que no cabe") << QByteArray("000120 \xC5\x9D\xE8\x8F\x8C\r\n")
                                        << QByteArray("000120 \xC5\x9D\xE8\x8F\x8C\r\n");
    // 0x81 has no Windows-1252 character, yet the byte survives unchanged.
    QTest::newRow("byte indefinido") << QByteArray("000120 a\x81\r\n") << QByteArray("000120 a\x81\r\n");
    // Both spellings decode to the same name, so they form one species, and both records are saved
    // with the F1 form.
    QTest::newRow("un nombre en dos codificaciones")
        << QByteArray("000120 Ca\xF1" "a\r\n100120 Ca\xC3\xB1" "a\r\n")
        << QByteArray("000120 Ca\xF1" "a\r\n100120 Ca\xF1" "a\r\n");
    // A's two records are brought together at A's first place, and B moves after them.
    QTest::newRow("especie separada, juntada donde empieza")
        << QByteArray("000120 A\r\n000120 B\r\n100120 A\r\n")
        << QByteArray("000120 A\r\n100120 A\r\n000120 B\r\n");
    // Lines not taken as records, including empty ones and a trailing empty line, are written back
    // byte for byte at their places.
    QTest::newRow("líneas apartadas en su sitio")
        << QByteArray("000120 A\r\n\r\n12\r\n000120 B\r\n0*0120 C\r\n090120 D\r\n000120 E\r\n\r\n")
        << QByteArray("000120 A\r\n\r\n12\r\n000120 B\r\n0*0120 C\r\n090120 D\r\n000120 E\r\n\r\n");
    // Once A's records are joined, the set-aside line that stood between them follows the joined
    // species.
    QTest::newRow("línea apartada entre registros de una especie")
        << QByteArray("000120 A\r\nxx\r\n100120 A\r\n000120 B\r\n")
        << QByteArray("000120 A\r\n100120 A\r\nxx\r\n000120 B\r\n");
    QTest::newRow("apartada con nombre de otra especie, que la lista dos veces")
        << QByteArray("000120 A\r\n0*0120 B\r\n000120 B\r\n000120 C\r\n")
        << QByteArray("000120 A\r\n0*0120 B\r\n000120 B\r\n000120 C\r\n");
    // An exact duplicate record is saved once.
    QTest::newRow("registro repetido, una vez") << QByteArray("000120 A\r\n000120 A\r\n")
                                                << QByteArray("000120 A\r\n");
    // A tab separator is kept rather than turned into a space.
    QTest::newRow("otro separador") << QByteArray("000120\tA\r\n100120\tA\r\n")
                                    << QByteArray("000120\tA\r\n100120\tA\r\n");
    QTest::newRow("nombre vacío") << QByteArray("000120 \r\n") << QByteArray("000120 \r\n");
    QTest::newRow("marca de orden UTF-8") << QByteArray("\xEF\xBB\xBF" "000120 A\r\n")
                                          << QByteArray("\xEF\xBB\xBF" "000120 A\r\n");
    // The length 20 is given because the data holds NUL bytes, which would end a C string early: 9
    // bytes in the first line, 7 for "000120 ", then 4 more.
    QTest::newRow("bytes binarios") << QByteArray("\x01\x02\xFF\xFE\x00zz\r\n000120 \x00\xFF\r\n", 20)
                                    << QByteArray("\x01\x02\xFF\xFE\x00zz\r\n000120 \x00\xFF\r\n", 20);
}

void TstClave::idaYVuelta()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, guardado);
    // The test also checks that saving twice is stable and that each name's bytes match the
    // general encoder, so keeping the read bytes never gives a different save.
    const Clave clave = Clave::deBytes(original);
    QCOMPARE(clave.bytes(), guardado);
    // Saving what was saved changes nothing more.
    QCOMPARE(Clave::deBytes(guardado).bytes(), guardado);
    compararConElPrograma(clave, guardado);
    // A name saved with the bytes it was read from is saved as any other.
    for (const Especie &e : clave.especies())
        QCOMPARE(e.bytesNombre(), ::bytesDeNombre(e.nombre));
}

// Each column matches one DatosFichero field. The last column lists the source line numbers of the
// set-aside lines, counted from 1.
void TstClave::datosDelFichero_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<unsigned>("fines");
    QTest::addColumn<bool>("ultimaSinFin");
    QTest::addColumn<qint64>("repetidos");
    QTest::addColumn<int>("separadas");
    QTest::addColumn<int>("utf8");
    QTest::addColumn<int>("windows1252");
    QTest::addColumn<QList<qint64>>("lineasApartadas");

    QTest::newRow("canónico") << QByteArray("000120 A\r\n000120 B\r\n") << unsigned(LectorCodigos::CrLf)
                              << false << qint64(0) << 0 << 0 << 0 << QList<qint64>{};
    QTest::newRow("de todo")
        << QByteArray("000120 Ca\xF1" "a\n\r000120 A\r\n000120 Ca\xF1" "a\r100120 \xC5\x9D\r\n12\r\n000120 A")
        << unsigned(LectorCodigos::CrLf | LectorCodigos::Cr | LectorCodigos::Lf) << true << qint64(2)
        << 2 << 1 << 1 << QList<qint64>{2, 6};
}

// QTEST compares each value with the column of the current row named in its second argument.
void TstClave::datosDelFichero()
{
    QFETCH(QByteArray, original);
    const Clave clave = Clave::deBytes(original);
    const DatosFichero &d = clave.datosFichero();
    QTEST(d.finesDeLinea, "fines");
    QTEST(d.ultimaSinFinDeLinea, "ultimaSinFin");
    QTEST(d.registrosRepetidos, "repetidos");
    QTEST(d.especiesSeparadas, "separadas");
    QTEST(d.nombresUtf8, "utf8");
    QTEST(d.nombresWindows1252, "windows1252");
    QList<qint64> lineas;
    for (const LineaApartada &l : clave.apartadas())
        lineas.append(l.lineaOrigen);
    QTEST(lineas, "lineasApartadas");
}

// Reuses every idaYVuelta row. Only the original column is read by lecturaPartida, so the two
// extra rows leave the saved column empty.
void TstClave::lecturaPartida_data()
{
    idaYVuelta_data();
    // Species are separated and together on both sides of many cuts, and the file mixes line ends
    // and encodings, so merging the halves must join species across the cut.
    QTest::newRow("especies separadas y juntas a ambos lados")
        << QByteArray("000120 A\n100120 A\n\n000120 B\r\n000120 Ca\xF1" "a\n100120 Ca\xC3\xB1" "a\n"
                      "100120 A\n000120 A\n200120 B\n0*0120 C\r\n000120 C\n000120 B")
        << QByteArray();
    // Each ending appears in only one half for some cuts, so the line-end flags must come from
    // both halves.
    QTest::newRow("LF en una mitad, CR LF en la otra")
        << QByteArray("000120 A\n000120 B\r\n000120 C\r\n") << QByteArray();
}

// A large file is read as two halves at once: cut after any line feed, the
// key read is the one read in one go.
void TstClave::lecturaPartida()
{
    QFETCH(QByteArray, original);
    // A cut of 0 gives the reference read that every cut is compared against.
    const QString entero = volcado(lecturaclave::leerPartido(original, 0).clave);
    // Only cuts right after a line feed are tried, and cuts that would start the second half with
    // the three UTF-8 order-mark bytes are skipped. A CR-only file therefore tries no cut, and a
    // CR LF file is never cut between CR and LF.
    for (qsizetype corte = 1; corte < original.size(); ++corte) {
        if (original[corte - 1] != '\n' || original.sliced(corte).startsWith("\xEF\xBB\xBF"))
            continue;
        const lecturaclave::Lectura partida = lecturaclave::leerPartido(original, corte);
        QVERIFY(partida.abierto);
        QCOMPARE(volcado(partida.clave), entero);
    }
}

// Only the thread that reads the first half reports progress, and a cancel
// there stops the other half too.
void TstClave::lecturaPartidaAvisaYSeCancela()
{
    // Builds 100,000 records in pairs: i = 0 gives "000120 Tarnelo 0" and i = 1 gives "100120
    // Tarnelo 0". This makes 50,000 species of two combinations, large enough to report progress
    // more than once.
    QByteArray original;
    for (int i = 0; i < 100'000; ++i)
        original += QByteArray::number(i % 2) + "00120 Tarnelo " + QByteArray::number(i / 2) + "\r\n";
    // Cuts after the first line feed at or past a third of the size, so the cut falls on a line
    // boundary and the halves are unequal.
    const qsizetype corte = original.indexOf('\n', original.size() / 3) + 1;
    QList<qint64> avisos;
    const lecturaclave::Lectura leida =
        lecturaclave::leerPartido(original, corte, [&](qint64 hecho, qint64 total) {
            avisos.append(hecho);
            return hecho <= total;
        });
    QVERIFY(leida.abierto);
    // Every record from both halves is counted once.
    QCOMPARE(leida.clave.numRegistros(), qint64(100'000));
    QVERIFY(!avisos.isEmpty());
    QVERIFY(std::is_sorted(avisos.cbegin(), avisos.cend()));
    QVERIFY(avisos.last() <= original.size());

    const lecturaclave::Lectura cancelada =
        lecturaclave::leerPartido(original, corte, [](qint64, qint64) { return false; });
    QVERIFY(cancelada.cancelado);
    QVERIFY(!cancelada.abierto);
}

// Each row is checked both ways: the name encodes to the bytes, and the bytes decode back to the
// name.
void TstClave::bytesDeNombre_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("Tarnelo x") << QByteArray("Tarnelo x");
    QTest::newRow("Latin-1") << QStringLiteral("cañadillensis") << QByteArray("ca\xF1" "adillensis");
    // These three characters exist in Windows-1252 at 0x80, 0x9C and 0x97.
    QTest::newRow("alto de Windows-1252") << QStringLiteral("€ œ —") << QByteArray("\x80 \x9C \x97");
    // U+0081 has no Windows-1252 character and is written as its Latin-1 byte, 0x81.
    QTest::newRow("indefinido, su sentido Latin-1") << QStringLiteral("a\u0081") << QByteArray("a\x81");
    // ŝ has no Windows-1252 byte, so it is written as UTF-8.
    QTest::newRow("fuera de Windows-1252") << QStringLiteral("ŝ") << QByteArray("\xC5\x9D");
    // Its Windows-1252 bytes, C3 A9, are valid UTF-8 and would read as "é".
    QTest::newRow("Windows-1252 que se leería como UTF-8") << QStringLiteral("Ã©")
                                                           << QByteArray("\xC3\x83\xC2\xA9");
}

void TstClave::bytesDeNombre()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, bytes);
    // The expected C3 83 C2 A9 is the UTF-8 of "Ã©". Decoding it gives back the two characters,
    // not "é".
    QCOMPARE(::bytesDeNombre(nombre), bytes);
    QCOMPARE(decodificarNombre(bytes), nombre);
}

// The answer lists hold six counts, one per characteristic, as the species reports them.
void TstClave::productoCompleto_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("esProducto");
    QTest::addColumn<QList<unsigned>>("respuestas");
    QTest::newRow("una combinación") << QByteArray("000120 A\r\n") << true
                                     << QList<unsigned>{1, 1, 1, 2, 4, 1};
    QTest::newRow("dos por dos") << QByteArray("000120 A\r\n100120 A\r\n010120 A\r\n110120 A\r\n")
                                 << true << QList<unsigned>{3, 3, 1, 2, 4, 1};
    // The answer counts are the same as in "dos por dos", yet two of the four pairings are
    // missing. Only esProductoCompleto tells these two rows apart.
    QTest::newRow("marrón solo con pie rojo") << QByteArray("000120 A\r\n110120 A\r\n") << false
                                              << QList<unsigned>{3, 3, 1, 2, 4, 1};
}

void TstClave::productoCompleto()
{
    QFETCH(QByteArray, original);
    const Clave clave = Clave::deBytes(original);
    // Every row holds a single species, at index 0.
    const Especie &e = clave.especie(0);
    QTEST(e.esProductoCompleto(), "esProducto");
    const RespuestasPorCaracteristica r = e.respuestas();
    QTEST(QList<unsigned>(r.begin(), r.end()), "respuestas");
}

namespace {
// Each value picks the Clave edit that operaciones applies to the row's key.
enum class Operacion {
    Anadir, Renombrar, Duplicar, Quitar, Mover, PonerRespuestas, Completar,
    AnadirCombinacion, QuitarCombinacion, ArreglarApartada, QuitarApartada,
};
}
// QTest::addColumn and QFETCH need the enum known to Qt's meta-type system. The same holds for the
// two enums declared further down.
Q_DECLARE_METATYPE(Operacion)

void TstClave::operaciones_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<Operacion>("operacion");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("argumento");   // a place, a characteristic, answers
    QTest::addColumn<QString>("texto");   // a name, six codes or a line
    QTest::addColumn<bool>("hecha");
    QTest::addColumn<QByteArray>("guardado");

    // Two canonical species, shared by the rows whose edit is refused or undone, since these
    // expect these bytes unchanged.
    const QByteArray ab = "000120 A\r\n000120 B\r\n";
    // A new species is written with the combination 000000.
    QTest::newRow("añadir al final") << ab << Operacion::Anadir << 2 << 0 << "C" << true
                                     << QByteArray("000120 A\r\n000120 B\r\n000000 C\r\n");
    // With A at index 0 and the set-aside "xx" after it, inserting at index 1 writes C after "xx".
    QTest::newRow("añadir delante de una apartada final")
        << QByteArray("000120 A\r\nxx\r\n") << Operacion::Anadir << 1 << 0 << "C" << true
        << QByteArray("000120 A\r\nxx\r\n000000 C\r\n");
    QTest::newRow("añadir un nombre que ya está") << ab << Operacion::Anadir << 0 << 0 << "B" << false << ab;
    // Ñ fits in Windows-1252, so it is saved as F1. ŝ in the next row does not fit and is saved as
    // UTF-8.
    QTest::newRow("renombrar a Windows-1252") << ab << Operacion::Renombrar << 0 << 0 << "Añil" << true
                                              << QByteArray("000120 A\xF1il\r\n000120 B\r\n");
    QTest::newRow("renombrar a UTF-8") << ab << Operacion::Renombrar << 1 << 0 << "Bŝ" << true
                                       << QByteArray("000120 A\r\n000120 B\xC5\x9D\r\n");
    QTest::newRow("renombrar al nombre de otra") << ab << Operacion::Renombrar << 1 << 0 << "A" << false << ab;
    QTest::newRow("renombrar con un salto de línea") << ab << Operacion::Renombrar << 1 << 0 << "B\nC"
                                                     << false << ab;
    // The copy takes all of A's records, in A's order, under the new name, right after A.
    QTest::newRow("duplicar") << QByteArray("100020 A\r\n100010 A\r\n000120 B\r\n") << Operacion::Duplicar
                              << 0 << 0 << "C" << true
                              << QByteArray("100020 A\r\n100010 A\r\n100020 C\r\n100010 C\r\n000120 B\r\n");
    // Removing B leaves "1" and "2" where they stood between A and C.
    QTest::newRow("quitar, las apartadas se quedan")
        << QByteArray("000120 A\r\n1\r\n000120 B\r\n2\r\n000120 C\r\n") << Operacion::Quitar << 1 << 0
        << "" << true << QByteArray("000120 A\r\n1\r\n2\r\n000120 C\r\n");
    // Set-aside lines keep their place counted in species. Before the move, "xx" followed the
    // second species (B); afterwards it follows the new second species (C).
    QTest::newRow("mover abajo") << QByteArray("000120 A\r\n000120 B\r\nxx\r\n000120 C\r\n")
                                 << Operacion::Mover << 0 << 2 << "" << true
                                 << QByteArray("000120 B\r\n000120 C\r\nxx\r\n000120 A\r\n");
    // The argument is 1 << 8 | 0b101 = 261, meaning characteristic 1 with answers 0 and 2.
    // Combined with A's other codes this gives four records, saved in sorted order.
    QTest::newRow("poner respuestas escribe el producto")
        << QByteArray("100020 A\r\n100010 A\r\n") << Operacion::PonerRespuestas << 0 << (1 << 8 | 0b101)
        << "" << true << QByteArray("100010 A\r\n100020 A\r\n120010 A\r\n120020 A\r\n");
    // The argument is 2 << 8 | 0 = 512, meaning characteristic 2 with no answers. The bytes stay
    // the same, so the operation counts as not done.
    QTest::newRow("poner ninguna respuesta no hace nada")
        << QByteArray("100020 A\r\n") << Operacion::PonerRespuestas << 0 << (2 << 8 | 0) << "" << false
        << QByteArray("100020 A\r\n");
    // The records already present keep their places, and the missing pairings 010120 and 100120
    // follow them.
    QTest::newRow("completar el producto, las que tenía delante")
        << QByteArray("000120 A\r\n110120 A\r\n") << Operacion::Completar << 0 << 0 << "" << true
        << QByteArray("000120 A\r\n110120 A\r\n010120 A\r\n100120 A\r\n");
    // A new combination goes into its sorted place rather than at the end.
    QTest::newRow("añadir combinación en su orden")
        << QByteArray("000120 A\r\n200120 A\r\n") << Operacion::AnadirCombinacion << 0 << 0 << "100120"
        << true << QByteArray("000120 A\r\n100120 A\r\n200120 A\r\n");
    QTest::newRow("añadir combinación que ya tiene")
        << QByteArray("000120 A\r\n") << Operacion::AnadirCombinacion << 0 << 0 << "000120" << false
        << QByteArray("000120 A\r\n");
    QTest::newRow("quitar combinación") << QByteArray("000120 A\r\n100120 A\r\n")
                                        << Operacion::QuitarCombinacion << 0 << 0 << "000120" << true
                                        << QByteArray("100120 A\r\n");
    // Removing a species' last combination is refused.
    QTest::newRow("quitar la única combinación") << QByteArray("000120 A\r\n")
                                                 << Operacion::QuitarCombinacion << 0 << 0 << "000120"
                                                 << false << QByteArray("000120 A\r\n");
    // The new text is still not a record, so the line stays set aside with the new text.
    QTest::newRow("arreglar apartada que sigue mal")
        << QByteArray("000120 A\r\nxx\r\n") << Operacion::ArreglarApartada << 0 << 0 << "0*0120 A"
        << true << QByteArray("000120 A\r\n0*0120 A\r\n");
    // The fixed line becomes a record of the existing A, and the set-aside line is gone.
    QTest::newRow("arreglar apartada de una especie que está")
        << QByteArray("000120 A\r\n0*0120 A\r\n000120 B\r\n") << Operacion::ArreglarApartada << 0 << 0
        << "100120 A" << true << QByteArray("000120 A\r\n100120 A\r\n000120 B\r\n");
    // Index 1 is the second set-aside line, "12". It becomes species C at that spot, and "1" and
    // "3" stay around it.
    QTest::newRow("arreglar apartada que es una especie nueva, en su sitio")
        << QByteArray("000120 A\r\n1\r\n12\r\n3\r\n000120 B\r\n") << Operacion::ArreglarApartada << 1
        << 0 << "100120 C" << true << QByteArray("000120 A\r\n1\r\n100120 C\r\n3\r\n000120 B\r\n");
    // Text holding a CR is not taken, so the file is unchanged.
    QTest::newRow("arreglar apartada con un salto de línea")
        << QByteArray("000120 A\r\nxx\r\n") << Operacion::ArreglarApartada << 0 << 0 << "000120 B\r000120 C"
        << true << QByteArray("000120 A\r\nxx\r\n");
    QTest::newRow("quitar apartada") << QByteArray("000120 A\r\n\r\n000120 B\r\n")
                                     << Operacion::QuitarApartada << 0 << 0 << "" << true << ab;
}

void TstClave::operaciones()
{
    QFETCH(QByteArray, original);
    QFETCH(Operacion, operacion);
    QFETCH(int, indice);
    QFETCH(int, argumento);
    QFETCH(QString, texto);

    Clave clave = Clave::deBytes(original);
    // The copy is used later to check that editing the key leaves it as read.
    const Clave antes = clave;
    // Only the edits that report a result assign this. The others leave it true, so their rows
    // expect true even when nothing changes, as in the line-break fix.
    bool hecha = true;
    switch (operacion) {
    case Operacion::Anadir:
        hecha = clave.insertarEspecie(indice, Especie::nueva(texto));
        break;
    case Operacion::Renombrar:
        hecha = clave.renombrarEspecie(indice, texto);
        break;
    case Operacion::Duplicar:
        hecha = clave.duplicarEspecie(indice, texto);
        break;
    case Operacion::Quitar:
        clave.quitarEspecie(indice);
        break;
    case Operacion::Mover:
        clave.moverEspecie(indice, argumento);
        break;
    case Operacion::PonerRespuestas:
        // The high bits carry the characteristic and the low eight bits the answer set.
        clave.ponerRespuestas(indice, argumento >> 8, ConjuntoRespuestas(argumento & 0xFF));
        // ponerRespuestas reports nothing here, so whether it did anything is judged by the saved
        // bytes.
        hecha = clave.bytes() != antes.bytes();
        break;
    case Operacion::Completar:
        clave.completarProducto(indice);
        // Whatever the row, completing must leave the species a full product.
        QVERIFY(clave.especie(indice).esProductoCompleto());
        break;
    case Operacion::AnadirCombinacion:
        hecha = clave.anadirCombinacion(indice, comb(texto.toLatin1()));
        break;
    case Operacion::QuitarCombinacion:
        hecha = clave.quitarCombinacion(indice, comb(texto.toLatin1()));
        break;
    case Operacion::ArreglarApartada:
        // A fixed line is given as raw bytes, like a line read from the file.
        clave.arreglarApartada(indice, texto.toLatin1());
        break;
    case Operacion::QuitarApartada:
        clave.quitarApartada(indice);
        break;
    }
    QTEST(hecha, "hecha");
    QTEST(clave.bytes(), "guardado");
    // The copy taken before shares nothing that the edit changed.
    QCOMPARE(antes.bytes(), Clave::deBytes(original).bytes());
    // The edited key, once saved, must be read by the program as the model means it.
    compararConElPrograma(clave, clave.bytes());
}

void TstClave::quitarYReponerDejaLaClaveComoEstaba()
{
    // A set-aside line stands before, between and after the species, so a remove followed by a
    // restore must put each one back in its place.
    const QByteArray original =
        "a\r\n000120 A\r\nb\r\nc\r\n000120 B\r\n000120 C\r\nd\r\n000120 D\r\ne\r\n";
    const Clave inicial = Clave::deBytes(original);
    // The original is already canonical, so comparing bytes after a round trip tests only the
    // remove and restore.
    QCOMPARE(inicial.bytes(), original);
    for (int e = 0; e < inicial.numEspecies(); ++e) {
        Clave clave = inicial;
        // The returned value carries everything reponerEspecie needs to restore the species at its
        // place.
        const EspecieQuitada quitada = clave.quitarEspecie(e);
        QCOMPARE(clave.numEspecies(), inicial.numEspecies() - 1);
        clave.reponerEspecie(quitada);
        QCOMPARE(clave.bytes(), original);
        // Inserting and removing again is exact too.
        QVERIFY(clave.insertarEspecie(e, Especie::nueva(QStringLiteral("N"))));
        clave.quitarEspecie(e);
        QCOMPARE(clave.bytes(), original);
    }
}

void TstClave::ordenarPorNombre()
{
    // "Á" is UTF-8 in this literal and is saved as the single byte C1 below.
    Clave clave = Clave::deBytes("000120 b\r\n000120 Á\r\nxx\r\n000120 a\r\n");
    const QList<int> orden = clave.ordenPorNombre();
    // The permutation lists the old indices in their new order: a (2), then Á (1), then b (0). Á
    // sorts after a and before b.
    QCOMPARE(orden, (QList<int>{2, 1, 0}));
    clave.reordenar(orden);
    // "xx" keeps its place after the second species.
    QCOMPARE(clave.bytes(), QByteArray("000120 a\r\n000120 \xC1\r\nxx\r\n000120 b\r\n"));
}

void TstClave::muestraGuardadaSinCambiosEsIdentica()
{
    CarpetaPrograma carpeta;
    // The sample file comes from the source tree and is written into a fresh program folder.
    const QByteArray muestra = leer(QStringLiteral(TARNELO_SOURCE_DIR "/data/codigos.dat"));
    QVERIFY(carpeta.escribirCodigos(muestra));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Hecho);
    // More than ten species shows the sample was really read and not opened empty.
    QVERIFY(clave.numEspecies() > 10);
    // The sample is already in saved form, so right after opening it counts as unchanged, and the
    // save must give back the same bytes.
    QVERIFY(archivo.sinCambios(clave));
    QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::Hecho);
    QCOMPARE(leer(archivo.rutaCodigos()), muestra);
    compararConElPrograma(clave, muestra);
}

void TstClave::copiaDelFicheroAbiertoAlPrimerGuardado()
{
    CarpetaPrograma carpeta;
    const QByteArray original = "000120 A\n";
    QVERIFY(carpeta.escribirCodigos(original));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Hecho);
    // An LF-ended file is not what a save would write, so it counts as changed as soon as it is
    // opened.
    QVERIFY(!archivo.sinCambios(clave));
    QVERIFY(clave.insertarEspecie(1, Especie::nueva(QStringLiteral("B"))));
    QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::Hecho);
    // The first save keeps the file as it was opened, LF ending included.
    QCOMPARE(leer(archivo.rutaCopia()), original);
    QCOMPARE(leer(archivo.rutaCodigos()), QByteArray("000120 A\r\n000000 B\r\n"));
    // After its own save, the object sees no outside change on disk.
    QCOMPARE(archivo.cambioEnDisco(), ArchivoClave::CambioEnDisco::Ninguno);

    clave.quitarEspecie(0);
    QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::Hecho);
    // A later save does not replace the copy. It still holds the file as first opened.
    QCOMPARE(leer(archivo.rutaCopia()), original);
    QCOMPARE(leer(archivo.rutaCodigos()), QByteArray("000000 B\r\n"));

    // A new key has nothing to keep a copy of.
    CarpetaPrograma nueva;
    ArchivoClave archivoNuevo(nueva.ruta());
    // With no file to open, the key is emptied, dropping the species it held before.
    QCOMPARE(archivoNuevo.abrir(clave), ArchivoClave::Resultado::SinFichero);
    QCOMPARE(clave.numEspecies(), 0);
    QVERIFY(clave.insertarEspecie(0, Especie::nueva(QStringLiteral("A"))));
    QCOMPARE(archivoNuevo.guardar(clave), ArchivoClave::Resultado::Hecho);
    QCOMPARE(archivoNuevo.guardar(clave), ArchivoClave::Resultado::Hecho);
    // Even after two saves, no copy exists, because nothing was ever opened.
    QVERIFY(!QFileInfo::exists(archivoNuevo.rutaCopia()));
}

namespace {
// What happens to codigos.dat between opening and the first save.
enum class AntesDeGuardar { Nada, ReescritoIgual, OtroContenido, Borrado, OtroNombre };
}
// Lets AntesDeGuardar be used as a test column.
Q_DECLARE_METATYPE(AntesDeGuardar)

// The copy is the file as opened, whether the save can take the file itself
// as the copy (a second link) or has to write it: never what the disk holds
// now, and never a file that something else still changes in place.
void TstClave::copiaPorEnlaceOEscrita_data()
{
    QTest::addColumn<AntesDeGuardar>("antes");
    QTest::newRow("sin tocar") << AntesDeGuardar::Nada;
    QTest::newRow("reescrito igual") << AntesDeGuardar::ReescritoIgual;
    QTest::newRow("otro contenido") << AntesDeGuardar::OtroContenido;
    QTest::newRow("borrado") << AntesDeGuardar::Borrado;
    QTest::newRow("con otro nombre en la carpeta") << AntesDeGuardar::OtroNombre;
}

void TstClave::copiaPorEnlaceOEscrita()
{
    QFETCH(AntesDeGuardar, antes);
    CarpetaPrograma carpeta;
    const QByteArray original = "000120 Ca\xF1" "a\n000120 B\n";
    QVERIFY(carpeta.escribirCodigos(original));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Hecho);
    // Makes the key differ from the file, so the save must write.
    QVERIFY(clave.renombrarEspecie(1, QStringLiteral("C")));

    const QString otro = carpeta.fichero(QStringLiteral("otro.dat"));
    switch (antes) {
    case AntesDeGuardar::Nada:
        break;
    case AntesDeGuardar::ReescritoIgual:
        QVERIFY(carpeta.escribirCodigos(original));
        break;
    case AntesDeGuardar::OtroContenido:
        // The copy must still be the opened content, not this newer one.
        QVERIFY(carpeta.escribirCodigos("000120 Z\r\n"));
        break;
    case AntesDeGuardar::Borrado:
        // The file is gone before the save, so the copy must be written from what was opened.
        QVERIFY(QFile::remove(archivo.rutaCodigos()));
        break;
    case AntesDeGuardar::OtroNombre:
        // A second hard link, as a copy made with "cp -l" leaves.
        QCOMPARE(::link(QFile::encodeName(archivo.rutaCodigos()).constData(),
                        QFile::encodeName(otro).constData()),
                 0);
        break;
    }
    QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::Hecho);
    // The save writes CR LF and keeps Caña as F1.
    QCOMPARE(leer(archivo.rutaCodigos()), QByteArray("000120 Ca\xF1" "a\r\n000120 C\r\n"));
    QCOMPARE(leer(archivo.rutaCopia()), original);
    if (antes == AntesDeGuardar::OtroNombre) {
        // The other name still holds the old file: changing it in place
        // leaves the copy alone.
        QFile f(otro);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Overwrites the first byte in place through the other name.
        QVERIFY(f.write("9") == 1);
        f.close();
        QCOMPARE(leer(archivo.rutaCopia()), original);
    }
    // Nothing left behind but the key, its copy and the other name.
    QStringList quedan = QDir(carpeta.ruta()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden
                                                        | QDir::NoDotAndDotDot);
    // Only the OtroNombre row creates this file; in the other rows, removing it does nothing.
    quedan.removeAll(QStringLiteral("otro.dat"));
    QCOMPARE(quedan,
             (QStringList{QStringLiteral("codigos.dat"), QStringLiteral("codigos.dat.bak")}));
}

namespace {
enum class Cambio { Nada, MismoContenido, OtroContenido, MismoTamano, Borrar };
}
// Lets Cambio be used as a test column.
Q_DECLARE_METATYPE(Cambio)

void TstClave::cambiosEnDisco_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<ArchivoClave::CambioEnDisco>("visto");
    QTest::newRow("nada") << Cambio::Nada << ArchivoClave::CambioEnDisco::Ninguno;
    QTest::newRow("reescrito igual") << Cambio::MismoContenido << ArchivoClave::CambioEnDisco::Ninguno;
    QTest::newRow("otro contenido") << Cambio::OtroContenido << ArchivoClave::CambioEnDisco::Cambiado;
    QTest::newRow("mismo tamaño y hora, otro contenido") << Cambio::MismoTamano
                                                         << ArchivoClave::CambioEnDisco::Cambiado;
    QTest::newRow("borrado") << Cambio::Borrar << ArchivoClave::CambioEnDisco::Borrado;
}

void TstClave::cambiosEnDisco()
{
    QFETCH(Cambio, cambio);
    CarpetaPrograma carpeta;
    QVERIFY(carpeta.escribirCodigos("000120 A\r\n"));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Hecho);
    const QString ruta = archivo.rutaCodigos();
    // The modification time is taken before any change, so the same-size row can set it back.
    const QDateTime hora = QFileInfo(ruta).lastModified();
    switch (cambio) {
    case Cambio::Nada:
        break;
    case Cambio::MismoContenido:
        // The file is rewritten with the same bytes, and this is not reported as a change.
        QVERIFY(carpeta.escribirCodigos("000120 A\r\n"));
        break;
    case Cambio::OtroContenido:
        QVERIFY(carpeta.escribirCodigos("000120 A\r\n000120 B\r\n"));
        break;
    case Cambio::MismoTamano: {
        // "000120 B\r\n" has the same 10 bytes as "000120 A\r\n", and the time is then set back. A
        // check of size and time alone would see nothing, yet Cambiado is expected.
        QVERIFY(carpeta.escribirCodigos("000120 B\r\n"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(hora, QFileDevice::FileModificationTime));
        break;
    }
    case Cambio::Borrar:
        QVERIFY(QFile::remove(ruta));
        break;
    }
    QTEST(archivo.cambioEnDisco(), "visto");
}

void TstClave::ficheroQueNoSePuedeAbrir()
{
    CarpetaPrograma carpeta;
    // A folder named codigos.dat exists but cannot be read as a file.
    QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("codigos.dat")));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Ilegible);
    // The error names the file it could not read.
    QVERIFY(archivo.error().contains(QStringLiteral("codigos.dat")));
}

void TstClave::guardadoFallidoDejaElFicheroEntero()
{
    CarpetaPrograma carpeta;
    const QByteArray original = "000120 A\r\n";
    QVERIFY(carpeta.escribirCodigos(original));
    ArchivoClave archivo(carpeta.ruta());
    Clave clave;
    QCOMPARE(archivo.abrir(clave), ArchivoClave::Resultado::Hecho);
    QVERIFY(clave.insertarEspecie(1, Especie::nueva(QStringLiteral("B"))));

    // Opened on the folder's path only to change the folder's permissions.
    QFile dir(carpeta.ruta());
    // Without write permission on the folder, no file can be created or replaced there.
    QVERIFY(dir.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        // The guard is held only around the failing save. When it cannot take effect, the test is
        // skipped, because root ignores folder permissions.
        const ConPermisosDeUsuario permisos;
        if (!permisos.valen())
            QSKIP("no se pueden quitar los permisos de root");
        QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::NoGuardado);
        QVERIFY(!archivo.error().isEmpty());
    }
    // Write permission is restored before checking, so the later save can run.
    QVERIFY(dir.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(leer(archivo.rutaCodigos()), original);
    // A failed save leaves no temporary file and no copy behind.
    QCOMPARE(QDir(carpeta.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("codigos.dat")});
    // Once the folder can be written again, the same save works.
    QCOMPARE(archivo.guardar(clave), ArchivoClave::Resultado::Hecho);
    // The first successful save still keeps the file as opened.
    QCOMPARE(leer(archivo.rutaCopia()), original);
}

// What a save replaces goes to the desktop's trash; where there is no trash
// it stays beside, under a name that says it was removed.
void TstClave::papelera_data()
{
    QTest::addColumn<bool>("hayPapelera");
    QTest::newRow("to the trash") << true;
    QTest::newRow("no trash: kept beside") << false;
}

void TstClave::papelera()
{
    QFETCH(bool, hayPapelera);
    // A temporary home keeps the trash used by this test out of the real one.
    QTemporaryDir casa;
    const QString datos = casa.filePath(QStringLiteral("datos"));
    // A file where the data folder should be: no trash can be made under it.
    if (!hayPapelera)
        QVERIFY(QFile(datos).open(QIODevice::WriteOnly));
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    // The trash is looked for under XDG_DATA_HOME. In the no-trash row that path is a plain file,
    // so no trash folder can be made.
    qputenv("XDG_DATA_HOME", datos.toLocal8Bit());
    CarpetaPrograma carpeta;
    QVERIFY(carpeta.escribir(QStringLiteral("vieja.jpg"), "vieja"));
    QVERIFY(carpeta.escribir(QStringLiteral("quitada.jpg"), "quitada"));
    EscrituraConjunta escritura;
    // One file gets new bytes; std::nullopt in the next call removes the other file. Both changes
    // run in one ejecutar.
    escritura.anadir(carpeta.fichero(QStringLiteral("vieja.jpg")), QByteArray("nueva"), true);
    escritura.anadir(carpeta.fichero(QStringLiteral("quitada.jpg")), std::nullopt, true);
    const bool hecha = escritura.ejecutar();
    // The variable is restored before any check, because a failing QVERIFY returns at once and
    // would leave it changed for later tests.
    qputenv("XDG_DATA_HOME", antes);
    QVERIFY2(hecha, qPrintable(escritura.error()));

    QCOMPARE(leer(carpeta.fichero(QStringLiteral("vieja.jpg"))), QByteArray("nueva"));
    QVERIFY(!QFileInfo::exists(carpeta.fichero(QStringLiteral("quitada.jpg"))));
    // The listing is sorted by name to match the sorted expected list.
    const QStringList quedan = QDir(carpeta.ruta()).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const QStringList conservados = hayPapelera ? QStringList{}
                                                : QStringList{"quitada.jpg.borrada", "vieja.jpg.borrada"};
    QStringList esperados = conservados + QStringList{"vieja.jpg"};
    esperados.sort();
    QCOMPARE(quedan, esperados);
    // conservados() reports one entry per replaced file kept beside, and none when a trash exists.
    QCOMPARE(escritura.conservados().size(), conservados.size());
    if (hayPapelera) {
        // The trash holds the removed files under their own names in its files folder.
        const QString papelera = datos + QStringLiteral("/Trash/files/");
        QCOMPARE(leer(papelera + QStringLiteral("vieja.jpg")), QByteArray("vieja"));
        QCOMPARE(leer(papelera + QStringLiteral("quitada.jpg")), QByteArray("quitada"));
    } else {
        QCOMPARE(leer(carpeta.fichero(QStringLiteral("vieja.jpg.borrada"))), QByteArray("vieja"));
    }
}

// Runs the tests with a core application, with no GUI.
QTEST_GUILESS_MAIN(TstClave)
#include "tst_clave.moc"
