#include "lecturaclave.h"

#include "determinacion.h"
#include "lectorcodigos.h"
#include "indicepornombre.h"
#include "tabla.h"

#include <QBitArray>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// Gathers the lines of a file into species and kept-aside lines. Records of a
// species join it wherever they stand; a record repeated within its species
// counts once.
//
// The lines are read in one pass into runs: records one after another with
// the same name's bytes. Nearly every run is a species of its own; only once
// every run is known are the names looked up, all together, and the runs of a
// name seen before joined to its species, as if each record had gone to it as
// it came.
class ConstructorClave
{
public:
    // tamano, the file's size, only guesses how many species to make room
    // for: a key's lines are some forty bytes, a few to a species.
    explicit ConstructorClave(qint64 tamano)
    {
        const qsizetype previstos = qsizetype(std::min<qint64>(tamano / 160, 1 << 22));
        m_clave.m_especies.reserve(previstos);
        m_hashes.reserve(size_t(previstos));
        m_lecturas.reserve(size_t(previstos));
    }

    void anadirLinea(QByteArrayView linea, qint64 numero)
    {
        Combinacion combinacion;
        if (linea.size() < kLongitudMinimaRegistro || !Combinacion::deTexto(linea, combinacion)) {
            // Its place counts runs until the runs are joined into species.
            m_clave.m_apartadas.append({linea.toByteArray(), *LineaApartada::motivoDe(linea),
                                        numero, int(m_clave.m_especies.size())});
            return;
        }
        // The bytes stay where the reader found them, in the file's bytes in
        // memory, until the reading ends.
        const QByteArrayView bytes = nombreDeRegistro(linea);
        if (m_clave.m_especies.isEmpty() || bytes != m_bytesAnterior) {
            volcarTramo();
            nuevoTramo(linea, bytes, numero);
        }
        anadirAlTramo(combinacion);
    }

    Clave terminar(DatosFichero datos)
    {
        volcarTramo();
        juntarTramos(especiesDeLosTramos());
        datos.registrosRepetidos = m_repetidos;
        datos.especiesSeparadas = m_separadas;
        for (const motor::LecturaDeNombre lectura : m_lecturas) {
            datos.nombresUtf8 += lectura == motor::LecturaDeNombre::Utf8;
            datos.nombresWindows1252 += lectura == motor::LecturaDeNombre::Windows1252;
        }
        m_clave.m_datos = datos;
        return std::move(m_clave);
    }

private:
    void nuevoTramo(QByteArrayView registro, QByteArrayView bytes, qint64 numero)
    {
        m_bytesAnterior = bytes;
        const motor::LecturaDeNombre lectura = motor::lecturaDeNombre(comoVista(bytes));
        Especie e;
        e.nombre = decodificarNombre(bytes, lectura);
        e.separador = registro[kNumCaracteristicas];
        e.lineaOrigen = numero;
        m_hashes.push_back(IndicePorNombre::hashDe(e.nombre));
        m_lecturas.push_back(lectura);
        m_clave.m_especies.append(std::move(e));
    }

    // A run's records gather in m_tramo, and its list is made once, of its
    // size, when it ends.
    void anadirAlTramo(const Combinacion &c)
    {
        // A few combinations are looked through; beyond that a bit set keeps
        // a run of thousands of records linear.
        if (m_tramo.size() < kPocas) {
            if (std::find(m_tramo.cbegin(), m_tramo.cend(), c) != m_tramo.cend()) {
                ++m_repetidos;
                return;
            }
            m_tramo.push_back(c);
            return;
        }
        if (m_conjuntoTramo.isEmpty()) {
            m_conjuntoTramo.resize(numeroMaximo());
            for (const Combinacion &vista : m_tramo)
                m_conjuntoTramo.setBit(numero(vista));
        }
        if (m_conjuntoTramo.testBit(numero(c))) {
            ++m_repetidos;
            return;
        }
        m_conjuntoTramo.setBit(numero(c));
        m_tramo.push_back(c);
    }

    void volcarTramo()
    {
        if (m_clave.m_especies.isEmpty() || !m_clave.m_especies.last().combinaciones.isEmpty())
            return;
        m_clave.m_especies.last().combinaciones = QList<Combinacion>(m_tramo.cbegin(), m_tramo.cend());
        m_tramo.clear();
        m_conjuntoTramo.clear();
    }

    // For each run, the first run of its name: itself for nearly all.
    std::vector<int> especiesDeLosTramos() const
    {
        const QList<Especie> &tramos = m_clave.m_especies;
        std::vector<int> especie(size_t(tramos.size()));
        IndicePorNombre indice(tramos.size());
        constexpr size_t kAdelanto = 16;
        for (size_t t = 0; t < especie.size(); ++t) {
            if (t + kAdelanto < especie.size())
                indice.anticipar(m_hashes[t + kAdelanto]);
            const int primero = indice.buscar(tramos[qsizetype(t)].nombre, m_hashes[t], tramos);
            especie[t] = primero >= 0 ? primero : int(t);
            if (primero < 0)
                indice.anadir(m_hashes[t], int(t));
        }
        return especie;
    }

    // Joins each run of a name seen before to the first run of that name,
    // in file order, and counts kept-aside lines' places in species.
    void juntarTramos(const std::vector<int> &especie)
    {
        QList<Especie> &tramos = m_clave.m_especies;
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
            // Apart from its species unless the run before is of the same
            // name (its bytes spelled differently).
            if (especie[t - 1] != e && !separada[size_t(e)]) {
                separada[size_t(e)] = true;
                ++m_separadas;
            }
            for (const Combinacion &c : std::as_const(tramos[qsizetype(t)].combinaciones))
                anadirAEspecie(tramos[e].combinaciones, e, c);
        }
        for (LineaApartada &l : m_clave.m_apartadas)
            l.posicion = especiesAntes[size_t(l.posicion)];

        QList<Especie> especies;
        especies.reserve(especiesAntes.back());
        std::vector<motor::LecturaDeNombre> lecturas;
        for (size_t t = 0; t < especie.size(); ++t) {
            if (especie[t] != int(t))
                continue;
            especies.append(std::move(tramos[qsizetype(t)]));
            lecturas.push_back(m_lecturas[t]);
        }
        tramos = std::move(especies);
        m_lecturas = std::move(lecturas);
    }

    void anadirAEspecie(QList<Combinacion> &lista, int especie, const Combinacion &c)
    {
        QBitArray *conjunto = nullptr;
        if (lista.size() >= kPocas) {
            conjunto = &m_conjuntos[especie];
            if (conjunto->isEmpty()) {
                conjunto->resize(numeroMaximo());
                for (const Combinacion &vista : std::as_const(lista))
                    conjunto->setBit(numero(vista));
            }
        }
        const bool repetida = conjunto ? conjunto->testBit(numero(c)) : lista.contains(c);
        if (repetida) {
            ++m_repetidos;
            return;
        }
        if (conjunto)
            conjunto->setBit(numero(c));
        lista.push_back(c);
    }

    // The engine's numbering of combinations.
    static int numero(const Combinacion &c)
    {
        motor::Codigos codigos{};
        std::copy(c.codigos.begin(), c.codigos.end(), codigos.begin());
        return motor::espacioDeCodigos().combinacion(codigos);
    }

    static int numeroMaximo() { return motor::espacioDeCodigos().numCombinaciones(); }

    static constexpr qsizetype kPocas = 8;

    Clave m_clave; // its species are the runs until terminar()
    std::vector<size_t> m_hashes;                    // by run
    std::vector<motor::LecturaDeNombre> m_lecturas;  // by run
    std::vector<Combinacion> m_tramo;
    QBitArray m_conjuntoTramo;
    QByteArrayView m_bytesAnterior;
    std::unordered_map<int, QBitArray> m_conjuntos;  // by species, while joining
    qint64 m_repetidos = 0;
    int m_separadas = 0;
};

namespace lecturaclave {

namespace {

constexpr qint64 kLineasEntreAvisos = 1 << 14;

Lectura leer(LectorCodigos &lector, bool conMarcaDeOrden, qint64 tamano, const Progreso &progreso)
{
    Lectura lectura;
    lectura.abierto = true;
    ConstructorClave constructor(tamano);
    DatosFichero datos;
    datos.bomUtf8 = conMarcaDeOrden;
    qint64 leidos = conMarcaDeOrden ? 3 : 0;
    // The end of a line is settled only once the reader has looked past it.
    for (;;) {
        const bool alFinal = lector.alFinal();
        if (lector.numeroLinea() > 0) {
            datos.finesDeLinea |= lector.finDeLinea();
            leidos += lector.finDeLinea() == LectorCodigos::CrLf ? 2 : 1;
        }
        if (alFinal)
            break;
        const QByteArrayView linea = lector.siguienteLinea();
        leidos += linea.size();
        constructor.anadirLinea(linea, lector.numeroLinea());
        if (progreso && lector.numeroLinea() % kLineasEntreAvisos == 0
            && !progreso(std::min(leidos, tamano), tamano)) {
            lectura.cancelado = true;
            return lectura;
        }
    }
    datos.lineas = lector.numeroLinea();
    datos.finesMezclados = lector.finesDeLineaMezclados();
    datos.ultimaSinFinDeLinea = datos.lineas > 0 && lector.finDeLinea() == LectorCodigos::Fin{};
    lector.cerrar();
    lectura.clave = constructor.terminar(datos);
    return lectura;
}

} // namespace

Lectura leerBytes(QByteArrayView bytes, const Progreso &progreso)
{
    LectorCodigos lector;
    lector.abrirEnMemoria(bytes);
    return leer(lector, bytes.startsWith("\xEF\xBB\xBF"), bytes.size(), progreso);
}

} // namespace lecturaclave

Clave Clave::deBytes(QByteArrayView bytes)
{
    return lecturaclave::leerBytes(bytes).clave;
}
