#include "consultas.h"

#include "preguntas.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace motor {

namespace {

// Bit i set where the record disagrees with the Patron; zero when it agrees,
// as coincide says.
unsigned desacuerdos(std::string_view patron, std::string_view codigos)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        const bool hayRespuesta = i < patron.size();
        if (!hayRespuesta || (patron[i] != kCodigoSinRespuesta && patron[i] != codigos[i]))
            bits |= 1u << i;
    }
    return bits;
}

bool unSoloBit(unsigned bits)
{
    return bits != 0 && (bits & (bits - 1)) == 0;
}

unsigned respondidas(std::string_view patron)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < patron.size() && i < std::size_t(kNumCaracteristicas); ++i) {
        if (patron[i] != kCodigoSinRespuesta)
            bits |= 1u << i;
    }
    return bits;
}

// The combination of six valid codes a record holds, or -1.
int combinacionDe(std::string_view codigos, const EspacioCodigos &espacio)
{
    Codigos c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = espacio.codigo(int(i), codigos[i]);
        if (c[i] < 0)
            return -1;
    }
    return espacio.combinacion(c);
}

} // namespace

std::vector<Casi> casi(const ClaveCompacta &clave, std::string_view patron)
{
    std::vector<bool> listada(clave.numEspecies(), false);
    std::vector<unsigned> excluyentes(clave.numEspecies(), 0);
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        const unsigned bits = desacuerdos(patron, clave.codigos(r));
        if (bits == 0)
            listada[clave.especie(r)] = true;
        else if (unSoloBit(bits))
            excluyentes[clave.especie(r)] |= bits;
    }
    std::vector<Casi> resultado;
    for (ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e) {
        if (!listada[e] && excluyentes[e] != 0)
            resultado.push_back({e, excluyentes[e]});
    }
    return resultado;
}

Sugerencia siguientePregunta(const ClaveCompacta &clave, std::string_view patron,
                             const EspacioCodigos &espacio)
{
    // The agreeing combinations of each listed species, numbered among them.
    std::vector<int> local(clave.numEspecies(), -1);
    std::vector<std::vector<int>> combinaciones;
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        if (!coincide(patron, clave.codigos(r)))
            continue;
        const int combinacion = combinacionDe(clave.codigos(r), espacio);
        if (combinacion < 0)
            continue;
        int &s = local[clave.especie(r)];
        if (s < 0) {
            s = int(combinaciones.size());
            combinaciones.emplace_back();
        }
        combinaciones[std::size_t(s)].push_back(combinacion);
    }
    for (std::vector<int> &c : combinaciones) {
        std::sort(c.begin(), c.end());
        c.erase(std::unique(c.begin(), c.end()), c.end());
    }

    Sugerencia sugerencia;
    const std::vector<Ejemplar> ejemplares = ejemplaresDe(combinaciones, espacio);
    sugerencia.caracteristica = mejorPregunta(ejemplares, respondidas(patron));
    if (sugerencia.caracteristica < 0)
        return sugerencia;

    // What each answer leaves is counted as the list counts it once chosen:
    // every agreeing record, whatever its other bytes, and a species again
    // when records of another came between.
    const auto i = std::size_t(sugerencia.caracteristica);
    const std::size_t numCodigos = std::size_t(espacio.numCodigos(int(i)));
    sugerencia.entradasPorCodigo.assign(numCodigos, 0);
    std::vector<ClaveCompacta::Especie> ultima(numCodigos);
    std::vector<bool> hayUltima(numCodigos, false);
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        if (!coincide(patron, clave.codigos(r)))
            continue;
        const int codigo = espacio.codigo(int(i), clave.codigos(r)[i]);
        if (codigo < 0)
            continue;
        const auto c = std::size_t(codigo);
        if (hayUltima[c] && ultima[c] == clave.especie(r))
            continue;
        ++sugerencia.entradasPorCodigo[c];
        ultima[c] = clave.especie(r);
        hayUltima[c] = true;
    }
    return sugerencia;
}

std::vector<Diferencia> diferencias(const ClaveCompacta &clave,
                                    const std::vector<ClaveCompacta::Especie> &especies)
{
    using Bytes = std::bitset<256>;
    std::vector<std::array<Bytes, kNumCaracteristicas>> vistos(especies.size());
    for (std::size_t r = 0; r < clave.numRegistros(); ++r) {
        const std::string_view codigos = clave.codigos(r);
        for (std::size_t k = 0; k < especies.size(); ++k) {
            if (especies[k] != clave.especie(r))
                continue;
            for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i)
                vistos[k][i].set(static_cast<unsigned char>(codigos[i]));
        }
    }

    std::vector<Diferencia> resultado;
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        const bool iguales = std::all_of(vistos.begin(), vistos.end(), [&](const auto &v) {
            return v[i] == vistos.front()[i];
        });
        if (iguales)
            continue;
        Diferencia d{int(i), {}};
        for (const auto &v : vistos) {
            std::string bytes;
            for (std::size_t b = 0; b < v[i].size(); ++b) {
                if (v[i][b])
                    bytes += char(b);
            }
            d.codigos.push_back(std::move(bytes));
        }
        resultado.push_back(std::move(d));
    }
    return resultado;
}

} // namespace motor
