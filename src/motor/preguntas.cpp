#include "preguntas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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
//
// The specimens come in two forms, read through one of these: whole Ejemplar
// values, or EjemplarCompacto ones whose weight is their species'. The same
// sums over either give the very same figures.
struct LecturaEjemplares {
    using Elemento = Ejemplar;
    static int especie(const Ejemplar &e) { return e.especie; }
    static int codigo(const Ejemplar &e, int i) { return e.codigos[std::size_t(i)]; }
    double probabilidad(const Ejemplar &e) const { return e.probabilidad; }
    static double qLog2q(double q) { return q * std::log2(q); }
};

struct LecturaCompacta {
    using Elemento = EjemplarCompacto;
    static std::uint32_t especie(const EjemplarCompacto &e) { return e.especie; }
    static int codigo(const EjemplarCompacto &e, int i) { return codigoEmpaquetado(e.codigos, i); }
    double probabilidad(const EjemplarCompacto &e) const { return porEspecie[e.especie]; }

    // Species weigh by how many combinations they have, a handful of
    // different weights among hundreds of thousands of species: the same
    // share comes again and again, and its logarithm is worked out once.
    double qLog2q(double q) const
    {
        std::uint64_t bits;
        std::memcpy(&bits, &q, sizeof bits);
        Termino &t = terminos[std::size_t((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kBitsTerminos))];
        if (t.q != bits) {
            t.q = bits;
            t.valor = q * std::log2(q);
        }
        return t.valor;
    }

    std::vector<double> porEspecie;

private:
    static constexpr int kBitsTerminos = 12;
    struct Termino {
        std::uint64_t q = ~std::uint64_t(0); // no share has these bits
        double valor = 0;
    };
    mutable std::vector<Termino> terminos = std::vector<Termino>(std::size_t(1) << kBitsTerminos);
};

template <typename Lectura>
struct Tramo {
    using Elemento = typename Lectura::Elemento;
    const Elemento *inicio;
    const Elemento *fin;
    const Lectura &lectura;

    bool vacio() const { return inicio == fin; }
    double probabilidad(const Elemento &e) const { return lectura.probabilidad(e); }
    double qLog2q(double q) const { return lectura.qLog2q(q); }
    static auto especie(const Elemento &e) { return Lectura::especie(e); }
    static std::size_t codigo(const Elemento &e, int i) { return std::size_t(Lectura::codigo(e, i)); }
};

template <typename T, typename Funcion>
void porEspecie(T t, Funcion &&funcion)
{
    for (auto i = t.inicio; i != t.fin;) {
        double p = 0;
        auto j = i;
        for (; j != t.fin && t.especie(*j) == t.especie(*i); ++j)
            p += t.probabilidad(*j);
        funcion(p);
        i = j;
    }
}

template <typename T>
double peso(T t)
{
    double total = 0;
    for (auto e = t.inicio; e != t.fin; ++e)
        total += t.probabilidad(*e);
    return total;
}

// The entropy, in bits, of the species of a specimen known to be one of these.
template <typename T>
double entropia(T t)
{
    const double total = peso(t);
    double h = 0;
    porEspecie(t, [&](double p) {
        h -= t.qLog2q(p / total);
    });
    return h;
}

template <typename T>
std::size_t numEspecies(T t)
{
    std::size_t especies = 0;
    porEspecie(t, [&](double) { ++especies; });
    return especies;
}

// What each answer to one characteristic leaves of some specimens: their
// weight, the entropy of their species and how many species, without
// setting them apart.
struct Reparto {
    std::array<std::size_t, kMaxCodigos> ejemplares{};
    std::array<double, kMaxCodigos> peso{};
    std::array<double, kMaxCodigos> entropia{};
    std::array<std::size_t, kMaxCodigos> especies{};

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

using Repartos = std::array<Reparto, kNumCaracteristicas>;

// The Reparto of every characteristic whose bit in cuales is set, in two
// passes over the specimens however many they are: the weights first, which
// the entropies divide by. Each sum is taken in the specimens' order, as one
// characteristic at a time would take it, so the figures are the same.
template <typename T>
Repartos repartir(T t, unsigned cuales)
{
    const auto quiere = [cuales](std::size_t i) { return (cuales >> i & 1u) != 0; };
    Repartos r{};
    for (auto e = t.inicio; e != t.fin; ++e) {
        const double p = t.probabilidad(*e);
        paraCadaCaracteristica([&](auto i) {
            if (!quiere(i))
                return;
            const std::size_t c = t.codigo(*e, int(i));
            ++r[i].ejemplares[c];
            r[i].peso[c] += p;
        });
    }
    // A species' weight under each answer, and which answers it has (bit c),
    // so that only those are visited and cleared again.
    std::array<std::array<double, kMaxCodigos>, kNumCaracteristicas> deLaEspecie{};
    std::array<unsigned, kNumCaracteristicas> tiene{};
    for (auto e = t.inicio; e != t.fin;) {
        auto j = e;
        for (; j != t.fin && t.especie(*j) == t.especie(*e); ++j) {
            const double p = t.probabilidad(*j);
            paraCadaCaracteristica([&](auto i) {
                if (!quiere(i))
                    return;
                const std::size_t c = t.codigo(*j, int(i));
                deLaEspecie[i][c] += p;
                tiene[i] |= 1u << c;
            });
        }
        paraCadaCaracteristica([&](auto i) {
            for (unsigned bits = tiene[i]; bits != 0; bits &= bits - 1) {
                const auto c = std::size_t(std::countr_zero(bits));
                r[i].entropia[c] -= t.qLog2q(deLaEspecie[i][c] / r[i].peso[c]);
                ++r[i].especies[c];
                deLaEspecie[i][c] = 0;
            }
            tiene[i] = 0;
        });
        e = j;
    }
    return r;
}

template <typename T>
double ganancia(T t, int i)
{
    if (t.vacio())
        return 0;
    return repartir(t, 1u << i)[std::size_t(i)].ganancia(peso(t), entropia(t));
}

// ganancias, when given, gets the gain of every characteristic not asked,
// also of those that cannot be chosen.
template <typename T>
int mejorEntre(T t, std::size_t especies, unsigned preguntadas,
               std::array<double, kNumCaracteristicas> *ganancias = nullptr)
{
    const double total = peso(t);
    const double ahora = entropia(t);
    constexpr unsigned kTodas = (1u << kNumCaracteristicas) - 1;
    const Repartos repartos = repartir(t, ~preguntadas & kTodas);
    int mejor = -1;
    double mejorGanancia = 0;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (preguntadas & (1u << i))
            continue;
        const Reparto &reparto = repartos[std::size_t(i)];
        const bool descarta = reparto.descarta(especies);
        if (!descarta && !ganancias)
            continue;
        const double g = reparto.ganancia(total, ahora);
        if (ganancias)
            (*ganancias)[std::size_t(i)] = g;
        if (!descarta)
            continue;
        if (mejor < 0 || g > mejorGanancia + kEpsilon) {
            mejor = i;
            mejorGanancia = g;
        }
    }
    return mejor;
}

const LecturaEjemplares kLecturaEjemplares{};

// Walks the questions' tree over one array of specimens, each answer's
// specimens set side by side in place (in order, so still grouped by
// species), answers in increasing order.
template <typename Lectura>
class Arbol
{
public:
    using Elemento = typename Lectura::Elemento;

    Arbol(std::vector<Elemento> ejemplares, const Lectura &lectura)
        : m_ejemplares(std::move(ejemplares)), m_aparte(m_ejemplares.size()), m_lectura(lectura)
    {
    }

    CifrasDePreguntas recorrer()
    {
        if (!m_ejemplares.empty())
            recorrer(0, m_ejemplares.size(), 0, 0);
        return m_cifras;
    }

private:
    Tramo<Lectura> tramo(std::size_t inicio, std::size_t fin) const
    {
        return {m_ejemplares.data() + inicio, m_ejemplares.data() + fin, m_lectura};
    }

    void recorrer(std::size_t inicio, std::size_t fin, unsigned preguntadas, int hechas)
    {
        const auto t = tramo(inicio, fin);
        const std::size_t especies = numEspecies(t);
        // The first question weighs every characteristic: their gains then
        // are those of each asked first.
        std::array<double, kNumCaracteristicas> *primeras =
            hechas == 0 ? &m_cifras.gananciaPrimera : nullptr;
        if (primeras && especies <= 1) {
            for (int i = 0; i < kNumCaracteristicas; ++i)
                (*primeras)[std::size_t(i)] = ganancia(t, i);
        }
        const int siguiente = especies > 1 ? mejorEntre(t, especies, preguntadas, primeras) : -1;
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
        const auto codigo = [i](const Elemento &e) { return std::size_t(Lectura::codigo(e, i)); };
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

    std::vector<Elemento> m_ejemplares;
    std::vector<Elemento> m_aparte;
    const Lectura &m_lectura;
    CifrasDePreguntas m_cifras;
};

// Each species weighs the same, shared evenly among its specimens, as
// ejemplaresDe weighs them: the same division gives the same figure.
LecturaCompacta lecturaDe(const std::vector<EjemplarCompacto> &ejemplares)
{
    LecturaCompacta lectura;
    std::size_t especies = 0;
    std::uint32_t mayor = 0;
    for (const EjemplarCompacto &e : ejemplares)
        mayor = std::max(mayor, e.especie);
    std::vector<std::size_t> porEspecie(ejemplares.empty() ? 0 : std::size_t(mayor) + 1, 0);
    for (const EjemplarCompacto &e : ejemplares)
        especies += porEspecie[e.especie]++ == 0 ? 1 : 0;
    lectura.porEspecie.resize(porEspecie.size());
    for (std::size_t e = 0; e < porEspecie.size(); ++e)
        lectura.porEspecie[e] = porEspecie[e] == 0 ? 0 : 1.0 / double(especies * porEspecie[e]);
    return lectura;
}

Tramo<LecturaCompacta> todo(const std::vector<EjemplarCompacto> &ejemplares,
                            const LecturaCompacta &lectura)
{
    return {ejemplares.data(), ejemplares.data() + ejemplares.size(), lectura};
}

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

Tramo<LecturaEjemplares> todo(const Ejemplares &ejemplares)
{
    return {ejemplares.data(), ejemplares.data() + ejemplares.size(), kLecturaEjemplares};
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

int mejorPregunta(const std::vector<EjemplarCompacto> &ejemplares, unsigned preguntadas)
{
    const LecturaCompacta lectura = lecturaDe(ejemplares);
    const Tramo<LecturaCompacta> t = todo(ejemplares, lectura);
    const std::size_t runs = numEspecies(t);
    return runs > 1 ? mejorEntre(t, runs, preguntadas) : -1;
}

CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<Ejemplar> &ejemplares)
{
    return agrupados(ejemplares, [](const Ejemplares &e) {
        return Arbol<LecturaEjemplares>(e, kLecturaEjemplares).recorrer();
    });
}

CifrasDePreguntas preguntasHastaUnaEspecie(const std::vector<EjemplarCompacto> &ejemplares)
{
    const LecturaCompacta lectura = lecturaDe(ejemplares);
    return Arbol<LecturaCompacta>(ejemplares, lectura).recorrer();
}

} // namespace motor
