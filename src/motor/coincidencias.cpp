#include "coincidencias.h"

#include "decodificacion.h"

namespace motor {

namespace {

// A name so long (a broken file's one huge line) that keeping a second copy
// of it, to skip a repeat before decoding, would cost more than decoding it
// again.
constexpr std::size_t kNombreGuardadoMaximo = 64 * 1024;

} // namespace

bool coincide(std::string_view patron, std::string_view registro)
{
    // Byte by byte: this runs for every line of the file. A position past the
    // end of either text reads as -1, the empty text, which equals only
    // another empty text.
    const auto caracter = [](std::string_view t, std::size_t i) {
        return i < t.size() ? int(static_cast<unsigned char>(t[i])) : -1;
    };
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        const int p = caracter(patron, i);
        if (p != kCodigoSinRespuesta && p != caracter(registro, i))
            return false;
    }
    return true;
}

FiltroDePatron::FiltroDePatron(std::string_view patron)
{
    // Set up byte by byte and copied whole, so that the bytes lie as a
    // record's do in memory, whatever the processor's byte order.
    char respondidas[sizeof m_respondidas] = {};
    char respuestas[sizeof m_respuestas] = {};
    for (std::size_t i = 0; i < std::size_t(kNumCaracteristicas); ++i) {
        if (i >= patron.size()) {
            m_puedeCoincidir = false; // past its end it agrees with no byte
        } else if (patron[i] != kCodigoSinRespuesta) {
            respondidas[i] = char(0xFF);
            respuestas[i] = patron[i];
        }
    }
    std::memcpy(&m_respondidas, respondidas, sizeof m_respondidas);
    std::memcpy(&m_respuestas, respuestas, sizeof m_respuestas);
}

void determinar(std::string_view patron, LectorLineas &lector, Listado &listado)
{
    // The bytes of the name matched last, so that a repeat is skipped before
    // any decoding. Its text is always the text listed last.
    std::string ultimoNombre;
    bool ultimoGuardado = false;
    bool ultimoEnUtf8 = false;
    bool hayListado = false;
    while (!lector.alFinal()) {
        const std::string_view registro = lector.siguienteLinea();
        if (registro.size() < kLongitudMinimaRegistro || !coincide(patron, registro))
            continue;
        const std::string_view nombre = nombreDeRegistro(registro);
        if (ultimoGuardado && nombre == ultimoNombre)
            continue;
        // A UTF-8 name, the usual ASCII one among them, is its own text.
        // Other bytes can still spell the same text (a name written once in
        // Windows-1252 and once in UTF-8): the names compared are the texts.
        const bool enUtf8 = esUtf8Valido(nombre);
        std::string decodificado;
        std::string_view texto = nombre;
        if (!enUtf8) {
            decodificado = decodificarWindows1252(nombre);
            texto = decodificado;
        }
        // Two different UTF-8 names are two different texts: only a name that
        // was decoded, or one too long to have been kept, needs the list's word.
        const bool distinto = ultimoGuardado && enUtf8 && ultimoEnUtf8;
        ultimoGuardado = nombre.size() <= kNombreGuardadoMaximo;
        ultimoNombre.assign(nombre.data(), ultimoGuardado ? nombre.size() : 0);
        ultimoEnUtf8 = enUtf8;
        if (hayListado && !distinto && listado.igualAlUltimo(texto))
            continue;
        listado.listar(nombre, texto);
        hayListado = true;
    }
}

namespace {

// The names as strings, in one of their two forms.
class ListaDeNombres : public Listado
{
public:
    explicit ListaDeNombres(FormaDeNombres forma) : m_forma(forma) {}

    bool igualAlUltimo(std::string_view texto) const override
    {
        return m_forma == FormaDeNombres::Texto ? texto == nombres.back() : texto == m_ultimoTexto;
    }
    void listar(std::string_view bytes, std::string_view texto) override
    {
        if (m_forma == FormaDeNombres::Texto) {
            nombres.emplace_back(texto);
        } else {
            nombres.emplace_back(bytes);
            m_ultimoTexto.assign(texto);
        }
    }

    std::vector<std::string> nombres;

private:
    FormaDeNombres m_forma;
    std::string m_ultimoTexto; // kept only for names listed as bytes
};

} // namespace

std::vector<std::string> determinar(std::string_view patron, LectorLineas &lector,
                                    FormaDeNombres forma)
{
    ListaDeNombres lista(forma);
    determinar(patron, lector, lista);
    return std::move(lista.nombres);
}

ResultadoDeterminacion determinarEnFichero(std::string_view patron, const std::string &ruta,
                                           FormaDeNombres forma)
{
    ResultadoDeterminacion resultado;
    LectorLineas lector;
    resultado.abierto = lector.abrirFichero(ruta);
    if (resultado.abierto)
        resultado.nombres = determinar(patron, lector, forma);
    return resultado;
}

std::vector<std::string> determinarEnMemoria(std::string_view patron, std::string_view contenido,
                                             FormaDeNombres forma)
{
    LectorLineas lector;
    lector.abrirMemoria(contenido);
    return determinar(patron, lector, forma);
}

} // namespace motor
