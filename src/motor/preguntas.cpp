#include "preguntas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace motor {

namespace {

constexpr double kEpsilon = 1e-12;
// Codes are single digits.
constexpr std::size_t kMaxCodigos = 10;

using Ejemplares = std::vector<Ejemplar>;

// Everything below takes specimens grouped by species, each species' specimens
// side by side: ejemplaresDe gives them so, and splitting by an answer keeps
// it so. A species' weight is then the sum of one run, and the species are
// counted by counting runs, with no table. Sums are taken in the specimens'
// order, so that a figure does not depend on how the work is split.
struct Tramo {
    const Ejemplar *inicio;
    const Ejemplar *fin;

    bool vacio() const { return inicio == fin; }
};

template <typename Funcion>
void porEspecie(Tramo t, Funcion &&funcion)
{
    for (const Ejemplar *i = t.inicio; i != t.fin;) {
        double p = 0;
        const Ejemplar *j = i;
        for (; j != t.fin && j->especie == i->especie; ++j)
            p += j->probabilidad;
        funcion(p);
        i = j;
    }
}

double peso(Tramo t)
{
    double total = 0;
    for (const Ejemplar *e = t.inicio; e != t.fin; ++e)
        total += e->probabilidad;
    return total;
}

// The entropy, in bits, of the species of a specimen known to be one of these.
double entropia(Tramo t)
{
    const double total = peso(t);
    double h = 0;
    porEspecie(t, [&](double p) {
        const double q = p / total;
        h -= q * std::log2(q);
    });
    return h;
}

std::size_t numEspecies(Tramo t)
{
    std::size_t especies = 0;
    porEspecie(t, [&](double) { ++especies; });
    return especies;
}

// What each answer to one characteristic leaves of some specimens: their
// weight, the entropy of their species and how many species, without
// setting them apart. Two passes: the weights first, which the entropies
// divide by.
struct Reparto {
    std::array<std::size_t, kMaxCodigos> ejemplares{};
    std::array<double, kMaxCodigos> peso{};
    std::array<double, kMaxCodigos> entropia{};
    std::array<std::size_t, kMaxCodigos> especies{};

    Reparto(Tramo t, int i)
    {
        const auto codigo = [i](const Ejemplar &e) { return std::size_t(e.codigos[std::size_t(i)]); };
        for (const Ejemplar *e = t.inicio; e != t.fin; ++e) {
            ++ejemplares[codigo(*e)];
            peso[codigo(*e)] += e->probabilidad;
        }
        for (const Ejemplar *e = t.inicio; e != t.fin;) {
            std::array<double, kMaxCodigos> deLaEspecie{};
            std::array<bool, kMaxCodigos> tiene{};
            const Ejemplar *j = e;
            for (; j != t.fin && j->especie == e->especie; ++j) {
                deLaEspecie[codigo(*j)] += j->probabilidad;
                tiene[codigo(*j)] = true;
            }
            for (std::size_t c = 0; c < kMaxCodigos; ++c) {
                if (!tiene[c])
                    continue;
                const double q = deLaEspecie[c] / peso[c];
                entropia[c] -= q * std::log2(q);
                ++especies[c];
            }
            e = j;
        }
    }

    // Whether some answer leaves fewer species than there are now.
    bool descarta(std::size_t especiesAhora) const
    {
        for (std::size_t c = 0; c < kMaxCodigos; ++c) {
            if (ejemplares[c] > 0 && especies[c] < especiesAhora)
                return true;
        }
        return false;
    }

    double ganancia(double total, double entropiaAhora) const
    {
        double despues = 0;
        for (std::size_t c = 0; c < kMaxCodigos; ++c) {
            if (ejemplares[c] > 0)
                despues += peso[c] / total * entropia[c];
        }
        return std::max(0.0, entropiaAhora - despues);
    }
};

double ganancia(Tramo t, int i)
{
    if (t.vacio())
        return 0;
    return Reparto(t, i).ganancia(peso(t), entropia(t));
}

int mejorEntre(Tramo t, std::size_t especies, unsigned preguntadas)
{
    const double total = peso(t);
    const double ahora = entropia(t);
    int mejor = -1;
    double mejorGanancia = 0;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (preguntadas & (1u << i))
            continue;
        const Reparto reparto(t, i);
        if (!reparto.descarta(especies))
            continue;
        const double g = reparto.ganancia(total, ahora);
        if (mejor < 0 || g > mejorGanancia + kEpsilon) {
            mejor = i;
            mejorGanancia = g;
        }
    }
    return mejor;
}

// Walks the questions' tree over one array of specimens, each answer's
// specimens set side by side in place (in order, so still grouped by
// species), answers in increasing order.
class Arbol
{
public:
    explicit Arbol(Ejemplares ejemplares)
        : m_ejemplares(std::move(ejemplares)), m_aparte(m_ejemplares.size())
    {
    }

    CifrasDePreguntas recorrer()
    {
        if (!m_ejemplares.empty())
            recorrer(0, m_ejemplares.size(), 0, 0);
        return m_cifras;
    }

private:
    Tramo tramo(std::size_t inicio, std::size_t fin) const
    {
        return {m_ejemplares.data() + inicio, m_ejemplares.data() + fin};
    }

    void recorrer(std::size_t inicio, std::size_t fin, unsigned preguntadas, int hechas)
    {
        const Tramo t = tramo(inicio, fin);
        const std::size_t especies = numEspecies(t);
        const int siguiente = especies > 1 ? mejorEntre(t, especies, preguntadas) : -1;
        if (siguiente < 0) {
            const double p = peso(t);
            m_cifras.esperadas += p * hechas;
            m_cifras.peor = std::max(m_cifras.peor, hechas);
            if (especies == 1)
                m_cifras.unaSolaEspecie += p;
            return;
        }
        const std::array<std::size_t, kMaxCodigos + 1> limites = repartir(inicio, fin, siguiente);
        for (std::size_t c = 0; c < kMaxCodigos; ++c) {
            if (limites[c] < limites[c + 1])
                recorrer(limites[c], limites[c + 1], preguntadas | (1u << siguiente), hechas + 1);
        }
    }

    // Sets the specimens of each answer to i side by side, in order; gives
    // where each answer's begin (the last entry is fin).
    std::array<std::size_t, kMaxCodigos + 1> repartir(std::size_t inicio, std::size_t fin, int i)
    {
        const auto codigo = [i](const Ejemplar &e) { return std::size_t(e.codigos[std::size_t(i)]); };
        std::array<std::size_t, kMaxCodigos + 1> limites{};
        for (std::size_t k = inicio; k < fin; ++k)
            ++limites[codigo(m_ejemplares[k]) + 1];
        limites[0] = inicio;
        for (std::size_t c = 1; c <= kMaxCodigos; ++c)
            limites[c] += limites[c - 1];
        std::array<std::size_t, kMaxCodigos + 1> siguiente = limites;
        for (std::size_t k = inicio; k < fin; ++k)
            m_aparte[siguiente[codigo(m_ejemplares[k])]++] = m_ejemplares[k];
        std::copy(m_aparte.begin() + std::ptrdiff_t(inicio), m_aparte.begin() + std::ptrdiff_t(fin),
                  m_ejemplares.begin() + std::ptrdiff_t(inicio));
        return limites;
    }

    Ejemplares m_ejemplares;
    Ejemplares m_aparte;
    CifrasDePreguntas m_cifras;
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

Tramo todo(const Ejemplares &ejemplares)
{
    return {ejemplares.data(), ejemplares.data() + ejemplares.size()};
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
    return agrupados(ejemplares, [&](const Ejemplares &e) { return ganancia(todo(e), i); });
}

int mejorPregunta(const std::vector<Ejemplar> &ejemplares, unsigned preguntadas)
{
    return agrupados(ejemplares, [&](const Ejemplares &e) {
        const std::size_t especies = numEspecies(todo(e));
        return especies > 1 ? mejorEntre(todo(e), especies, preguntadas) : -1;
    });
}

CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<Ejemplar> &ejemplares)
{
    return agrupados(ejemplares, [](const Ejemplares &e) { return Arbol(e).recorrer(); });
}

} // namespace motor
