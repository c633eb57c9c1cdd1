// volcar_determinaciones <codigos.dat>
//
// What the desktop program shows for every answer set its drop-downs can form,
// one JSON line each: [[the six chosen indices], [the list], "the summary"].
// The web version's tests compare the page and its engine with these lines.

#include "caracteristicas.h"
#include "determinacion.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace {

void volcar(const QString &ruta, std::array<int, kNumCaracteristicas> &indices, std::size_t i,
            QTextStream &salida)
{
    if (i == indices.size()) {
        TextosMostrados textos;
        QJsonArray elegidos;
        for (std::size_t j = 0; j < indices.size(); ++j) {
            textos[j] = caracteristicas()[j].respuestas[indices[j]];
            elegidos.append(indices[j]);
        }
        const Determinacion d = determinarConPatron(construirPatron(textos), ruta);
        const QJsonArray linea{elegidos, QJsonArray::fromStringList(d.lista), d.resumen};
        salida << QJsonDocument(linea).toJson(QJsonDocument::Compact) << '\n';
        return;
    }
    for (indices[i] = 0; indices[i] < caracteristicas()[i].respuestas.size(); ++indices[i])
        volcar(ruta, indices, i + 1, salida);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: volcar_determinaciones <codigos.dat>\n");
        return 2;
    }
    QTextStream salida(stdout);
    salida.setEncoding(QStringConverter::Utf8);
    std::array<int, kNumCaracteristicas> indices{};
    volcar(QString::fromLocal8Bit(argv[1]), indices, 0, salida);
    return 0;
}
