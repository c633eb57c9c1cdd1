#pragma once

#include "coincidencias.h"
#include "combinaciones.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// The six characteristics of a specimen, their answers and the code each
// answer stands for, in UTF-8. This table is the only place where answers and
// codes are written down: the desktop window, the checker and the web page
// all read it from here.

// The answer every list begins with: the characteristic is left unanswered.
inline constexpr std::string_view kSinRespuesta = "¿?";

struct Caracteristica {
    int posicion;                          // 1 to 6, its place in the Patron
    std::string_view titulo;               // the caption text
    std::vector<std::string_view> respuestas; // in display order, kSinRespuesta first
    std::string_view nombreCorto;          // the characteristic in a line of answers

    // The code of the answer at index i of respuestas: "*" for the first,
    // then "0", "1", "2"… in list order.
    static char codigoDeIndice(std::size_t indice)
    {
        return indice == 0 ? kCodigoSinRespuesta : char('0' + (indice - 1));
    }

    // The answer a record's byte stands for; none when the byte is no code
    // of this characteristic (an "*" stored in a record among them).
    std::optional<std::string_view> respuestaDeCodigo(char byte) const;
};

// The six characteristics in Patron order (position 1 first).
const std::array<Caracteristica, kNumCaracteristicas> &caracteristicas();

// How many answers, "¿?" aside, each characteristic has: the space of the
// combinations a record can hold.
const EspacioCodigos &espacioDeCodigos();

// What a line of a code file is to the program. Only a Registro has six codes
// the answers can match; the determination still reads every line of at
// least seven bytes, so an AsteriscoGuardado or a CodigoFueraDeRango line is
// listed whenever its other codes agree, but never as its author meant.
enum class ClaseDeLinea {
    Vacia,               // an empty line
    Corta,               // shorter than seven bytes: no record, skipped
    Registro,            // six codes of their characteristics, a separator, a name
    CodigoFueraDeRango,  // some position holds no code of its characteristic
    AsteriscoGuardado,   // the only fault is a stored "*", which only "¿?" agrees with
};

ClaseDeLinea clasificarLinea(std::string_view linea);

// The Patron of the answers chosen by their index in each list (0 for "¿?").
// An index past its list adds no character, as a shown text that is none of
// the answers does.
std::string patronDeIndices(const std::array<std::size_t, kNumCaracteristicas> &indices);

// The answers a Patron written down stands for, by their index in each list:
// the way back of patronDeIndices, for a Patron kept as text (in the web
// page's address). None unless the text is six bytes, each "*" or a code of
// its characteristic: a text mangled on its way gives no answer that its
// sender did not give.
std::optional<std::array<std::size_t, kNumCaracteristicas>> indicesDePatron(std::string_view patron);

// The entry listed when no species agrees with the answers.
inline constexpr std::string_view kEntradaSinResultados =
    "!No existe ningún Tarnelo con esas características! ";

// The summary of a list of cuenta species: "Hay 3 especies con esas
// características : ", and its singular.
std::string resumenDeCuenta(std::size_t cuenta);

} // namespace motor
