#pragma once

#include "lectorlineas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace motor {

// The six characteristics of a specimen, in Patron order.
inline constexpr int kNumCaracteristicas = 6;

// f(i) for every index i, 0 to 5, written out with i a constant of its own
// type: for the loops that run for every record or specimen of a large key.
template <typename Funcion>
inline void paraCadaCaracteristica(Funcion &&f)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<std::size_t(kNumCaracteristicas)>{});
}

// The code that, in a Patron, agrees with any code: the question is unanswered.
inline constexpr char kCodigoSinRespuesta = '*';

// Whether a record agrees with the Patron at all six positions: a position
// agrees when the Patron holds "*" there, or the same byte as the record (the
// empty text where either is too short).
bool coincide(std::string_view patron, std::string_view registro);

// coincide for one Patron over many records' six code bytes, the six
// compared at once: a key in memory asks it of every record.
class FiltroDePatron
{
public:
    explicit FiltroDePatron(std::string_view patron);

    // coincide(patron, codigos), for the six code bytes of a record.
    bool coincide(const char *codigos) const
    {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, codigos, kNumCaracteristicas);
        return (bytes & m_respondidas) == m_respuestas && m_puedeCoincidir;
    }

private:
    std::uint64_t m_respondidas = 0; // all ones at the bytes the Patron answers
    std::uint64_t m_respuestas = 0;  // and those answers
    bool m_puedeCoincidir = true;    // false for a Patron shorter than six
};

// The species name of a record: its bytes from position 8 on, untrimmed.
// Lines shorter than 7 bytes are not records and have no name.
inline constexpr std::size_t kLongitudMinimaRegistro = 7;
inline std::string_view nombreDeRegistro(std::string_view registro)
{
    if (registro.size() <= kLongitudMinimaRegistro)
        return {};
    return registro.substr(kLongitudMinimaRegistro);
}

// What the names of a determination are given as.
enum class FormaDeNombres {
    Texto, // decoded (decodificarNombre), UTF-8
    Bytes, // as the file holds them
};

// Every species that agrees with the Patron, in file order: each record of at
// least seven bytes that agrees lists its name, unless that name, as a text,
// equals the name listed last. Reads from the reader's current line to its end.
std::vector<std::string> determinar(std::string_view patron, LectorLineas &lector,
                                    FormaDeNombres forma = FormaDeNombres::Texto);

// Where a determination puts the names it lists, in the caller's own form, so
// that no second list of them is ever held.
class Listado
{
public:
    virtual ~Listado() = default;
    // Whether the name listed last reads as this text (UTF-8). Asked only once
    // a name has been listed, and only where the bytes cannot tell: when one
    // of the two names was decoded from Windows-1252, or was too long to keep.
    virtual bool igualAlUltimo(std::string_view texto) const = 0;
    // Lists a name, as the file holds it and decoded (UTF-8); both views are
    // valid only during the call.
    virtual void listar(std::string_view bytes, std::string_view texto) = 0;
};

// The same determination, each listed name handed to listado as it is found.
void determinar(std::string_view patron, LectorLineas &lector, Listado &listado);

struct ResultadoDeterminacion {
    bool abierto = false;             // false: the file could not be opened
    std::vector<std::string> nombres; // see determinar; empty when none agrees
};

// determinar over the file at ruta, read afresh.
ResultadoDeterminacion determinarEnFichero(std::string_view patron, const std::string &ruta,
                                           FormaDeNombres forma = FormaDeNombres::Texto);

// determinar over the bytes of a code file held in memory.
std::vector<std::string> determinarEnMemoria(std::string_view patron, std::string_view contenido,
                                             FormaDeNombres forma = FormaDeNombres::Texto);

} // namespace motor
