#include "tramosclave.h"

#include "determinacion.h"
#include "indicepornombre.h"
#include "lectorcodigos.h"
#include "paginasgrandes.h"
#include "tabla.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// A few combinations are looked through; beyond that a bit set keeps a
// species of thousands of records linear. Only such species have one: most
// have a handful of records.
constexpr qsizetype kPocas = 8;

// The engine's numbering of combinations.
int numero(const Combinacion &c)
{
    motor::Codigos codigos{};
    std::copy(c.codigos.begin(), c.codigos.end(), codigos.begin());
    return motor::espacioDeCodigos().combinacion(codigos);
}

void marcarTodas(QBitArray &conjunto, const auto &lista)
{
    conjunto.resize(motor::espacioDeCodigos().numCombinaciones());
    for (const Combinacion &c : lista)
        conjunto.setBit(numero(c));
}

// Adds c to a species' combinations unless they hold it already (false
// then). A few are looked through; from kPocas on, the set that conjunto()
// gives, filled from the list the first time, answers.
bool anadirSinRepetir(auto &lista, auto conjunto, const Combinacion &c)
{
    if (qsizetype(lista.size()) < kPocas) {
        if (std::find(lista.cbegin(), lista.cend(), c) != lista.cend())
            return false;
        lista.push_back(c);
        return true;
    }
    QBitArray &vistas = conjunto();
    if (vistas.isEmpty())
        marcarTodas(vistas, std::as_const(lista));
    const int n = numero(c);
    if (vistas.testBit(n))
        return false;
    vistas.setBit(n);
    lista.push_back(c);
    return true;
}

} // namespace

// --- TramosDeClave ----------------------------------------------------------

void TramosDeClave::anadir(TramosDeClave &&siguientes, qint64 lineasAntes)
{
    const int tramosAntes = int(tramos.size());
    for (Especie &e : siguientes.tramos)
        e.lineaOrigen += lineasAntes;
    tramos.append(std::move(siguientes.tramos));
    hashes.insert(hashes.end(), siguientes.hashes.begin(), siguientes.hashes.end());
    lecturas.insert(lecturas.end(), siguientes.lecturas.begin(), siguientes.lecturas.end());
    for (LineaApartada &l : siguientes.apartadas) {
        l.lineaOrigen += lineasAntes;
        l.posicion += tramosAntes;
    }
    apartadas.append(std::move(siguientes.apartadas));
    repetidos += siguientes.repetidos;
}

// --- LectorTramos -----------------------------------------------------------

LectorTramos::LectorTramos(qsizetype especies)
{
    m_leidos.tramos.reserve(especies);
    pedirPaginasGrandes(m_leidos.tramos.data(), especies * qsizetype(sizeof(Especie)));
    m_leidos.hashes.reserve(size_t(especies));
    m_leidos.lecturas.reserve(size_t(especies));
}

void LectorTramos::anadirLinea(QByteArrayView linea, qint64 numero)
{
    Combinacion combinacion;
    if (linea.size() < kLongitudMinimaRegistro || !Combinacion::deTexto(linea, combinacion)) {
        m_leidos.apartadas.append({linea.toByteArray(), *LineaApartada::motivoDe(linea), numero,
                                   int(m_leidos.tramos.size())});
        return;
    }
    // The bytes stay where the reader found them, in the file's bytes in
    // memory, until the reading ends.
    const QByteArrayView bytes = nombreDeRegistro(linea);
    // Compared here, not by Qt's out-of-line comparison: once per record.
    const bool otroNombre = bytes.size() != m_bytesAnterior.size()
        || (!bytes.isEmpty()
            && std::memcmp(bytes.data(), m_bytesAnterior.data(), size_t(bytes.size())) != 0);
    if (m_leidos.tramos.isEmpty() || otroNombre) {
        volcarTramo();
        nuevoTramo(linea, bytes, numero);
    }
    anadirAlTramo(combinacion);
}

TramosDeClave LectorTramos::terminar()
{
    volcarTramo();
    return std::move(m_leidos);
}

void LectorTramos::nuevoTramo(QByteArrayView registro, QByteArrayView bytes, qint64 numero)
{
    m_bytesAnterior = bytes;
    const motor::LecturaDeNombre lectura = motor::lecturaDeNombre(comoVista(bytes));
    Especie e;
    e.nombre = decodificarNombre(bytes, lectura);
    e.separador = registro[kNumCaracteristicas];
    e.lineaOrigen = numero;
    m_leidos.hashes.push_back(IndicePorNombre::hashDe(e.nombre));
    m_leidos.lecturas.push_back(lectura);
    m_leidos.tramos.append(std::move(e));
}

// A run's records gather in m_tramo, and its list is made once, of its size,
// when it ends.
void LectorTramos::anadirAlTramo(const Combinacion &c)
{
    if (!anadirSinRepetir(m_tramo, [this]() -> QBitArray & { return m_conjuntoTramo; }, c))
        ++m_leidos.repetidos;
}

void LectorTramos::volcarTramo()
{
    if (m_tramo.empty())
        return;
    m_leidos.tramos.last().combinaciones = QList<Combinacion>(m_tramo.cbegin(), m_tramo.cend());
    m_tramo.clear();
    m_conjuntoTramo.clear();
}

// --- the key ----------------------------------------------------------------

// Joins runs into the key's species; the one class that fills a Clave's
// lists directly.
class ConstructorClave
{
public:
    static Clave construir(TramosDeClave tramos, DatosFichero datos)
    {
        ConstructorClave c(std::move(tramos));
        c.juntar(c.especiesDeLosTramos());
        datos.registrosRepetidos = c.m_leidos.repetidos;
        datos.especiesSeparadas = c.m_separadas;
        for (const motor::LecturaDeNombre lectura : c.m_leidos.lecturas) {
            datos.nombresUtf8 += lectura == motor::LecturaDeNombre::Utf8;
            datos.nombresWindows1252 += lectura == motor::LecturaDeNombre::Windows1252;
        }
        Clave clave;
        clave.m_especies = std::move(c.m_leidos.tramos);
        clave.m_apartadas = std::move(c.m_leidos.apartadas);
        clave.m_datos = datos;
        return clave;
    }

private:
    explicit ConstructorClave(TramosDeClave tramos) : m_leidos(std::move(tramos)) {}

    // For each run, the first run of its name: itself for nearly all.
    std::vector<int> especiesDeLosTramos() const
    {
        const QList<Especie> &tramos = m_leidos.tramos;
        std::vector<int> especie(size_t(tramos.size()));
        IndicePorNombre indice(tramos.size());
        constexpr size_t kAdelanto = 16;
        for (size_t t = 0; t < especie.size(); ++t) {
            if (t + kAdelanto < especie.size())
                indice.anticipar(m_leidos.hashes[t + kAdelanto]);
            const int primero = indice.buscar(tramos[qsizetype(t)].nombre, m_leidos.hashes[t], tramos);
            especie[t] = primero >= 0 ? primero : int(t);
            if (primero < 0)
                indice.anadir(m_leidos.hashes[t], int(t));
        }
        return especie;
    }

    // Joins each run of a name met before to the first run of that name, in
    // file order, and counts kept-aside lines' places in species.
    void juntar(const std::vector<int> &especie)
    {
        QList<Especie> &tramos = m_leidos.tramos;
        std::vector<int> especiesAntes(especie.size() + 1, 0);
        for (size_t t = 0; t < especie.size(); ++t)
            especiesAntes[t + 1] = especiesAntes[t] + (especie[t] == int(t));
        if (especiesAntes.back() == int(tramos.size()))
            return;

        std::vector<bool> separada(especie.size(), false);
        for (size_t t = 0; t < especie.size(); ++t) {
            const int e = especie[t];
            if (e == int(t))
                continue;
            // Apart from its species, unless the run before is of the same
            // name (its bytes spelled otherwise, or the reading split there).
            if (especie[t - 1] != e && !separada[size_t(e)]) {
                separada[size_t(e)] = true;
                ++m_separadas;
            }
            for (const Combinacion &c : std::as_const(tramos[qsizetype(t)].combinaciones))
                anadirAEspecie(tramos[e].combinaciones, e, c);
        }
        for (LineaApartada &l : m_leidos.apartadas)
            l.posicion = especiesAntes[size_t(l.posicion)];

        // The first runs move to the front, in order, where they are.
        qsizetype puestas = 0;
        for (size_t t = 0; t < especie.size(); ++t) {
            if (especie[t] != int(t))
                continue;
            if (puestas != qsizetype(t)) {
                tramos[puestas] = std::move(tramos[qsizetype(t)]);
                m_leidos.lecturas[size_t(puestas)] = m_leidos.lecturas[t];
            }
            ++puestas;
        }
        tramos.resize(puestas);
        m_leidos.lecturas.resize(size_t(puestas));
    }

    void anadirAEspecie(QList<Combinacion> &lista, int especie, const Combinacion &c)
    {
        const auto conjunto = [this, especie]() -> QBitArray & { return m_conjuntos[especie]; };
        if (!anadirSinRepetir(lista, conjunto, c))
            ++m_leidos.repetidos;
    }

    TramosDeClave m_leidos;
    std::unordered_map<int, QBitArray> m_conjuntos; // by species
    int m_separadas = 0;
};

Clave claveDeTramos(TramosDeClave tramos, DatosFichero datos)
{
    return ConstructorClave::construir(std::move(tramos), datos);
}
