// The key held compactly in memory, and what the web page asks of it beyond
// the strict list, against the streaming determination of the same bytes.

#include "clavecompacta.h"
#include "coincidencias.h"
#include "instantanea.h"
#include "consultas.h"
#include "preguntas.h"
#include "tabla.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using motor::ClaveCompacta;

namespace {

using Indices = std::array<std::size_t, motor::kNumCaracteristicas>;

// Every answer set the six drop-downs can form.
void paraCadaRespuesta(const std::function<void(const Indices &)> &hacer)
{
    // Zero everywhere means every question unanswered; index k at a position picks drop-down
    // answer k, and the helper below reads k minus one as that answer's code.
    Indices indices{};
    // Held in a std::function so the lambda can call itself; all levels share one array by
    // reference, each level owning slot i, so the last position varies fastest.
    const std::function<void(std::size_t)> recorrer = [&](std::size_t i) {
        if (i == indices.size()) {
            // The same array is passed on every call and changed afterwards, so a callback that
            // keeps it must copy it, as the tests do with sinElla and con.
            hacer(indices);
            return;
        }
        // Every index from 0 to the answer count minus one is tried, so the number of calls is the
        // product of the six drop-downs' sizes.
        for (indices[i] = 0; indices[i] < motor::caracteristicas()[i].respuestas.size(); ++indices[i])
            recorrer(i + 1);
    };
    recorrer(0);
}

// Names stay in the list's order, so comparing against the streaming determination checks order as
// well as membership.
std::vector<std::string> nombres(const ClaveCompacta &clave, const std::vector<ClaveCompacta::Especie> &lista)
{
    std::vector<std::string> resultado;
    for (const ClaveCompacta::Especie e : lista)
        resultado.emplace_back(clave.nombre(e));
    return resultado;
}

// Drops order and duplicates, for checks where only which species appear matters.
std::set<std::string> conjunto(const std::vector<std::string> &v)
{
    return {v.begin(), v.end()};
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // A file that cannot be opened gives an empty array, which listaComoLaDeterminacion rejects
    // before comparing anything.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string_view vista(const QByteArray &bytes)
{
    // The view does not own the bytes, so the array must outlive every use; a temporary array
    // lasts only to the end of the full expression.
    return {bytes.constData(), std::size_t(bytes.size())};
}

// The sample key and the acceptance files: line ends, encodings, separated
// records, seven-character records, odd bytes.
void filasDeFicheros()
{
    QTest::addColumn<QByteArray>("codigos");
    // The key shipped with the program comes first, so every test using these rows covers real
    // data.
    QTest::newRow("sample key") << leer(TARNELO_SOURCE_DIR "/data/codigos.dat");
    const QDir aceptacion(TARNELO_SOURCE_DIR "/tests/datos/aceptacion");
    // Sorted by name so rows keep the same order and names from run to run.
    for (const QString &nombre : aceptacion.entryList({"*.dat"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(nombre)) << leer(aceptacion.filePath(nombre));
    // A record is first taken for one more of the species before it: names
    // that begin alike, line ends of every kind right after a name, seven-byte
    // records (no name) and shorter lines, a last line with no line end.
    QTest::newRow("names that begin alike")
        << QByteArray("100000 sp1\n100000 sp1\r100000 sp10\r\n210000 sp10\r\n100000 sp1\n"
                      "1000001\n2000001\n20000\n2000001\n100000 sp1 \n300000 sp1\r\n"
                      "100\r00 sp1\n200000 sp1\n200000 sp1");
}

// Keys of many small species whose records are scattered among the others'
// and often repeat a combination, with bytes that are no codes here and there.
QByteArray claveAlAzar(unsigned semilla)
{
    // A fixed seed makes each random key the same on every run, so a failing row can be
    // reproduced.
    std::mt19937 azar(semilla);
    // Gives 0 to n-1; the slight bias of the modulo does not matter here.
    const auto entre = [&](int n) { return int(azar() % unsigned(n)); };
    QByteArray clave;
    int especie = 0;
    // The first record that repeats its predecessor therefore gets all codes '0'.
    QByteArray anterior = "000000";
    for (int r = 0; r < 400; ++r) {
        // Two times in three a fresh species among sixty is drawn, otherwise the previous species
        // continues, giving both runs and scattered records.
        if (entre(3) > 0)
            especie = entre(60);
        QByteArray codigos = anterior;
        // Half the records get new codes; the rest repeat the previous combination, often under
        // another species.
        if (entre(2) == 0) {
            for (int i = 0; i < motor::kNumCaracteristicas; ++i) {
                // With k answers in a drop-down, k minus one are codes, so the digits drawn run
                // from '0' to k-2.
                const int n = int(motor::caracteristicas()[std::size_t(i)].respuestas.size()) - 1;
                codigos[i] = char('0' + entre(n));
            }
            // One new combination in twenty has one position overwritten by '*', '9' or 'x'.
            if (entre(20) == 0)
                codigos[entre(motor::kNumCaracteristicas)] = "*9x"[entre(3)];
        }
        // The overwritten combination is kept too, so a repeat carries the same odd byte.
        anterior = codigos;
        // Names sp1, sp10, sp11 and so on begin alike, testing that a name is matched whole.
        clave += codigos + " sp" + QByteArray::number(especie) + '\n';
    }
    return clave;
}

// The next question worked out plainly: each listed species' combinations
// gathered in sets and weighed by ejemplaresDe, and each answer's count taken
// from the list it gives.
motor::Sugerencia sugerenciaDeReferencia(const ClaveCompacta &clave, const Indices &indices)
{
    const motor::EspacioCodigos &espacio = motor::espacioDeCodigos();
    const std::string patron = motor::patronDeIndices(indices);
    // Maps a key species number to its slot in porEspecie, -1 until its first matching record;
    // slots follow the order species are first met.
    std::vector<int> local(clave.numEspecies(), -1);
    std::vector<std::set<int>> porEspecie;
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        // Only records the current answers allow take part in the choice.
        if (!motor::coincide(patron, clave.codigos(r)))
            continue;
        motor::Codigos c{};
        bool valida = true;
        for (std::size_t i = 0; i < c.size(); ++i) {
            // A negative code marks a byte that is no code at that position.
            c[i] = espacio.codigo(int(i), clave.codigos(r)[i]);
            valida = valida && c[i] >= 0;
        }
        // A record with any such byte is left out of the choice entirely, though the list below
        // still counts it.
        if (!valida)
            continue;
        int &s = local[clave.especie(r)];
        if (s < 0) {
            s = int(porEspecie.size());
            porEspecie.emplace_back();
        }
        // The set folds a species' repeated combinations into one.
        porEspecie[std::size_t(s)].insert(espacio.combinacion(c));
    }
    std::vector<std::vector<int>> combinaciones;
    for (const std::set<int> &c : porEspecie)
        combinaciones.emplace_back(c.begin(), c.end());
    // Bit i is set when question i is answered; indices {2,0,0,0,0,1} give bits 0 and 5, that is
    // 33.
    unsigned respondidas = 0;
    for (std::size_t i = 0; i < indices.size(); ++i)
        respondidas |= indices[i] != 0 ? 1u << i : 0;

    motor::Sugerencia s;
    // A negative result means no question is worth asking, and the counts stay empty.
    s.caracteristica = motor::mejorPregunta(motor::ejemplaresDe(combinaciones, espacio), respondidas);
    if (s.caracteristica >= 0) {
        const auto i = std::size_t(s.caracteristica);
        // Code c is drop-down answer c+1, and each count is the size of the full list that answer
        // would give, so skipped records are counted as the page will list them.
        for (int codigo = 0; codigo < espacio.numCodigos(s.caracteristica); ++codigo) {
            Indices con = indices;
            con[i] = std::size_t(codigo) + 1;
            s.entradasPorCodigo.push_back(clave.determinar(motor::patronDeIndices(con)).size());
        }
    }
    return s;
}

// Every record, species and name alike.
void compararClaves(const ClaveCompacta &clave, const ClaveCompacta &esperada)
{
    // QCOMPARE returns from this helper on the first mismatch, so the loops below only run once
    // both counts agree.
    QCOMPARE(clave.numRegistros(), esperada.numRegistros());
    QCOMPARE(clave.numEspecies(), esperada.numEspecies());
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        QCOMPARE(clave.codigos(r), esperada.codigos(r));
        QCOMPARE(clave.especie(r), esperada.especie(r));
    }
    for (ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e)
        QCOMPARE(clave.nombre(e), esperada.nombre(e));
}

// Each piece is at most tamano bytes, the last one shorter when the size does not divide evenly;
// previstos is the size the loader is told to expect, which need not be true.
std::optional<ClaveCompacta> cargarPorPartes(std::string_view bytes, std::size_t previstos, std::size_t tamano)
{
    motor::Instantanea::Carga carga(previstos);
    for (std::size_t i = 0; i < bytes.size(); i += tamano)
        carga.anadir(bytes.substr(i, tamano));
    // An empty result means the loader rejected the bytes.
    return carga.terminar();
}

// The kinds of harm instantaneaDanada does to a snapshot; Ninguno is the control row that must
// still load.
enum class Dano { Ninguno, Corta, Sobra, OtroTamano, Byte, OtraVersion };

} // namespace

// Needed so a QTest data column can hold Dano values.
Q_DECLARE_METATYPE(Dano)

class TestConsultas : public QObject
{
    Q_OBJECT

private slots:
    void listaComoLaDeterminacion_data()
    {
        filasDeFicheros();
        // Species scattered and in runs, names that begin alike (sp1, sp10),
        // with each kind of line end.
        for (const char *fin : {"\n", "\r", "\r\n"}) {
            // Percent-encoding makes CR and LF readable in the row name, for example "%0D%0A" for
            // CR LF.
            QTest::newRow(qPrintable(QStringLiteral("scattered species, line end %1")
                                         .arg(QString::fromLatin1(QByteArray(fin).toPercentEncoding()))))
                << claveAlAzar(5).replace('\n', fin);
        }
    }
    void listaComoLaDeterminacion()
    {
        QFETCH(QByteArray, codigos);
        // An empty array means the file was not read, which would make the comparison pass on
        // nothing.
        QVERIFY(!codigos.isEmpty());
        const ClaveCompacta clave(vista(codigos));
        // For every answer set, the compact key's list must match the streaming one name for name
        // and in the same order.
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
            // Each entry names a species and, as a bitmask, the answers that alone keep it out of
            // the list.
            const auto casi = motor::casi(clave, patron);
            for (std::size_t i = 0; i < indices.size(); ++i) {
                std::set<std::string> esperadas;
                // An unanswered question cannot be undone, so no species may carry its bit.
                if (indices[i] != 0) {
                    Indices sinElla = indices;
                    sinElla[i] = 0;
                    // Species that appear once answer i is reset to unanswered but are not listed
                    // now.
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
            // Strictly increasing species numbers: sorted, and each species at most once.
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
            // No suggestion is only acceptable when the list is already down to one species or one
            // pair the key cannot split.
            if (s.caracteristica < 0) {
                QVERIFY2(ahora <= 2, patron.c_str()); // the sample key tells all but two pairs apart
                return;
            }
            ++sugeridas;
            const auto i = std::size_t(s.caracteristica);
            // The suggested question must be one still unanswered.
            QCOMPARE(indices[i], std::size_t(0));
            // One count per code, that is the drop-down's answers less the unanswered one.
            QCOMPARE(s.entradasPorCodigo.size(), motor::caracteristicas()[i].respuestas.size() - 1);
            std::size_t algunaMenos = 0;
            for (std::size_t codigo = 0; codigo < s.entradasPorCodigo.size(); ++codigo) {
                Indices con = indices;
                con[i] = codigo + 1;
                const std::size_t quedan = clave.determinar(motor::patronDeIndices(con)).size();
                QCOMPARE(s.entradasPorCodigo[codigo], quedan);
                // At least one answer must shorten the list, else asking would not help.
                algunaMenos += quedan < ahora ? 1 : 0;
            }
            QVERIFY(algunaMenos > 0);
        });
        QVERIFY(sugeridas > 400); // 495 answer sets of the sample key leave a question to ask
    }

    // The very question and counts of the plain way, for every answer set.
    void sugerenciaComoLaReferencia_data()
    {
        filasDeFicheros();
        // Random keys add scattered species, repeated combinations and bytes that are no codes.
        for (const unsigned semilla : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QStringLiteral("scattered species, seed %1").arg(semilla)))
                << claveAlAzar(semilla);
    }
    void sugerenciaComoLaReferencia()
    {
        QFETCH(QByteArray, codigos);
        const ClaveCompacta clave(vista(codigos));
        paraCadaRespuesta([&](const Indices &indices) {
            const auto s = motor::siguientePregunta(clave, motor::patronDeIndices(indices),
                                                    motor::espacioDeCodigos());
            const auto esperada = sugerenciaDeReferencia(clave, indices);
            // Both the question and its counts must match the plain calculation exactly.
            QCOMPARE(s.caracteristica, esperada.caracteristica);
            QCOMPARE(s.entradasPorCodigo, esperada.entradasPorCodigo);
        });
    }

    void sugerencia_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QByteArray>("patron");
        QTest::addColumn<int>("caracteristica");
        QTest::addColumn<std::vector<std::size_t>>("entradasPorCodigo");

        // Only position 1 differs, so it is asked; codes 0, 1 and 2 each leave one species and the
        // other four codes none.
        QTest::newRow("only the stem's colour tells them apart")
            << QByteArray("000000 A\n010000 B\n020000 C\n") << QByteArray("******") << 1
            << std::vector<std::size_t>{1, 1, 1, 0, 0, 0, 0};
        // Position 0 splits five species into 2, 2 and 1, while position 5 would only split them 3
        // and 2, so position 0 tells more.
        QTest::newRow("the question that tells most is asked")
            << QByteArray("000000 A\n000001 B\n100000 C\n100001 D\n200000 E\n")
            << QByteArray("******") << 0 << std::vector<std::size_t>{2, 2, 1, 0, 0, 0, 0};
        // With position 0 answered '0' only A and B remain, and position 1 splits them one and
        // one; D's difference at position 5 no longer counts.
        QTest::newRow("an answered question is not asked again")
            << QByteArray("000000 A\n010000 B\n100000 C\n110001 D\n")
            << QByteArray("0*****") << 1 << std::vector<std::size_t>{1, 1, 0, 0, 0, 0, 0};
        // Positions 4 and 5 split A from B equally, so the lower one, 4, is chosen; it has three
        // codes, hence three counts.
        QTest::newRow("a tie goes to the lower position")
            << QByteArray("000000 A\n000011 B\n") << QByteArray("******") << 4
            << std::vector<std::size_t>{1, 1, 0};
        // Both records belong to A, so however they differ there is nothing to separate.
        QTest::newRow("one species left: nothing to ask")
            << QByteArray("000000 A\n010000 A\n") << QByteArray("******") << -1
            << std::vector<std::size_t>{};
        // A and B share all their codes, so no question can tell them apart.
        QTest::newRow("species with the same combinations cannot be split")
            << QByteArray("000000 A\n000000 B\n") << QByteArray("******") << -1
            << std::vector<std::size_t>{};
        // B and C are skipped in the choice, leaving A and D, which differ at position 5; code 0
        // still lists A, B and C because their last byte is '0', and code 1 lists D.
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
        // The pattern is passed as given, not built from drop-down indices.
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

        // A and C each have two records, so a species can hold several codes at one position.
        const QByteArray clave("000000 A\n000010 A\n010000 B\n001000 C\n000010 C\n000000 D\n");
        // A against B: position 1 gives A only 0 and B only 1; position 4 gives A both 0 and 1, B
        // only 0, so sets that merely overlap still differ.
        QTest::newRow("every record of a species counts, whatever the answers")
            << clave << std::vector<std::string>{"A", "B"} << std::vector<int>{1, 4}
            << std::vector<std::vector<std::string>>{{"0", "1"}, {"01", "0"}};
        // A position is listed when any species' set of codes differs from the others; positions
        // come in ascending order, and each species' codes appear as one sorted string.
        QTest::newRow("three species side by side")
            << clave << std::vector<std::string>{"A", "B", "C"} << std::vector<int>{1, 2, 4}
            << std::vector<std::vector<std::string>>{{"0", "1", "0"}, {"0", "0", "01"}, {"01", "0", "01"}};
        // Identical codes give no positions at all.
        QTest::newRow("species with the same codes do not differ")
            << QByteArray("000000 A\n000000 B\n") << std::vector<std::string>{"A", "B"}
            << std::vector<int>{} << std::vector<std::vector<std::string>>{};
        // The '*' is reported as the byte itself, not turned into a code.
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
        // Species numbers are found by name, in the order the row lists them.
        for (const std::string &nombre : especies) {
            for (ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e) {
                if (clave.nombre(e) == nombre)
                    numeros.push_back(e);
            }
        }
        // Each listed name must match exactly one species, else the comparison below would test
        // the wrong species.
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

    // A file read as it arrives gives the key its whole bytes give, wherever
    // the pieces end: inside a CR LF, a byte-order mark or a name.
    void lecturaPorPartes_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<int>("tamano");
        // Holds byte-order marks at the start and mid-file, é in both Latin-1 and UTF-8, every
        // line end, an empty line, a seven-byte record, LF followed by CR and a last line with no
        // line end.
        QByteArray mezcla("\xEF\xBB\xBF" "100000 rub\xE9olus\r\n200000 albus\r100001 rub\xC3\xA9olus\n"
                          "\xEF\xBB\xBF" "00000 x\r\n\r\n1000007\n\r300000 albus");
        // Piece sizes of 1, 2 and 3 split CR LF pairs and the three-byte mark at every place.
        for (const int tamano : {1, 2, 3, 5, 7, 64})
            QTest::newRow(qPrintable(QStringLiteral("line ends and marks, pieces of %1").arg(tamano)))
                << mezcla << tamano;
        const QDir aceptacion(TARNELO_SOURCE_DIR "/tests/datos/aceptacion");
        for (const QString &nombre : aceptacion.entryList({"*.dat"}, QDir::Files, QDir::Name)) {
            for (const int tamano : {1, 7, 4096})
                QTest::newRow(qPrintable(QStringLiteral("%1, pieces of %2").arg(nombre).arg(tamano)))
                    << leer(aceptacion.filePath(nombre)) << tamano;
        }
    }
    void lecturaPorPartes()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(int, tamano);
        // The whole-bytes key is the expected result.
        const ClaveCompacta entera(vista(codigos));
        // Told a size far from the file's, as a server may.
        ClaveCompacta::Lectura lectura(std::size_t(codigos.size()) / 3);
        for (qsizetype i = 0; i < codigos.size(); i += tamano)
            lectura.anadir(vista(codigos.mid(i, tamano)));
        compararClaves(lectura.terminar(), entera);
    }

    // A key saved and loaded back, whole or as it arrives, is the key read;
    // the pieces a page writes one after another are the same bytes.
    void instantaneaIdaYVuelta_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<int>("tamano");
        // 1 << 30 is larger than any file here, so the snapshot arrives as one piece.
        for (const int tamano : {1, 7, 1 << 30})
            QTest::newRow(qPrintable(QStringLiteral("sample key, pieces of %1").arg(tamano)))
                << leer(TARNELO_SOURCE_DIR "/data/codigos.dat") << tamano;
        // The five-byte line is no record, so the key is empty.
        QTest::newRow("no records") << QByteArray("\r\n12345\r\n") << 3;
        // Every record has an empty name, so the key's two species both have empty names.
        QTest::newRow("empty names only") << QByteArray("100000 \n200000 \n") << 5;
        QTest::newRow("scattered species, codes not all digits") << claveAlAzar(7) << 4096;
        // Names whose lengths take more than a byte to say.
        const QByteArray largo(300, 'n');
        // The repeated 'a' name checks that a long name is found again as the same species.
        QTest::newRow("long names")
            << QByteArray("100000 " + largo + "a\n200000 " + largo + "b\n300000 x\n400000 " + largo
                          + "\n500000 " + largo + "c\n100000 " + largo + "a\n")
            << 64;
    }
    void instantaneaIdaYVuelta()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(int, tamano);
        const ClaveCompacta leida(vista(codigos));
        const motor::Instantanea instantanea(leida);
        // The snapshot as one string; the pieces below must join to exactly these bytes.
        const std::string bytes = instantanea.bytes();
        std::string juntos;
        for (const std::string_view trozo : instantanea.trozos())
            juntos += trozo;
        QCOMPARE(juntos, bytes);
        // The loader is told the true size here, unlike lecturaPorPartes.
        const auto cargada = cargarPorPartes(bytes, bytes.size(), std::size_t(tamano));
        QVERIFY(cargada);
        compararClaves(*cargada, leida);
        // The all-unanswered pattern lists every species, checking the loaded key answers queries,
        // not only that its fields match.
        QCOMPARE(cargada->determinar("******"), leida.determinar("******"));
    }

    // A snapshot damaged anyhow gives no key (the page then reads the code
    // file): wherever the change lies, whatever size it is said to have; with
    // its codes two to a byte (the sample key) and as they are (a key with
    // codes that are not digits).
    void instantaneaDanada_data()
    {
        QTest::addColumn<Dano>("dano");
        QTest::addColumn<int>("parte");  // 0 the header, then the codes, the species, the names' lengths, the names
        QTest::addColumn<int>("donde");  // a byte's place in it, from its start or (< 0) its end
        QTest::newRow("intact") << Dano::Ninguno << 0 << 0;
        QTest::newRow("cut short") << Dano::Corta << 0 << 0;
        QTest::newRow("a byte more") << Dano::Sobra << 0 << 0;
        QTest::newRow("said to be longer") << Dano::OtroTamano << 0 << 1;
        QTest::newRow("said to be shorter") << Dano::OtroTamano << 0 << -1;
        QTest::newRow("another format version") << Dano::OtraVersion << 0 << 0;
        QTest::newRow("mark") << Dano::Byte << 0 << 0;
        QTest::newRow("record count") << Dano::Byte << 0 << 16;
        QTest::newRow("species count") << Dano::Byte << 0 << 24;
        QTest::newRow("name bytes") << Dano::Byte << 0 << 32;
        QTest::newRow("how codes are kept") << Dano::Byte << 0 << 40;
        QTest::newRow("a part's size") << Dano::Byte << 0 << 56;
        QTest::newRow("checksum") << Dano::Byte << 0 << 72;
        QTest::newRow("a record's code") << Dano::Byte << 1 << 10;
        QTest::newRow("a record's species") << Dano::Byte << 2 << 5;
        QTest::newRow("last record's species") << Dano::Byte << 2 << -1;
        QTest::newRow("a name's length") << Dano::Byte << 3 << 0;
        QTest::newRow("a name's byte") << Dano::Byte << 4 << 3;
        QTest::newRow("last name byte") << Dano::Byte << 4 << -1;
    }
    void instantaneaDanada()
    {
        QFETCH(Dano, dano);
        QFETCH(int, parte);
        QFETCH(int, donde);
        QList<char> comoSeGuardan; // the header's byte that tells how the codes are kept
        // One key whose codes include odd bytes and the sample key, so both ways of keeping codes
        // are damaged.
        for (const QByteArray &codigos : {claveAlAzar(3), leer(TARNELO_SOURCE_DIR "/data/codigos.dat")}) {
            const ClaveCompacta leida(vista(codigos));
            const motor::Instantanea instantanea(leida);
            std::string bytes = instantanea.bytes();
            // Byte 40 is the header byte the row "how codes are kept" flips.
            comoSeGuardan.append(bytes[40]);
            std::size_t previstos = bytes.size();
            std::size_t inicio = 0;
            const std::vector<std::string_view> trozos = instantanea.trozos();
            for (int i = 0; i < parte; ++i)
                inicio += trozos[std::size_t(i)].size();
            // A negative place counts from the part's end: -1 is its last byte, for example the
            // last name byte when parte is 4.
            const std::size_t lugar = inicio + (donde < 0 ? trozos[std::size_t(parte)].size() - std::size_t(-donde)
                                                          : std::size_t(donde));
            switch (dano) {
            case Dano::Ninguno:
                break;
            case Dano::Corta:
                bytes.pop_back();
                // The loader is told the shortened size, so the size alone does not give the
                // damage away.
                previstos = bytes.size();
                break;
            case Dano::Sobra:
                bytes += '\0';
                previstos = bytes.size();
                break;
            case Dano::OtroTamano:
                // The bytes stay intact; only the expected size is off by one either way.
                previstos += std::size_t(donde);
                break;
            case Dano::OtraVersion:
                // Byte 8 is the one the "another format version" row changes.
                bytes[8] = char(bytes[8] + 1);
                break;
            case Dano::Byte:
                QVERIFY(lugar < inicio + trozos[std::size_t(parte)].size());
                // Flipping one bit changes the byte whatever its value.
                bytes[lugar] ^= 0x10;
                break;
            }
            // Loaded in pieces of 13 and in one piece, so damage is caught however the bytes
            // arrive.
            for (const std::size_t tamano : {std::size_t(13), bytes.size()}) {
                const auto cargada = cargarPorPartes(bytes, previstos, tamano);
                // Only the intact snapshot may give a key.
                QCOMPARE(cargada.has_value(), dano == Dano::Ninguno);
            }
        }
        // The random key keeps codes one way and the sample key the other, so both were covered.
        QCOMPARE(comoSeGuardan, QList<char>({0, 1}));
        // No bytes at all give no key.
        QCOMPARE(motor::Instantanea::cargar({}).has_value(), false);
    }

    // A species is a name as a text: spellings in either encoding are one.
    void especiesPorTexto()
    {
        // Lines shorter than seven bytes are no records; a seven-byte one is,
        // with an empty name.
        const ClaveCompacta clave(std::string_view(
            "100000 rub\xE9olus\r\n200000 albus\r\n100001 rub\xC3\xA9olus\r\n"
            "100000\r\n\r\n1000007\r\n300000 albus\r\n"));
        // Five records: the six-byte line and the empty line are not records, the line "1000007"
        // is.
        QCOMPARE(clave.numRegistros(), std::size_t(5));
        QCOMPARE(clave.numEspecies(), std::size_t(3));
        // The name comes back in UTF-8 even though its first record spelled it in Latin-1.
        QCOMPARE(clave.nombre(0), std::string_view("rub\xC3\xA9olus"));
        // The UTF-8 spelling in record 2 joins species 0.
        QCOMPARE(clave.especie(2), ClaveCompacta::Especie(0));
        // The seven-byte record makes a third species with an empty name.
        QCOMPARE(clave.especie(3), ClaveCompacta::Especie(2));
        QCOMPARE(clave.nombre(2), std::string_view(""));
        // The last albus record joins the species met in record 1, not a new one.
        QCOMPARE(clave.especie(4), ClaveCompacta::Especie(1));
        QCOMPARE(clave.codigos(4), std::string_view("300000"));
    }
};

// No application object is created, as these tests need no event loop.
QTEST_APPLESS_MAIN(TestConsultas)
#include "tst_consultas.moc"
