// The checker's analysis of a key against the same report worked out by
// comparing every pair of species (analisisdereferencia.h), over many small
// random keys of each kind that makes the report interesting.

#include "analisisclave.h"
#include "analisisdereferencia.h"
#include "caracteristicas.h"
#include "hallazgos.h"
#include "revisorcodigos.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

struct Forma {
    int especies = 8;
    int registrosMax = 3;    // each species has 1 to this many records
    int codigoMax = 1;       // codes drawn from 0 to this (or the highest there is)
    double copia = 0;        // a species copies another's records, some or all of them
    double malo = 0;         // a record holds a byte that is no code there
    double aparte = 0;       // a record moves away from its species' run
    double repetido = 0;     // a record is written twice
};

// A key with names T0, T1…, in the shape asked for.
QByteArray claveAlAzar(const Forma &forma, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    const auto probable = [&](double p) { return azar.generateDouble() < p; };
    QList<QList<QByteArray>> especies;
    for (int e = 0; e < forma.especies; ++e) {
        QList<QByteArray> registros;
        if (e > 0 && probable(forma.copia)) {
            const QList<QByteArray> &otra = especies[azar.bounded(e)];
            const bool parte = probable(0.5);
            for (const QByteArray &r : otra) {
                if (!parte || probable(0.5))
                    registros.append(r);
            }
        }
        const int propios = registros.isEmpty() ? 1 + azar.bounded(forma.registrosMax)
                                                : azar.bounded(2);
        for (int r = 0; r < propios; ++r) {
            QByteArray codigos(kNumCaracteristicas, '0');
            for (int i = 0; i < kNumCaracteristicas; ++i) {
                const int maximo = caracteristicas()[i].codigoMaximo().unicode() - u'0';
                codigos[i] = char('0' + azar.bounded(std::min(maximo, forma.codigoMax) + 1));
            }
            if (probable(forma.malo))
                codigos[azar.bounded(kNumCaracteristicas)] = "*x 9"[azar.bounded(4)];
            registros.append(codigos);
        }
        especies.append(registros);
    }

    QList<QByteArray> lineas;
    for (int e = 0; e < especies.size(); ++e) {
        for (const QByteArray &codigos : std::as_const(especies[e])) {
            const QByteArray linea = codigos + " T" + QByteArray::number(e) + "\r\n";
            lineas.append(linea);
            if (probable(forma.repetido))
                lineas.append(linea);
        }
    }
    for (qsizetype l = 0; l < lineas.size(); ++l) {
        if (probable(forma.aparte))
            lineas.move(l, azar.bounded(lineas.size()));
    }
    return lineas.join();
}

} // namespace

class TstAnalisisClave : public QObject
{
    Q_OBJECT

private slots:
    void igualQueComparandoCadaPar_data();
    void igualQueComparandoCadaPar();
};

void TstAnalisisClave::igualQueComparandoCadaPar_data()
{
    QTest::addColumn<Forma>("forma");
    // especies, registrosMax, codigoMax, copia, malo, aparte, repetido
    QTest::newRow("few codes: species alike and within others") << Forma{10, 3, 1};
    QTest::newRow("every code") << Forma{12, 4, 6};
    QTest::newRow("copies of all or part of another species") << Forma{12, 4, 2, 0.6};
    QTest::newRow("codes that are none, species with no valid record")
        << Forma{10, 3, 1, 0.2, 0.3};
    QTest::newRow("records apart and written twice") << Forma{10, 3, 1, 0.2, 0, 0.2, 0.2};
    QTest::newRow("more holders than the report names") << Forma{30, 1, 0, 0.3};
    QTest::newRow("species of many combinations") << Forma{10, 14, 1, 0.5, 0.05};
    QTest::newRow("one species") << Forma{1, 4, 2};
}

// Qt 6.4's QList == hands memcmp a null pointer when one of two empty lists
// never allocated and the other did, which the sanitizer rightly reports;
// element by element, an empty list is just empty.
static bool iguales(int a, int b)
{
    return a == b;
}

template <typename T>
bool iguales(const QList<T> &a, const QList<T> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T &x, const T &y) { return iguales(x, y); });
}

void TstAnalisisClave::igualQueComparandoCadaPar()
{
    QFETCH(Forma, forma);
    const EspacioCodigos espacio;
    for (quint32 semilla = 1; semilla <= 150; ++semilla) {
        const QByteArray clave = claveAlAzar(forma, semilla);
        Hallazgos hallazgos;
        RevisorCodigos revisor(espacio, hallazgos);
        revisor.revisarContenido(clave);
        const InformeClave informe = analizarClave(revisor.lectura(), espacio);
        const InformeClave esperado = referencia::analizar(revisor.lectura(), espacio);
        const QByteArray donde = "seed " + QByteArray::number(semilla) + ":\n" + clave;

        QCOMPARE(informe.combinacionesDistintas, esperado.combinacionesDistintas);
        QCOMPARE(informe.analizadas, esperado.analizadas);
        QCOMPARE(informe.pares, esperado.pares);
        QVERIFY2(iguales(informe.indistinguibles, esperado.indistinguibles), donde);
        QCOMPARE(informe.especies.size(), esperado.especies.size());
        for (int e = 0; e < informe.especies.size(); ++e) {
            const PerfilEspecie &f = informe.especies[e];
            const PerfilEspecie &g = esperado.especies[e];
            QVERIFY2(iguales(f.combinaciones, g.combinaciones) && iguales(f.faltan, g.faltan)
                         && f.codigosUsados == g.codigosUsados && f.nuncaSola == g.nuncaSola,
                     donde);
            QVERIFY2(iguales(f.contenidaEn, g.contenidaEn.first(std::min<qsizetype>(
                                                  g.contenidaEn.size(), kContenidaEnGuardadas)))
                         && f.numContenidaEn == g.numContenidaEn,
                     donde);
        }
        QVERIFY2(qFuzzyCompare(1 + informe.preguntas.esperadas, 1 + esperado.preguntas.esperadas)
                     && informe.preguntas.peor == esperado.preguntas.peor
                     && qFuzzyCompare(1 + informe.preguntas.unaSolaEspecie,
                                      1 + esperado.preguntas.unaSolaEspecie),
                 donde);
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            const PoderDeCaracteristica &p = informe.caracteristicas[i];
            const PoderDeCaracteristica &q = esperado.caracteristicas[i];
            QVERIFY2(p.paresQueSepara == q.paresQueSepara
                         && p.especiesQueDejaSolas == q.especiesQueDejaSolas
                         && p.codigosSinEspecie == q.codigosSinEspecie
                         && qFuzzyCompare(1 + p.bits, 1 + q.bits),
                     donde);
        }
    }
}

QTEST_GUILESS_MAIN(TstAnalisisClave)
#include "tst_analisisclave.moc"
