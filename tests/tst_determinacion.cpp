/*
 * Tests of determination: from an answer pattern and the bytes of codigos.dat it returns a status,
 * the matching names and a summary, and in the pattern '*' leaves a characteristic open. The table
 * in lista runs each case twice, once through a file written into a temporary program folder and
 * once from memory, and both must give the same. The other tests go through determinar, which
 * takes the texts shown in the drop-downs and the folder's path. They also cover a missing or
 * unusable codigos.dat and one enormous line with no line end.
 */
#include "determinacion.h"
#include "fixtures.h"

#include <QTest>

using Estado = Determinacion::Estado;

class TestDeterminacion : public QObject
{
    Q_OBJECT

private slots:
    // A record is six code characters, a separator at position 7 that is never compared, and the
    // name from position 8 to the line end; for "1000001A 1" the codes are "100000" and the name
    // is "A 1".
    void lista_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("resumen");

        const QString tres = "Hay 3 especies con esas características : ";
        const QString dos = "Hay 2 especies con esas características : ";
        // One match takes the singular wording; no match gives an empty summary and a list holding
        // only kEntradaSinResultados.
        const QString una = "Hay 1 sóla especie con esas características : ";

        QTest::newRow("adjacent repeats merge: A, A, B lists A, B")
            << QByteArray("100000 A\r\n100001 A\r\n110000 B\r\n") << "1*****"
            << QStringList{"A", "B"} << dos;
        QTest::newRow("separated repeats do not: A, B, A lists A, B, A")
            << QByteArray("100000 A\r\n110000 B\r\n100001 A\r\n") << "1*****"
            << QStringList{"A", "B", "A"} << tres;
        // The merge compares with the last name listed, so a non-matching record between two A
        // records does not split them.
        QTest::newRow("a non-matching record between repeats: A, (B), A lists A once")
            << QByteArray("100000 A\r\n200000 B\r\n100001 A\r\n") << "1*****"
            << QStringList{"A"} << una;
        QTest::newRow("one match uses the singular")
            << QByteArray("300000 A\r\n100000 B\r\n") << "1*****" << QStringList{"B"} << una;
        QTest::newRow("no match lists only the no-result entry, with an empty summary")
            << QByteArray("300000 A\r\n") << "1*****"
            << QStringList{kEntradaSinResultados} << QString();
        QTest::newRow("an empty file has no result")
            << QByteArray() << "******" << QStringList{kEntradaSinResultados} << QString();
        QTest::newRow("an answer must equal the record's digit at every position")
            << QByteArray("123456 A\r\n123450 B\r\n023456 C\r\n") << "123456"
            << QStringList{"A"} << una;
        // Only a '*' in the pattern agrees with a stored '*'; an answered '1' does not.
        QTest::newRow("a stored asterisk agrees only with an unanswered characteristic")
            << QByteArray("1*0000 A\r\n") << "11****" << QStringList{kEntradaSinResultados}
            << QString();
        QTest::newRow("an unanswered characteristic agrees with a stored asterisk")
            << QByteArray("1*0000 A\r\n") << "1*****" << QStringList{"A"} << una;
        QTest::newRow("all unanswered lists every name once per run of equal names")
            << QByteArray("000000 A\r\n111111 A\r\n222222 B\r\n333333 C\r\n")
            << "******" << QStringList{"A", "B", "C"} << tres;
        // In the second record the separator is 'x' and the name is "1"; neither is compared with
        // the pattern.
        QTest::newRow("the separator and the name take no part in matching")
            << QByteArray("1000001A 1\r\n100000x1\r\n") << "1*****"
            << QStringList{"A 1", "1"} << dos;
        QTest::newRow("names keep their spaces untrimmed")
            << QByteArray("100000  A b  \r\n") << "1*****" << QStringList{" A b  "} << una;
        QTest::newRow("a record of seven characters lists an empty name")
            << QByteArray("100000 \r\n") << "1*****" << QStringList{""} << una;
        QTest::newRow("adjacent seven-character records list one empty name")
            << QByteArray("100000 \r\n100001 \r\n") << "1*****" << QStringList{""} << una;
        QTest::newRow("lines shorter than seven characters are skipped, even all unanswered")
            << QByteArray("100000 A\r\n\r\n100000\r\n1\r\n") << "******"
            << QStringList{"A"} << una;
        // A pattern shorter than six positions matches nothing, not even the record whose first
        // five codes agree with it.
        QTest::newRow("a short Patron matches no record of six or more characters")
            << QByteArray("00000 A\r\n000000 B\r\n") << "00000"
            << QStringList{kEntradaSinResultados} << QString();
        // The second line ends in a bare LF and is still read; each name is decoded on its own, so
        // Windows-1252 and UTF-8 names can share a file.
        QTest::newRow("names are decoded: Windows-1252 and UTF-8")
            << QByteArray("100000 rub\xE9olus\r\n100001 p\xC3\xA1llens\n") << "1*****"
            << QStringList{"rubéolus", "pállens"} << dos;
        // Merging compares decoded names, so E9 in one encoding and C3 A9 in the other give a
        // single entry.
        QTest::newRow("a name written in Windows-1252 and then in UTF-8 is one name")
            << QByteArray("100000 rub\xE9olus\r\n100001 rub\xC3\xA9olus\r\n") << "1*****"
            << QStringList{"rubéolus"} << una;
        QTest::newRow("a long name repeated is listed once")
            << (QByteArray("100000 ") + QByteArray(100'000, 'n') + "\r\n100001 "
                + QByteArray(100'000, 'n') + "\r\n")
            << "1*****" << QStringList{QString(100'000, u'n')} << una;
        // The explicit length 10 keeps the NUL; the codes are '1', NUL, FF, 81, 80 and 01, the
        // separator is 02, and the name is the single byte C3, which Windows-1252 decodes as "Ã".
        QTest::newRow("binary bytes are matched and decoded without failure")
            << QByteArray("1\0\xFF\x81\x80\x01\x02\xC3\r\n", 10) << "1*****"
            << QStringList{"Ã"} << una;
    }
    void lista()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QString, patron);
        QFETCH(QStringList, lista);
        QFETCH(QString, resumen);

        // A temporary program folder per row, so rows never see each other's files.
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(codigos));
        // Reads back the file just written.
        const Determinacion d = determinarConPatron(patron, carpeta.fichero(kFicheroCodigos));
        QCOMPARE(d.estado, Estado::Hecha);
        QCOMPARE(d.lista, lista);
        QCOMPARE(d.resumen, resumen);

        // The same bytes held in memory give the same.
        const Determinacion enMemoria = determinarEnMemoria(patron, codigos);
        QCOMPARE(enMemoria.estado, Estado::Hecha);
        QCOMPARE(enMemoria.lista, lista);
        QCOMPARE(enMemoria.resumen, resumen);
    }

    void desdeLosTextosMostrados()
    {
        CarpetaPrograma carpeta;
        // Aureus sits in two adjacent records and is listed once.
        QVERIFY(carpeta.escribirCodigos("100000 Tarnelo fuscus\r\n520020 Tarnelo aureus\r\n"
                                        "530021 Tarnelo aureus\r\n"));
        TextosMostrados textos;
        // kSinRespuesta leaves a drop-down unanswered; only positions 0, 1 and 4 carry an answer
        // here.
        textos.fill(kSinRespuesta);
        textos[0] = "Amarillo";
        textos[1] = "Amarillo";
        textos[4] = "Nada";

        // determinar takes the folder, not the file, and looks for kFicheroCodigos in it.
        const Determinacion primera = determinar(textos, carpeta.ruta());
        QCOMPARE(primera.lista, QStringList{"Tarnelo aureus"});
        QCOMPARE(primera.resumen, "Hay 1 sóla especie con esas características : ");

        // A second press starts from scratch, and sees edits to the file.
        const Determinacion segunda = determinar(textos, carpeta.ruta());
        QCOMPARE(segunda.lista, primera.lista);
        // Rewriting the file changes the next result, so nothing read by an earlier call is
        // reused.
        QVERIFY(carpeta.escribirCodigos("530021 Tarnelo aureus\r\n530021 Tarnelo citrinus\r\n"));
        QCOMPARE(determinar(textos, carpeta.ruta()).lista,
                 (QStringList{"Tarnelo aureus", "Tarnelo citrinus"}));
    }

    void sinFichero_data()
    {
        QTest::addColumn<bool>("comoCarpeta");
        QTest::newRow("the file is missing") << false;
        QTest::newRow("a directory stands in its place") << true;
    }
    void sinFichero()
    {
        QFETCH(bool, comoCarpeta);
        CarpetaPrograma carpeta;
        if (comoCarpeta)
            QVERIFY(QDir(carpeta.ruta()).mkdir(kFicheroCodigos));
        TextosMostrados textos;
        textos.fill(kSinRespuesta);
        const Determinacion d = determinar(textos, carpeta.ruta());
        // Unlike a key with no match, a missing file lists nothing at all, not even
        // kEntradaSinResultados.
        QCOMPARE(d.estado, Estado::SinFichero);
        QVERIFY(d.lista.isEmpty());
        QVERIFY(d.resumen.isEmpty());
    }

    void unaLineaEnormeSinFin()
    {
        QByteArray codigos = "100000 ";
        // 50 << 20 is 52,428,800 bytes of 'n', with no line end after them.
        codigos += QByteArray(50 << 20, 'n');
        CarpetaPrograma carpeta;
        QVERIFY(carpeta.escribirCodigos(codigos));
        const Determinacion d = determinarConPatron("******", carpeta.fichero(kFicheroCodigos));
        // The unterminated last line is still a record, and its name is kept whole.
        QCOMPARE(d.lista.size(), 1);
        QCOMPARE(d.lista.first().size(), 50 << 20);
    }
};

QTEST_GUILESS_MAIN(TestDeterminacion)
#include "tst_determinacion.moc"
