// The sample key's species sheets against the key they describe, read by the
// engine: a sheet for every species and for nothing else, each read without
// a finding, its edibility stated and its look-alikes other species of the
// key that share most of their answers with it; and the same sheets beside
// the program the build lays out.

#include "motor.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDatos = fs::path(TARNELO_SOURCE_DIR) / "data";

std::string leer(const fs::path &ruta)
{
    std::ifstream entrada(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), {}};
}

// Each species of the sample key (as text) and the codes of its records.
std::map<std::string, std::vector<std::string>> especiesDeMuestra()
{
    const std::string codigos = leer(kDatos / "codigos.dat");
    std::map<std::string, std::vector<std::string>> especies;
    motor::LectorLineas lector;
    lector.abrirMemoria(codigos);
    while (!lector.alFinal()) {
        const std::string_view registro = lector.siguienteLinea();
        especies[motor::especieDeNombre(motor::nombreDeRegistro(registro))].emplace_back(
            registro.substr(0, motor::kNumCaracteristicas));
    }
    return especies;
}

// The most answers two records of the species give alike.
int respuestasComunes(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    int mas = 0;
    for (const std::string &x : a) {
        for (const std::string &y : b) {
            int comunes = 0;
            for (int i = 0; i < motor::kNumCaracteristicas; ++i)
                comunes += x[std::size_t(i)] == y[std::size_t(i)];
            mas = std::max(mas, comunes);
        }
    }
    return mas;
}

std::set<std::string> ficherosEn(const fs::path &carpeta)
{
    std::set<std::string> ficheros;
    for (const fs::directory_entry &e : fs::directory_iterator(carpeta))
        ficheros.insert(e.path().filename().string()); // the bytes, as Linux keeps them
    return ficheros;
}

} // namespace

class TstFichas : public QObject
{
    Q_OBJECT

private slots:
    void unaFichaPorEspecie()
    {
        std::set<std::string> esperados;
        for (const auto &[nombre, registros] : especiesDeMuestra())
            esperados.insert(motor::rutaRelativaFicha(nombre).substr(motor::kCarpetaFichas.size()));
        QVERIFY(esperados.size() >= 30);
        QCOMPARE(ficherosEn(kDatos / "fichas"), esperados);
    }

    void fichasConLaClave()
    {
        const auto especies = especiesDeMuestra();
        std::map<motor::Comestibilidad, int> porComestibilidad;
        for (const auto &[nombre, registros] : especies) {
            const std::string ruta = motor::rutaRelativaFicha(nombre);
            const motor::FichaLeida leida = motor::leerFicha(leer(kDatos / ruta));
            const motor::Ficha &ficha = leida.ficha;
            for (const motor::HallazgoFicha &h : leida.hallazgos)
                QFAIL((ruta + ":" + std::to_string(h.linea) + ": " + h.mensaje).c_str());
            QVERIFY2(ficha.comestibilidad != motor::Comestibilidad::NoIndicada, ruta.c_str());
            QVERIFY2(ficha.parrafos.size() >= 2, ruta.c_str());
            QVERIFY2(!ficha.parecidas.empty(), ruta.c_str());
            ++porComestibilidad[ficha.comestibilidad];
            for (const std::string &parecida : ficha.parecidas) {
                const std::string donde = ruta + ": " + parecida;
                QVERIFY2(parecida != nombre, donde.c_str());
                QVERIFY2(especies.contains(parecida), donde.c_str());
                QVERIFY2(respuestasComunes(registros, especies.at(parecida)) >= 4, donde.c_str());
            }
            // What a sheet holds is what the editor would save of it.
            QCOMPARE(motor::escribirFicha(ficha), leer(kDatos / ruta));
        }
        // The page marks the dangerous species and their look-alikes: the
        // sample has some to show.
        QVERIFY(porComestibilidad[motor::Comestibilidad::Mortal] >= 1);
        QVERIFY(porComestibilidad[motor::Comestibilidad::Toxica] >= 2);
        QVERIFY(porComestibilidad[motor::Comestibilidad::Comestible] >= 2);
    }

    void fichasJuntoAlPrograma()
    {
        const fs::path programa = fs::path(TARNELO_PROGRAM_DIR) / "fichas";
        const std::set<std::string> ficheros = ficherosEn(kDatos / "fichas");
        QCOMPARE(ficherosEn(programa), ficheros);
        for (const std::string &f : ficheros)
            QVERIFY2(leer(programa / f) == leer(kDatos / "fichas" / f), f.c_str());
    }
};

QTEST_GUILESS_MAIN(TstFichas)
#include "tst_fichas.moc"
