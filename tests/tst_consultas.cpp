// The key held compactly in memory, and what the web page asks of it beyond
// the strict list, against the streaming determination of the same bytes.

#include "clavecompacta.h"
#include "coincidencias.h"
#include "consultas.h"
#include "tabla.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using motor::ClaveCompacta;

namespace {

using Indices = std::array<std::size_t, motor::kNumCaracteristicas>;

// Every answer set the six drop-downs can form.
void paraCadaRespuesta(const std::function<void(const Indices &)> &hacer)
{
    Indices indices{};
    const std::function<void(std::size_t)> recorrer = [&](std::size_t i) {
        if (i == indices.size()) {
            hacer(indices);
            return;
        }
        for (indices[i] = 0; indices[i] < motor::caracteristicas()[i].respuestas.size(); ++indices[i])
            recorrer(i + 1);
    };
    recorrer(0);
}

std::vector<std::string> nombres(const ClaveCompacta &clave, const std::vector<ClaveCompacta::Especie> &lista)
{
    std::vector<std::string> resultado;
    for (const ClaveCompacta::Especie e : lista)
        resultado.emplace_back(clave.nombre(e));
    return resultado;
}

std::set<std::string> conjunto(const std::vector<std::string> &v)
{
    return {v.begin(), v.end()};
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string_view vista(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// The sample key and the acceptance files: line ends, encodings, separated
// records, seven-character records, odd bytes.
void filasDeFicheros()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::newRow("sample key") << leer(TARNELO_SOURCE_DIR "/data/codigos.dat");
    const QDir aceptacion(TARNELO_SOURCE_DIR "/tests/datos/aceptacion");
    for (const QString &nombre : aceptacion.entryList({"*.dat"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(nombre)) << leer(aceptacion.filePath(nombre));
}

} // namespace

class TestConsultas : public QObject
{
    Q_OBJECT

private slots:
    void listaComoLaDeterminacion_data() { filasDeFicheros(); }
    void listaComoLaDeterminacion()
    {
        QFETCH(QByteArray, codigos);
        QVERIFY(!codigos.isEmpty());
        const ClaveCompacta clave(vista(codigos));
        paraCadaRespuesta([&](const Indices &indices) {
            const std::string patron = motor::patronDeIndices(indices);
            const auto esperada = motor::determinarEnMemoria(patron, vista(codigos));
            QCOMPARE(nombres(clave, clave.determinar(patron)), esperada);
        });
    }

    // Almost listed under one answer: exactly the species that undoing that
    // answer alone would add to the list.
    void casiEsLoQueAnadeDeshacerUnaRespuesta_data() { filasDeFicheros(); }
    void casiEsLoQueAnadeDeshacerUnaRespuesta()
    {
        QFETCH(QByteArray, codigos);
        const ClaveCompacta clave(vista(codigos));
        paraCadaRespuesta([&](const Indices &indices) {
            const std::string patron = motor::patronDeIndices(indices);
            const auto listadas = conjunto(nombres(clave, clave.determinar(patron)));
            const auto casi = motor::casi(clave, patron);
            for (std::size_t i = 0; i < indices.size(); ++i) {
                std::set<std::string> esperadas;
                if (indices[i] != 0) {
                    Indices sinElla = indices;
                    sinElla[i] = 0;
                    for (const std::string &n : conjunto(nombres(clave, clave.determinar(motor::patronDeIndices(sinElla))))) {
                        if (!listadas.count(n))
                            esperadas.insert(n);
                    }
                }
                std::set<std::string> obtenidas;
                for (const motor::Casi &c : casi) {
                    if (c.excluyentes & (1u << i))
                        obtenidas.emplace(clave.nombre(c.especie));
                }
                QCOMPARE(obtenidas, esperadas);
            }
            for (std::size_t k = 1; k < casi.size(); ++k)
                QVERIFY(casi[k - 1].especie < casi[k].especie);
        });
    }

    // The counts given with the suggested question are those of the lists
    // its answers would give (the sample key: every record valid, each
    // species' records together).
    void sugerenciaCuentaLoQueDejaCadaRespuesta()
    {
        const QByteArray codigos = leer(TARNELO_SOURCE_DIR "/data/codigos.dat");
        const ClaveCompacta clave(vista(codigos));
        int sugeridas = 0;
        paraCadaRespuesta([&](const Indices &indices) {
            const std::string patron = motor::patronDeIndices(indices);
            const auto s = motor::siguientePregunta(clave, patron, motor::espacioDeCodigos());
            const std::size_t ahora = clave.determinar(patron).size();
            if (s.caracteristica < 0) {
                QVERIFY2(ahora <= 2, patron.c_str()); // the sample key tells all but two pairs apart
                return;
            }
            ++sugeridas;
            const auto i = std::size_t(s.caracteristica);
            QCOMPARE(indices[i], std::size_t(0));
            QCOMPARE(s.entradasPorCodigo.size(), motor::caracteristicas()[i].respuestas.size() - 1);
            std::size_t algunaMenos = 0;
            for (std::size_t codigo = 0; codigo < s.entradasPorCodigo.size(); ++codigo) {
                Indices con = indices;
                con[i] = codigo + 1;
                const std::size_t quedan = clave.determinar(motor::patronDeIndices(con)).size();
                QCOMPARE(s.entradasPorCodigo[codigo], quedan);
                algunaMenos += quedan < ahora ? 1 : 0;
            }
            QVERIFY(algunaMenos > 0);
        });
        QVERIFY(sugeridas > 400); // 495 answer sets of the sample key leave a question to ask
    }

    void sugerencia_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QByteArray>("patron");
        QTest::addColumn<int>("caracteristica");
        QTest::addColumn<std::vector<std::size_t>>("entradasPorCodigo");

        QTest::newRow("only the stem's colour tells them apart")
            << QByteArray("000000 A\n010000 B\n020000 C\n") << QByteArray("******") << 1
            << std::vector<std::size_t>{1, 1, 1, 0, 0, 0, 0};
        QTest::newRow("the question that tells most is asked")
            << QByteArray("000000 A\n000001 B\n100000 C\n100001 D\n200000 E\n")
            << QByteArray("******") << 0 << std::vector<std::size_t>{2, 2, 1, 0, 0, 0, 0};
        QTest::newRow("an answered question is not asked again")
            << QByteArray("000000 A\n010000 B\n100000 C\n110001 D\n")
            << QByteArray("0*****") << 1 << std::vector<std::size_t>{1, 1, 0, 0, 0, 0, 0};
        QTest::newRow("a tie goes to the lower position")
            << QByteArray("000000 A\n000011 B\n") << QByteArray("******") << 4
            << std::vector<std::size_t>{1, 1, 0};
        QTest::newRow("one species left: nothing to ask")
            << QByteArray("000000 A\n010000 A\n") << QByteArray("******") << -1
            << std::vector<std::size_t>{};
        QTest::newRow("species with the same combinations cannot be split")
            << QByteArray("000000 A\n000000 B\n") << QByteArray("******") << -1
            << std::vector<std::size_t>{};
        QTest::newRow("records with a byte that is no code take no part in the choice, "
                      "but each answer counts them as the list will")
            << QByteArray("000000 A\n0*0000 B\n090000 C\n000001 D\n") << QByteArray("******") << 5
            << std::vector<std::size_t>{3, 1};
    }
    void sugerencia()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QByteArray, patron);
        const ClaveCompacta clave(vista(codigos));
        const auto s = motor::siguientePregunta(clave, vista(patron), motor::espacioDeCodigos());
        QTEST(s.caracteristica, "caracteristica");
        QTEST(s.entradasPorCodigo, "entradasPorCodigo");
    }

    void diferencias_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<std::vector<std::string>>("especies");
        QTest::addColumn<std::vector<int>>("caracteristicas");
        QTest::addColumn<std::vector<std::vector<std::string>>>("codigosPorEspecie");

        const QByteArray clave("000000 A\n000010 A\n010000 B\n001000 C\n000010 C\n000000 D\n");
        QTest::newRow("every record of a species counts, whatever the answers")
            << clave << std::vector<std::string>{"A", "B"} << std::vector<int>{1, 4}
            << std::vector<std::vector<std::string>>{{"0", "1"}, {"01", "0"}};
        QTest::newRow("three species side by side")
            << clave << std::vector<std::string>{"A", "B", "C"} << std::vector<int>{1, 2, 4}
            << std::vector<std::vector<std::string>>{{"0", "1", "0"}, {"0", "0", "01"}, {"01", "0", "01"}};
        QTest::newRow("species with the same codes do not differ")
            << QByteArray("000000 A\n000000 B\n") << std::vector<std::string>{"A", "B"}
            << std::vector<int>{} << std::vector<std::vector<std::string>>{};
        QTest::newRow("odd bytes are shown as they are")
            << QByteArray("0*0000 A\n000000 B\n") << std::vector<std::string>{"A", "B"}
            << std::vector<int>{1} << std::vector<std::vector<std::string>>{{"*", "0"}};
    }
    void diferencias()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(std::vector<std::string>, especies);
        const ClaveCompacta clave(vista(codigos));
        std::vector<ClaveCompacta::Especie> numeros;
        for (const std::string &nombre : especies) {
            for (ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e) {
                if (clave.nombre(e) == nombre)
                    numeros.push_back(e);
            }
        }
        QCOMPARE(numeros.size(), especies.size());
        std::vector<int> caracteristicas;
        std::vector<std::vector<std::string>> codigosPorEspecie;
        for (const motor::Diferencia &d : motor::diferencias(clave, numeros)) {
            caracteristicas.push_back(d.caracteristica);
            codigosPorEspecie.push_back(d.codigos);
        }
        QTEST(caracteristicas, "caracteristicas");
        QTEST(codigosPorEspecie, "codigosPorEspecie");
    }

    // A species is a name as a text: spellings in either encoding are one.
    void especiesPorTexto()
    {
        // Lines shorter than seven bytes are no records; a seven-byte one is,
        // with an empty name.
        const ClaveCompacta clave(std::string_view(
            "100000 rub\xE9olus\r\n200000 albus\r\n100001 rub\xC3\xA9olus\r\n"
            "100000\r\n\r\n1000007\r\n300000 albus\r\n"));
        QCOMPARE(clave.numRegistros(), std::size_t(5));
        QCOMPARE(clave.numEspecies(), std::size_t(3));
        QCOMPARE(clave.nombre(0), std::string_view("rub\xC3\xA9olus"));
        QCOMPARE(clave.especie(2), ClaveCompacta::Especie(0));
        QCOMPARE(clave.especie(3), ClaveCompacta::Especie(2));
        QCOMPARE(clave.nombre(2), std::string_view(""));
        QCOMPARE(clave.especie(4), ClaveCompacta::Especie(1));
        QCOMPARE(clave.codigos(4), std::string_view("300000"));
    }
};

QTEST_APPLESS_MAIN(TestConsultas)
#include "tst_consultas.moc"
