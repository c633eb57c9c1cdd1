#include "analisisclave.h"

#include <QHash>
#include <QSet>

namespace {

FichaEspecie fichaDe(const EspecieLeida &especie, const EspacioCodigos &espacio)
{
    FichaEspecie ficha;
    ficha.nombre = especie.nombre;
    ficha.linea = especie.primeraLinea;
    ficha.registros = especie.registros;
    for (int c = 0; c < espacio.numCombinaciones(); ++c) {
        if (!especie.combinaciones.testBit(c))
            continue;
        ficha.combinaciones.append(c);
        const EspacioCodigos::Codigos codigos = espacio.codigosDe(c);
        for (int i = 0; i < kNumCaracteristicas; ++i)
            ficha.codigosUsados[i] |= 1u << codigos[i];
    }
    if (ficha.combinaciones.isEmpty())
        return ficha;
    for (int c = 0; c < espacio.numCombinaciones(); ++c) {
        if (especie.combinaciones.testBit(c))
            continue;
        const EspacioCodigos::Codigos codigos = espacio.codigosDe(c);
        bool enElProducto = true;
        for (int i = 0; i < kNumCaracteristicas && enElProducto; ++i)
            enElProducto = ficha.codigosUsados[i] & (1u << codigos[i]);
        if (enElProducto)
            ficha.faltan.append(c);
    }
    return ficha;
}

// Pairs of species with no code in common at one characteristic, counted by
// kinds of code sets rather than by pairs of species.
qint64 paresSeparados(const QList<unsigned> &usados)
{
    QHash<unsigned, qint64> cuantas;
    for (const unsigned u : usados)
        ++cuantas[u];
    qint64 pares = 0;
    for (auto a = cuantas.cbegin(); a != cuantas.cend(); ++a) {
        for (auto b = cuantas.cbegin(); b != cuantas.cend(); ++b) {
            if (a.key() < b.key() && (a.key() & b.key()) == 0)
                pares += a.value() * b.value();
        }
    }
    return pares;
}

} // namespace

InformeClave analizarClave(const LecturaCodigos &lectura, const EspacioCodigos &espacio)
{
    InformeClave informe;
    informe.lineas = lectura.lineas;
    informe.registros = lectura.registros;
    informe.registrosValidos = lectura.registrosValidos;

    // Which species hold each combination.
    QList<QList<int>> conCombinacion(espacio.numCombinaciones());
    std::vector<std::vector<int>> combinaciones;
    for (int e = 0; e < lectura.especies.size(); ++e) {
        informe.especies.append(fichaDe(lectura.especies[e], espacio));
        const QList<int> &propias = informe.especies.last().combinaciones;
        combinaciones.emplace_back(propias.cbegin(), propias.cend());
        for (const int c : propias)
            conCombinacion[c].append(e);
        if (!propias.isEmpty())
            informe.analizadas.append(e);
    }
    for (const QList<int> &especies : std::as_const(conCombinacion))
        informe.combinacionesDistintas += especies.isEmpty() ? 0 : 1;
    const qint64 n = informe.analizadas.size();
    informe.pares = n * (n - 1) / 2;

    QHash<QBitArray, int> grupoDe;
    for (const int e : std::as_const(informe.analizadas)) {
        const QBitArray &propias = lectura.especies[e].combinaciones;
        if (const int g = grupoDe.value(propias, -1); g >= 0) {
            informe.indistinguibles[g].append(e);
        } else {
            grupoDe.insert(propias, int(informe.indistinguibles.size()));
            informe.indistinguibles.append(QList<int>{e});
        }

        FichaEspecie &ficha = informe.especies[e];
        int masRara = ficha.combinaciones.first();
        ficha.nuncaSola = true;
        for (const int c : std::as_const(ficha.combinaciones)) {
            ficha.nuncaSola = ficha.nuncaSola && conCombinacion[c].size() > 1;
            if (conCombinacion[c].size() < conCombinacion[masRara].size())
                masRara = c;
        }
        // Only a species that holds its rarest combination can hold them all.
        for (const int otra : std::as_const(conCombinacion[masRara])) {
            if (otra != e && (propias & lectura.especies[otra].combinaciones) == propias)
                ficha.contenidaEn.append(otra);
        }
    }
    informe.indistinguibles.removeIf([](const QList<int> &g) { return g.size() < 2; });

    const std::vector<motor::Ejemplar> ejemplares = motor::ejemplaresDe(combinaciones, espacio);
    informe.preguntas = motor::preguntasHastaUnaEspecie(ejemplares);

    for (int i = 0; i < kNumCaracteristicas; ++i) {
        PoderDeCaracteristica &poder = informe.caracteristicas[i];
        QList<unsigned> usados;
        for (const int e : std::as_const(informe.analizadas))
            usados.append(informe.especies[e].codigosUsados[i]);
        poder.paresQueSepara = paresSeparados(usados);

        QSet<int> solas;
        for (int codigo = 0; codigo < espacio.numCodigos(i); ++codigo) {
            QList<int> con;
            for (const int e : std::as_const(informe.analizadas)) {
                if (informe.especies[e].codigosUsados[i] & (1u << codigo))
                    con.append(e);
            }
            if (con.isEmpty())
                poder.codigosSinEspecie.append(codigo);
            else if (con.size() == 1)
                solas.insert(con.first());
        }
        poder.especiesQueDejaSolas = int(solas.size());
        poder.bits = motor::gananciaDeInformacion(ejemplares, i);
    }
    return informe;
}
