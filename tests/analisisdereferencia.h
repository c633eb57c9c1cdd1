/*
 * The reference report is worked out in passes over the read codes. First come per-species
 * profiles: combinations, used codes per characteristic and missing product combinations. Next
 * come groups of species with identical combinations and containment between species. Then a
 * greedy question tree over weighted specimens fills the expected and worst question counts. Last
 * is each characteristic's separating power. The helpers above analizar all work on weighted
 * specimen lists, which preguntar splits recursively by code.
 */
#pragma once

// The report on a key worked out the slow, obvious way: every pair of species
// compared, every combination tried, the questions' tree split into copies.
// Only for keys of a few dozen species, to hold the real analysis against.
// contenidaEn holds every species, and numContenidaEn counts them.

#include "analisisclave.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace referencia {

using Ejemplares = std::vector<motor::Ejemplar>;

inline double peso(const Ejemplares &ejemplares)
{
    double total = 0;
    for (const motor::Ejemplar &e : ejemplares)
        total += e.probabilidad;
    return total;
}

// This is the entropy in bits of the species mix, each species weighted by its share of the total;
// for example, weights 0.25 and 0.75 give about 0.811 bits. An empty list gives 0.
inline double entropia(const Ejemplares &ejemplares)
{
    std::map<int, double> porEspecie;
    for (const motor::Ejemplar &e : ejemplares)
        porEspecie[e.especie] += e.probabilidad;
    const double total = peso(ejemplares);
    double h = 0;
    for (const auto &[especie, p] : porEspecie)
        h -= p / total * std::log2(p / total);
    return h;
}

inline size_t numEspecies(const Ejemplares &ejemplares)
{
    std::set<int> especies;
    for (const motor::Ejemplar &e : ejemplares)
        especies.insert(e.especie);
    return especies.size();
}

inline std::map<int, Ejemplares> repartir(const Ejemplares &ejemplares, int i)
{
    std::map<int, Ejemplares> partes;
    for (const motor::Ejemplar &e : ejemplares)
        partes[e.codigos[size_t(i)]].push_back(e);
    return partes;
}

// The gain is the entropy before minus the weight-averaged entropy of the parts by code of i,
// clamped at zero so that rounding never yields a negative.
inline double ganancia(const Ejemplares &ejemplares, int i)
{
    if (ejemplares.empty())
        return 0;
    double despues = 0;
    for (const auto &[codigo, parte] : repartir(ejemplares, i))
        despues += peso(parte) / peso(ejemplares) * entropia(parte);
    return std::max(0.0, entropia(ejemplares) - despues);
}

inline void preguntar(const Ejemplares &ejemplares, unsigned preguntadas, int hechas,
                      motor::CifrasDePreguntas &cifras)
{
    const size_t especies = numEspecies(ejemplares);
    int mejor = -1;
    double mejorGanancia = 0;
    // A characteristic qualifies only when it has not been asked yet and some part holds fewer
    // species than the whole, so its answer rules something out. With a single species the loop
    // does not run.
    for (int i = 0; especies > 1 && i < kNumCaracteristicas; ++i) {
        bool descarta = false;
        for (const auto &[codigo, parte] : repartir(ejemplares, i))
            descarta = descarta || numEspecies(parte) < especies;
        if ((preguntadas & (1u << i)) || !descarta)
            continue;
        const double g = ganancia(ejemplares, i);
        // The 1e-12 margin keeps the lowest-numbered characteristic on a tie within rounding.
        if (mejor < 0 || g > mejorGanancia + 1e-12) {
            mejor = i;
            mejorGanancia = g;
        }
    }
    // This is a leaf. Its weight times its depth adds to the expected count, its depth may raise
    // the worst case, and a leaf with one species adds its weight to unaSolaEspecie.
    if (mejor < 0) {
        cifras.esperadas += peso(ejemplares) * hechas;
        cifras.peor = std::max(cifras.peor, hechas);
        if (especies == 1)
            cifras.unaSolaEspecie += peso(ejemplares);
        return;
    }
    // The bitmask marks the chosen characteristic, so no branch asks it twice.
    for (const auto &[codigo, parte] : repartir(ejemplares, mejor))
        preguntar(parte, preguntadas | (1u << mejor), hechas + 1, cifras);
}

inline bool contiene(const QList<int> &mayor, const QList<int> &menor)
{
    return std::all_of(menor.cbegin(), menor.cend(), [&](int c) { return mayor.contains(c); });
}

inline InformeClave analizar(const LecturaCodigos &lectura, const EspacioCodigos &espacio)
{
    InformeClave r;
    r.lineas = lectura.lineas;
    r.registros = lectura.registros;
    r.registrosValidos = lectura.registrosValidos;
    for (int e = 0; e < lectura.especies.size(); ++e) {
        const EspecieLeida &leida = lectura.especies[e];
        PerfilEspecie f;
        f.nombre = leida.nombre;
        f.linea = leida.primeraLinea;
        f.registros = leida.registros;
        for (int c = 0; c < espacio.numCombinaciones(); ++c) {
            if (!leida.combinaciones.contains(c))
                continue;
            f.combinaciones.append(c);
            for (int i = 0; i < kNumCaracteristicas; ++i)
                f.codigosUsados[i] |= 1u << espacio.codigosDe(c)[i];
        }
        // faltan lists the absent combinations whose every code the species uses; for example,
        // with (1,A) and (2,B) present, (1,B) and (2,A) are missing.
        for (int c = 0; c < espacio.numCombinaciones() && !f.combinaciones.isEmpty(); ++c) {
            bool enElProducto = !leida.combinaciones.contains(c);
            for (int i = 0; i < kNumCaracteristicas; ++i)
                enElProducto = enElProducto && (f.codigosUsados[i] >> espacio.codigosDe(c)[i]) & 1;
            if (enElProducto)
                f.faltan.append(c);
        }
        if (!f.combinaciones.isEmpty())
            r.analizadas.append(e);
        r.especies.append(f);
    }
    for (int c = 0; c < espacio.numCombinaciones(); ++c) {
        r.combinacionesDistintas += std::any_of(r.especies.cbegin(), r.especies.cend(),
            [c](const PerfilEspecie &f) { return f.combinaciones.contains(c); });
    }
    // This is n choose 2: five analysed species give 10 pairs.
    r.pares = qint64(r.analizadas.size()) * (r.analizadas.size() - 1) / 2;

    for (const int e : std::as_const(r.analizadas)) {
        PerfilEspecie &f = r.especies[e];
        // Lists are compared whole; both were built by ascending c, so equal sets compare equal.
        // Groups of one are dropped afterwards.
        const auto igual = std::find_if(r.indistinguibles.begin(), r.indistinguibles.end(),
            [&](const QList<int> &g) { return r.especies[g.first()].combinaciones == f.combinaciones; });
        if (igual != r.indistinguibles.end())
            igual->append(e);
        else
            r.indistinguibles.append(QList<int>{e});
        // nuncaSola is true when each of the species' combinations is shared by another analysed
        // species.
        f.nuncaSola = std::all_of(f.combinaciones.cbegin(), f.combinaciones.cend(), [&](int c) {
            return std::any_of(r.analizadas.cbegin(), r.analizadas.cend(), [&](int otra) {
                return otra != e && r.especies[otra].combinaciones.contains(c);
            });
        });
        for (const int otra : std::as_const(r.analizadas)) {
            if (otra != e && contiene(r.especies[otra].combinaciones, f.combinaciones))
                f.contenidaEn.append(otra);
        }
        f.numContenidaEn = f.contenidaEn.size();
    }
    r.indistinguibles.removeIf([](const QList<int> &g) { return g.size() < 2; });

    // Each analysed species gets total weight 1/n, split evenly over its combinations; for
    // example, with 4 species, one with 2 combinations gives two specimens of 1/8 each.
    Ejemplares ejemplares;
    for (const int e : std::as_const(r.analizadas)) {
        const QList<int> &propias = r.especies[e].combinaciones;
        for (const int c : propias)
            ejemplares.push_back({e, espacio.codigosDe(c),
                                  1.0 / double(r.analizadas.size() * propias.size())});
    }
    if (!ejemplares.empty())
        preguntar(ejemplares, 0, 0, r.preguntas);

    for (int i = 0; i < kNumCaracteristicas; ++i) {
        PoderDeCaracteristica &p = r.caracteristicas[i];
        for (const int a : std::as_const(r.analizadas)) {
            for (const int b : std::as_const(r.analizadas))
                p.paresQueSepara += a < b
                    && (r.especies[a].codigosUsados[i] & r.especies[b].codigosUsados[i]) == 0;
        }
        std::set<int> solas;
        for (int codigo = 0; codigo < espacio.numCodigos(i); ++codigo) {
            QList<int> con;
            for (const int e : std::as_const(r.analizadas)) {
                if ((r.especies[e].codigosUsados[i] >> codigo) & 1)
                    con.append(e);
            }
            // A code no analysed species uses is listed; a code used by exactly one species puts
            // that species in the set, counted once.
            if (con.isEmpty())
                p.codigosSinEspecie.append(codigo);
            if (con.size() == 1)
                solas.insert(con.first());
        }
        p.especiesQueDejaSolas = int(solas.size());
        // The bits are the gain of asking i first, at the root.
        p.bits = ganancia(ejemplares, i);
    }
    return r;
}

} // namespace referencia
