#include "lecturaclave.h"

#include "determinacion.h"
#include "lectorcodigos.h"
#include "especies.h"
#include "tabla.h"
#include "textosnumerados.h"

#include <QBitArray>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// Gathers the lines of a file into species and kept-aside lines. Records of a
// species join it wherever they stand; a record repeated within its species
// counts once.
class ConstructorClave
{
public:
    // tamano, the file's size, only guesses how many species to make room
    // for: a key's lines are some forty bytes, a few to a species.
    explicit ConstructorClave(qint64 tamano)
    {
        const qsizetype especies = qsizetype(std::min<qint64>(tamano / 160, 1 << 22));
        m_clave.m_especies.reserve(especies);
    }

    void anadirLinea(QByteArrayView linea, qint64 numero)
    {
        const std::optional<Combinacion> combinacion = linea.size() >= kLongitudMinimaRegistro
            ? Combinacion::deTexto(linea)
            : std::nullopt;
        if (!combinacion) {
            m_clave.m_apartadas.append({linea.toByteArray(), *LineaApartada::motivoDe(linea),
                                        numero, int(m_clave.m_especies.size())});
            return;
        }
        const qsizetype especiesAntes = m_clave.m_especies.size();
        const int indice = especieDe(linea, numero);
        anadirCombinacion(indice, *combinacion);
        if (m_anterior != indice && indice < especiesAntes && !m_separadas[size_t(indice)]) {
            m_separadas[size_t(indice)] = true;
            ++m_clave.m_datos.especiesSeparadas;
        }
        m_anterior = indice;
    }

    Clave terminar(DatosFichero datos)
    {
        volcarTramo();
        datos.registrosRepetidos = m_repetidos;
        datos.especiesSeparadas = m_clave.m_datos.especiesSeparadas;
        datos.nombresUtf8 = m_nombresUtf8;
        datos.nombresWindows1252 = m_nombresWindows1252;
        m_clave.m_datos = datos;
        return std::move(m_clave);
    }

private:
    int especieDe(QByteArrayView registro, qint64 numero)
    {
        const QByteArrayView bytes = nombreDeRegistro(registro);
        if (m_anterior >= 0 && bytes.size() == m_bytesAnterior.size()
            && std::memcmp(bytes.data(), m_bytesAnterior.constData(), size_t(bytes.size())) == 0)
            return m_anterior;
        m_bytesAnterior = bytes.toByteArray();
        // Species are told apart by the name the program shows: other bytes
        // may spell a name already seen (one written in UTF-8, one in
        // Windows-1252), and the program lists them as one name.
        const std::string texto = motor::especieDeNombre(comoVista(bytes));
        bool nueva = false;
        const int indice = m_porNombre.numerar(texto, nueva);
        if (nueva)
            nuevaEspecie(registro, desdeUtf8(texto), numero);
        return indice;
    }

    // Numbered as m_porNombre numbers it: the next one.
    void nuevaEspecie(QByteArrayView registro, const QString &nombre, qint64 numero)
    {
        Especie e;
        e.nombre = nombre;
        e.bytesLeidos = m_bytesAnterior;
        e.separador = registro[kNumCaracteristicas];
        e.lineaOrigen = numero;
        if (seLeeComoWindows1252(e.bytesLeidos))
            ++m_nombresWindows1252;
        else if (nombre != QLatin1StringView(e.bytesLeidos))
            ++m_nombresUtf8;
        m_clave.m_especies.append(std::move(e));
        m_separadas.push_back(false);
        volcarTramo();
        m_especieDelTramo = int(m_clave.m_especies.size()) - 1;
    }

    // A new species' records mostly follow one another: they gather in
    // m_tramo, and its list is made once, of its size, when they end.
    // Records of a species met again later go straight to its list.
    void anadirCombinacion(int indice, const Combinacion &c)
    {
        if (indice == m_especieDelTramo) {
            anadirA(m_tramo, indice, c);
            return;
        }
        volcarTramo();
        anadirA(m_clave.m_especies[indice].combinaciones, indice, c);
    }

    void volcarTramo()
    {
        if (m_especieDelTramo < 0)
            return;
        m_clave.m_especies[m_especieDelTramo].combinaciones =
            QList<Combinacion>(m_tramo.cbegin(), m_tramo.cend());
        m_tramo.clear();
        m_especieDelTramo = -1;
    }

    template <typename Lista>
    void anadirA(Lista &lista, int indice, const Combinacion &c)
    {
        // A few combinations are looked through; beyond that a bit set keeps
        // a species of thousands of records linear. Only such species have
        // one: most have a handful of records.
        constexpr qsizetype kPocas = 8;
        QBitArray *conjunto = nullptr;
        if (qsizetype(lista.size()) >= kPocas) {
            conjunto = &m_conjuntos[indice];
            if (conjunto->isEmpty()) {
                conjunto->resize(numeroMaximo());
                for (const Combinacion &vista : std::as_const(lista))
                    conjunto->setBit(numero(vista));
            }
        }
        const bool repetida = conjunto ? conjunto->testBit(numero(c))
                                       : std::find(lista.cbegin(), lista.cend(), c) != lista.cend();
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

    Clave m_clave;
    motor::TextosNumerados m_porNombre;
    std::unordered_map<int, QBitArray> m_conjuntos; // by species
    std::vector<bool> m_separadas;
    std::vector<Combinacion> m_tramo;
    int m_especieDelTramo = -1;
    QByteArray m_bytesAnterior;
    int m_anterior = -1;
    qint64 m_repetidos = 0;
    int m_nombresUtf8 = 0;
    int m_nombresWindows1252 = 0;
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
