/*
 * Checks the table of six characteristics and construirPatron, which turns the six texts the
 * drop-downs show into a pattern of one code per characteristic. The helpers build TextosMostrados
 * arrays indexed by position minus one, and the data-driven patron test compares each built
 * pattern with its expected string.
 */
#include "caracteristicas.h"

#include <QTest>

namespace {

// The shown texts of the six drop-downs, "¿?" unless given.
TextosMostrados mostrados(std::initializer_list<std::pair<int, QString>> respuestas)
{
    TextosMostrados textos;
    // Filling first leaves every position not named in the list unanswered.
    textos.fill(kSinRespuesta);
    for (const auto &[posicion, texto] : respuestas)
        textos[posicion - 1] = texto;
    return textos;
}

// The answer at index i of every characteristic, or its last answer when the
// list is shorter.
TextosMostrados todasEnIndice(qsizetype indice)
{
    TextosMostrados textos;
    for (const Caracteristica &c : caracteristicas())
        textos[c.posicion - 1] = c.respuestas.at(std::min(indice, c.respuestas.size() - 1));
    return textos;
}

} // namespace

class TestCaracteristicas : public QObject
{
    Q_OBJECT

private slots:
    void tablaEnOrdenDePatron()
    {
        // Sizes include "¿?", so codes run from 0 to size minus 2. The last answers therefore give
        // "662121".
        const QList<int> tamanos{8, 8, 4, 3, 4, 3};
        for (const Caracteristica &c : caracteristicas()) {
            const int i = c.posicion - 1;
            QCOMPARE(c.respuestas.size(), tamanos[i]);
            QCOMPARE(c.respuestas.first(), QStringLiteral("¿?"));
        }
        QCOMPARE(caracteristicas()[3].titulo, "Color de los poros en los ejemplares adultos ");
        QCOMPARE(caracteristicas()[4].titulo, "Al corte, ¿la carne cambia de color?");
    }

    void patron_data()
    {
        QTest::addColumn<TextosMostrados>("textos");
        QTest::addColumn<QString>("patron");

        QTest::newRow("all unanswered gives six asterisks") << mostrados({}) << "******";
        QTest::newRow("one answered cap colour")
            << mostrados({{1, "Marrón, pardo u ocre"}}) << "1*****";
        // Each text is looked up in its own characteristic's list, so the same "Amarillo" gives 5
        // in the first and 3 in the second.
        QTest::newRow("Amarillo is looked up in each characteristic's own list")
            << mostrados({{1, "Amarillo"}, {2, "Amarillo"}, {5, "Nada"}}) << "53**2*";
        QTest::newRow("Amarillo in the stem colour is 3")
            << mostrados({{2, "Amarillo"}}) << "*3****";
        QTest::newRow("every first real answer gives zeros") << todasEnIndice(1) << "000000";
        QTest::newRow("every last answer gives the highest codes") << todasEnIndice(99) << "662121";
        QTest::newRow("a different letter case is no answer")
            << mostrados({{1, "amarillo"}}) << "*****";
        QTest::newRow("a missing accent is no answer")
            << mostrados({{3, "Solo en alguna parte"}}) << "*****";
        QTest::newRow("a trailing space is no answer")
            << mostrados({{6, "Blanco "}}) << "*****";
        auto textoDesconocido = todasEnIndice(1);
        textoDesconocido[2] = "Enteramente.";
        // An unmatched text takes no place in the pattern, so the expected string is five
        // characters long.
        QTest::newRow("an unknown text moves later codes forward") << textoDesconocido << "00000";
    }
    void patron()
    {
        QFETCH(TextosMostrados, textos);
        QFETCH(QString, patron);
        QCOMPARE(construirPatron(textos), patron);
    }

    void codigosPorIndice()
    {
        // Index 0 is '*', and any other index r is '0' plus r minus 1.
        QCOMPARE(Caracteristica::codigoDeIndice(0), u'*');
        QCOMPARE(Caracteristica::codigoDeIndice(1), u'0');
        QCOMPARE(Caracteristica::codigoDeIndice(7), u'6');
        QCOMPARE(caracteristicas()[0].codigoMaximo(), u'6');
        QCOMPARE(caracteristicas()[5].codigoMaximo(), u'1');
    }
};

QTEST_GUILESS_MAIN(TestCaracteristicas)
#include "tst_caracteristicas.moc"
