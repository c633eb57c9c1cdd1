#include "analisisclave.h"

#include "contenedoras.h"
#include "textosnumerados.h"

#include <algorithm>
#include <bit>
#include <future>
#include <numeric>
#include <span>
#include <vector>

// Keys of a whole region hold tens of thousands of species: nothing here
// walks the pairs of species. Pairs are counted by kinds (the species' set of
// codes at one characteristic), species alike are found by hashing, and
// those holding all of a species' combinations as contenedoras.h explains.

namespace {

// The combinations of the product of the codes it uses that it lacks,
// ascending (position 1 varies slowest, as in the numbering).
QList<int> faltantes(const PerfilEspecie &ficha, const EspacioCodigos &espacio)
{
    QList<int> faltan;
    EspacioCodigos::Codigos codigos{};
    const auto recorrer = [&](const auto &self, int i) -> void {
        if (i == kNumCaracteristicas) {
            const int c = espacio.combinacion(codigos);
            if (!std::binary_search(ficha.combinaciones.cbegin(), ficha.combinaciones.cend(), c))
                faltan.append(c);
            return;
        }
        for (unsigned usados = ficha.codigosUsados[i]; usados != 0; usados &= usados - 1) {
            codigos[i] = std::countr_zero(usados);
            self(self, i + 1);
        }
    };
    recorrer(recorrer, 0);
    return faltan;
}

PerfilEspecie fichaDe(const EspecieLeida &especie, const EspacioCodigos &espacio)
{
    PerfilEspecie ficha;
    ficha.nombre = especie.nombre;
    ficha.linea = especie.primeraLinea;
    ficha.registros = especie.registros;
    ficha.combinaciones = especie.combinaciones; // shared, not copied
    for (const int c : std::as_const(ficha.combinaciones)) {
        const EspacioCodigos::Codigos codigos = espacio.codigosDe(c);
        for (int i = 0; i < kNumCaracteristicas; ++i)
            ficha.codigosUsados[i] |= 1u << codigos[i];
    }
    if (!ficha.combinaciones.isEmpty())
        ficha.faltan = faltantes(ficha, espacio);
    return ficha;
}

// How many species hold each combination.
std::vector<int> especiesPorCombinacion(const QList<PerfilEspecie> &especies, int numCombinaciones)
{
    std::vector<int> cuantas(size_t(numCombinaciones), 0);
    for (const PerfilEspecie &ficha : especies) {
        for (const int c : ficha.combinaciones)
            ++cuantas[size_t(c)];
    }
    return cuantas;
}

// Species with the same combinations; which species are never listed alone,
// and which hold all the combinations of such a one.
void anotarSeparabilidad(InformeClave &informe,
                         const std::vector<ConjuntoDeCombinaciones> &combinaciones,
                         const std::vector<int> &especiesCon)
{
    // Groups numbered in order of their first species, and their species
    // side by side in one array (a list each would be an allocation for
    // nearly every species of a large key).
    // A group is its species' combinations, looked up as their bytes.
    motor::TextosNumerados grupoDe;
    std::vector<int> grupoDeAnalizada;
    grupoDeAnalizada.reserve(size_t(informe.analizadas.size()));
    std::vector<int> inicio{0};
    for (const int e : std::as_const(informe.analizadas)) {
        const ConjuntoDeCombinaciones propias = combinaciones[size_t(e)];
        bool nuevo = false;
        const int g = grupoDe.numerar(
            std::string_view(reinterpret_cast<const char *>(propias.data()), propias.size_bytes()),
            nuevo);
        if (nuevo)
            inicio.push_back(0);
        grupoDeAnalizada.push_back(g);
        ++inicio[size_t(g) + 1];
    }
    const auto numGrupos = int(inicio.size()) - 1;
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    std::vector<int> miembros(size_t(informe.analizadas.size()));
    {
        std::vector<int> siguiente(inicio.begin(), inicio.end() - 1);
        for (size_t k = 0; k < grupoDeAnalizada.size(); ++k)
            miembros[size_t(siguiente[size_t(grupoDeAnalizada[k])]++)] = informe.analizadas[qsizetype(k)];
    }
    const auto grupo = [&](int g) {
        return std::span<const int>(miembros.data() + inicio[size_t(g)],
                                    miembros.data() + inicio[size_t(g) + 1]);
    };

    // A species with a combination of its own is listed alone there; of the
    // others, which species hold all their combinations is asked once per
    // group.
    std::vector<ConjuntoDeCombinaciones> conjuntos;
    std::vector<int> conjuntoDeGrupo(size_t(numGrupos), -1);
    for (int g = 0; g < numGrupos; ++g) {
        const ConjuntoDeCombinaciones propias = combinaciones[size_t(grupo(g).front())];
        if (std::all_of(propias.begin(), propias.end(),
                        [&](int c) { return especiesCon[size_t(c)] > 1; })) {
            conjuntoDeGrupo[size_t(g)] = int(conjuntos.size());
            conjuntos.push_back(propias);
        }
    }
    // One more than is kept: the species itself is among them.
    const std::vector<Contenedoras> contenedoras = buscarContenedoras(
        combinaciones, int(especiesCon.size()), conjuntos, kContenidaEnGuardadas + 1);

    // Species in their order, the profiles one after another.
    for (size_t a = 0; a < grupoDeAnalizada.size(); ++a) {
        const int e = informe.analizadas[qsizetype(a)];
        const int k = conjuntoDeGrupo[size_t(grupoDeAnalizada[a])];
        PerfilEspecie &ficha = informe.especies[e];
        ficha.nuncaSola = k >= 0;
        if (!ficha.nuncaSola)
            continue;
        const Contenedoras &c = contenedoras[size_t(k)];
        ficha.numContenidaEn = c.cuantas - 1;
        ficha.contenidaEn.reserve(
            std::min<qsizetype>(qsizetype(c.primeras.size()), kContenidaEnGuardadas));
        for (const int otra : c.primeras) {
            if (otra != e && ficha.contenidaEn.size() < kContenidaEnGuardadas)
                ficha.contenidaEn.append(otra);
        }
    }
    for (int g = 0; g < numGrupos; ++g) {
        if (grupo(g).size() > 1)
            informe.indistinguibles.append(QList<int>(grupo(g).begin(), grupo(g).end()));
    }
}

// At one characteristic, how many analysed species use each set of codes
// (a mask of at most seven bits), and the last of them: what the power of a
// characteristic is worked out from, rather than from the species one by one.
struct ConjuntosDeCodigos {
    std::vector<qint64> cuantas;
    std::vector<int> ultima;
};

std::array<ConjuntosDeCodigos, kNumCaracteristicas> conjuntosDeCodigos(const InformeClave &informe,
                                                                       const EspacioCodigos &espacio)
{
    std::array<ConjuntosDeCodigos, kNumCaracteristicas> conjuntos;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        conjuntos[size_t(i)].cuantas.assign(size_t(1) << espacio.numCodigos(i), 0);
        conjuntos[size_t(i)].ultima.assign(size_t(1) << espacio.numCodigos(i), -1);
    }
    // One pass over the species for all the characteristics.
    for (const int e : informe.analizadas) {
        const auto &usados = informe.especies[e].codigosUsados;
        for (size_t i = 0; i < conjuntos.size(); ++i) {
            ++conjuntos[i].cuantas[usados[i]];
            conjuntos[i].ultima[usados[i]] = e;
        }
    }
    return conjuntos;
}

// Pairs of species with no code in common, counted by kinds of code sets
// rather than by pairs of species.
qint64 paresSeparados(const std::vector<qint64> &cuantas)
{
    std::vector<unsigned> usados;
    for (unsigned mascara = 0; mascara < cuantas.size(); ++mascara) {
        if (cuantas[mascara] > 0)
            usados.push_back(mascara);
    }
    qint64 pares = 0;
    for (const unsigned a : usados) {
        for (const unsigned b : usados) {
            if (a < b && (a & b) == 0)
                pares += cuantas[a] * cuantas[b];
        }
    }
    return pares;
}

PoderDeCaracteristica poderDe(const ConjuntosDeCodigos &conjuntos, int numCodigos)
{
    PoderDeCaracteristica poder;
    poder.paresQueSepara = paresSeparados(conjuntos.cuantas);

    // Per answer, how many species have it; a species is left alone by an
    // answer when it is the only one of the only set holding it.
    std::vector<qint64> cuantas(size_t(numCodigos), 0);
    std::vector<int> sola(size_t(numCodigos), -1);
    for (unsigned mascara = 1; mascara < conjuntos.cuantas.size(); ++mascara) {
        for (unsigned codigos = mascara; codigos != 0; codigos &= codigos - 1) {
            const auto codigo = size_t(std::countr_zero(codigos));
            cuantas[codigo] += conjuntos.cuantas[mascara];
            if (conjuntos.cuantas[mascara] == 1)
                sola[codigo] = conjuntos.ultima[mascara];
        }
    }
    std::vector<int> solas;
    for (int codigo = 0; codigo < numCodigos; ++codigo) {
        if (cuantas[size_t(codigo)] == 0)
            poder.codigosSinEspecie.append(codigo);
        else if (cuantas[size_t(codigo)] == 1)
            solas.push_back(sola[size_t(codigo)]);
    }
    std::sort(solas.begin(), solas.end());
    poder.especiesQueDejaSolas = int(std::unique(solas.begin(), solas.end()) - solas.begin());
    return poder;
}

// Every combination of every species as a specimen, species by species, in
// the engine's compact form: a key of many species has hundreds of thousands.
std::vector<motor::EjemplarCompacto>
ejemplaresDe(const std::vector<ConjuntoDeCombinaciones> &combinaciones, const EspacioCodigos &espacio)
{
    std::vector<motor::EjemplarCompacto> ejemplares;
    for (size_t e = 0; e < combinaciones.size(); ++e) {
        for (const int c : combinaciones[e])
            ejemplares.push_back({std::uint32_t(e), motor::empaquetar(espacio.codigosDe(c))});
    }
    return ejemplares;
}

} // namespace

InformeClave analizarClave(const LecturaCodigos &lectura, const EspacioCodigos &espacio)
{
    InformeClave informe;
    informe.lineas = lectura.lineas;
    informe.registros = lectura.registros;
    informe.registrosValidos = lectura.registrosValidos;

    informe.especies.reserve(lectura.especies.size());
    for (int e = 0; e < lectura.especies.size(); ++e) {
        informe.especies.append(fichaDe(lectura.especies[e], espacio));
        if (!informe.especies.last().combinaciones.isEmpty())
            informe.analizadas.append(e);
    }
    // Views of the profiles' lists, which stay as they are from here on.
    std::vector<ConjuntoDeCombinaciones> combinaciones;
    combinaciones.reserve(size_t(informe.especies.size()));
    for (const PerfilEspecie &ficha : std::as_const(informe.especies))
        combinaciones.emplace_back(ficha.combinaciones.constData(),
                                   size_t(ficha.combinaciones.size()));
    const std::vector<int> especiesCon =
        especiesPorCombinacion(informe.especies, espacio.numCombinaciones());
    informe.combinacionesDistintas =
        int(std::count_if(especiesCon.cbegin(), especiesCon.cend(), [](int n) { return n > 0; }));
    const qint64 n = informe.analizadas.size();
    informe.pares = n * (n - 1) / 2;

    // The question measure reads only the combinations, and takes about as
    // long as what follows: on a thread of its own, not one of a pool that
    // the caller may be filling (the editor checks from a pool's thread).
    auto preguntas = std::async(std::launch::async, [&combinaciones, &espacio] {
        return motor::preguntasHastaUnaEspecie(ejemplaresDe(combinaciones, espacio));
    });
    anotarSeparabilidad(informe, combinaciones, especiesCon);
    informe.preguntas = preguntas.get();
    const auto conjuntos = conjuntosDeCodigos(informe, espacio);
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        informe.caracteristicas[i] = poderDe(conjuntos[size_t(i)], espacio.numCodigos(i));
        informe.caracteristicas[i].bits = informe.preguntas.gananciaPrimera[size_t(i)];
    }
    return informe;
}
