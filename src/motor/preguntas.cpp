#include "preguntas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace motor {

namespace {

constexpr double kEpsilon = 1e-12;

using Ejemplares = std::vector<Ejemplar>;

// Everything below takes specimens grouped by species, each species' specimens
// side by side: ejemplaresDe gives them so, and splitting by an answer keeps
// it so. A species' weight is then the sum of one run, and the species are
// counted by counting runs, with no table.

template <typename Funcion>
void porEspecie(const Ejemplares &ejemplares, Funcion &&funcion)
{
    for (std::size_t i = 0; i < ejemplares.size();) {
        double p = 0;
        std::size_t j = i;
        for (; j < ejemplares.size() && ejemplares[j].especie == ejemplares[i].especie; ++j)
            p += ejemplares[j].probabilidad;
        funcion(p);
        i = j;
    }
}

double peso(const Ejemplares &ejemplares)
{
    double total = 0;
    for (const Ejemplar &e : ejemplares)
        total += e.probabilidad;
    return total;
}

// The entropy, in bits, of the species of a specimen known to be one of these.
double entropia(const Ejemplares &ejemplares)
{
    const double total = peso(ejemplares);
    double h = 0;
    porEspecie(ejemplares, [&](double p) {
        const double q = p / total;
        h -= q * std::log2(q);
    });
    return h;
}

std::size_t numEspecies(const Ejemplares &ejemplares)
{
    std::size_t especies = 0;
    porEspecie(ejemplares, [&](double) { ++especies; });
    return especies;
}

// The specimens left by each answer to the characteristic at index i.
std::map<int, Ejemplares> repartir(const Ejemplares &ejemplares, int i)
{
    std::map<int, Ejemplares> partes;
    for (const Ejemplar &e : ejemplares)
        partes[e.codigos[std::size_t(i)]].push_back(e);
    return partes;
}

double ganancia(const Ejemplares &ejemplares, int i)
{
    if (ejemplares.empty())
        return 0;
    const double total = peso(ejemplares);
    double despues = 0;
    for (const auto &[codigo, parte] : repartir(ejemplares, i))
        despues += peso(parte) / total * entropia(parte);
    return std::max(0.0, entropia(ejemplares) - despues);
}

// Whether some answer to it leaves fewer species than there are now.
bool descarta(const Ejemplares &ejemplares, std::size_t especies, int i)
{
    for (const auto &[codigo, parte] : repartir(ejemplares, i)) {
        if (numEspecies(parte) < especies)
            return true;
    }
    return false;
}

int mejorEntre(const Ejemplares &ejemplares, std::size_t especies, unsigned preguntadas)
{
    int mejor = -1;
    double mejorGanancia = 0;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if ((preguntadas & (1u << i)) || !descarta(ejemplares, especies, i))
            continue;
        const double g = ganancia(ejemplares, i);
        if (mejor < 0 || g > mejorGanancia + kEpsilon) {
            mejor = i;
            mejorGanancia = g;
        }
    }
    return mejor;
}

class Arbol
{
public:
    CifrasDePreguntas cifras;

    void recorrer(const Ejemplares &ejemplares, unsigned preguntadas, int hechas)
    {
        const std::size_t especies = numEspecies(ejemplares);
        const int siguiente = especies > 1 ? mejorEntre(ejemplares, especies, preguntadas) : -1;
        if (siguiente < 0) {
            const double p = peso(ejemplares);
            cifras.esperadas += p * hechas;
            cifras.peor = std::max(cifras.peor, hechas);
            if (especies == 1)
                cifras.unaSolaEspecie += p;
            return;
        }
        for (const auto &[codigo, parte] : repartir(ejemplares, siguiente))
            recorrer(parte, preguntadas | (1u << siguiente), hechas + 1);
    }
};

// The specimens grouped by species, copied only when a caller gave them
// otherwise.
template <typename Funcion>
auto agrupados(const Ejemplares &ejemplares, Funcion &&funcion)
{
    const auto porNumero = [](const Ejemplar &a, const Ejemplar &b) { return a.especie < b.especie; };
    if (std::is_sorted(ejemplares.begin(), ejemplares.end(), porNumero))
        return funcion(ejemplares);
    Ejemplares copia = ejemplares;
    std::stable_sort(copia.begin(), copia.end(), porNumero);
    return funcion(copia);
}

} // namespace

std::vector<Ejemplar> ejemplaresDe(const std::vector<std::vector<int>> &combinaciones,
                                   const EspacioCodigos &espacio)
{
    std::size_t conCombinaciones = 0;
    for (const std::vector<int> &c : combinaciones)
        conCombinaciones += c.empty() ? 0 : 1;

    Ejemplares ejemplares;
    for (std::size_t e = 0; e < combinaciones.size(); ++e) {
        for (const int c : combinaciones[e])
            ejemplares.push_back({int(e), espacio.codigosDe(c),
                                  1.0 / double(conCombinaciones * combinaciones[e].size())});
    }
    return ejemplares;
}

double gananciaDeInformacion(const std::vector<Ejemplar> &ejemplares, int i)
{
    return agrupados(ejemplares, [&](const Ejemplares &e) { return ganancia(e, i); });
}

int mejorPregunta(const std::vector<Ejemplar> &ejemplares, unsigned preguntadas)
{
    return agrupados(ejemplares, [&](const Ejemplares &e) {
        const std::size_t especies = numEspecies(e);
        return especies > 1 ? mejorEntre(e, especies, preguntadas) : -1;
    });
}

CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<Ejemplar> &ejemplares)
{
    return agrupados(ejemplares, [](const Ejemplares &e) {
        Arbol arbol;
        if (!e.empty())
            arbol.recorrer(e, 0, 0);
        return arbol.cifras;
    });
}

} // namespace motor
