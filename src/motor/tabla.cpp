/*
 * Holds the one table of characteristics and answers and derives the rest from it: how many codes
 * each position allows, whether a line of the code file is a usable record, and the conversion
 * between answer indices and a Patron text. Answer index 0 is "¿?" with code "*", and index n
 * above 0 has the digit n-1, so index and code differ by one throughout. The table and the code
 * space are each built once, on first use, as function-local statics.
 */
#include "tabla.h"

namespace motor {

std::optional<std::string_view> Caracteristica::respuestaDeCodigo(char byte) const
{
    // A byte below '0', "*" among them, makes codigo negative, and a digit past the list fails the
    // size test. For "Pie reticulado" (four entries), '0' gives "Enteramente" at index 1, and '3'
    // gives nothing because 3 + 1 is not below 4.
    const int codigo = byte - '0';
    if (codigo < 0 || std::size_t(codigo) + 1 >= respuestas.size())
        return std::nullopt;
    return respuestas[std::size_t(codigo) + 1];
}

const std::array<Caracteristica, kNumCaracteristicas> &caracteristicas()
{
    static const std::array<Caracteristica, kNumCaracteristicas> tabla{{
        {1, "Color de la cutícula en los ejemplares adultos",
         {kSinRespuesta,
          "Blanco, blanco con tonos rosados, gris o crema",
          "Marrón, pardo u ocre",
          "Rosado o rojo",
          "Gris amarillento o gris verdoso, con tonos rojo violáceos",
          "Rosado anaranjado o rojo cobrizo",
          "Amarillo",
          "Grís oliváceo o beige verdoso"},
         "Cutícula"},
        {2, "Color del pie",
         {kSinRespuesta,
          "Pardo, ocre, blanco o marrón con tonos blancos",
          "Rojo, rosa o rojo sobre amarillo",
          "Rojo y amarillo en la base",
          "Amarillo",
          "Amarillo y rojo o rosa en la base",
          "Amarillo y marrón",
          "Amarillo, blanco o rosa en el medio y rojo en la base"},
         "Pie"},
        {3, "Pie reticulado",
         {kSinRespuesta,
          "Enteramente",
          "Sólo en alguna parte",
          "Sin retículo"},
         "Pie reticulado"},
        {4, "Color de los poros en los ejemplares adultos ",
         {kSinRespuesta,
          "Amarillo o amarillo verdoso",
          "Amarillo manchado de rojo, rojo anaranjado o rojo"},
         "Poros"},
        {5, "Al corte, ¿la carne cambia de color?",
         {kSinRespuesta,
          "Sí, intensamente",
          "Sí, ligeramente",
          "Nada"},
         "Cambio de color al corte"},
        {6, "Color de la carne",
         {kSinRespuesta,
          "Blanco",
          "Amarillento o amarillo"},
         "Carne"},
    }};
    return tabla;
}

const EspacioCodigos &espacioDeCodigos()
{
    static const EspacioCodigos espacio = [] {
        Codigos numCodigos{};
        for (std::size_t i = 0; i < numCodigos.size(); ++i)
            numCodigos[i] = int(caracteristicas()[i].respuestas.size()) - 1;
        return EspacioCodigos(numCodigos);
    }();
    return espacio;
}

ClaseDeLinea clasificarLinea(std::string_view linea)
{
    if (linea.empty())
        return ClaseDeLinea::Vacia;
    if (linea.size() < kLongitudMinimaRegistro)
        return ClaseDeLinea::Corta;
    // A code out of range is the worse fault: it is named when there is one.
    bool asterisco = false;
    // Reads the first six bytes without a bounds check, so kLongitudMinimaRegistro must be at
    // least kNumCaracteristicas.
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (espacioDeCodigos().codigo(i, linea[std::size_t(i)]) >= 0)
            continue;
        // A "*" reaching here failed as a code. It is only noted and the scan goes on, since a
        // later position may still be out of range.
        if (linea[std::size_t(i)] != kCodigoSinRespuesta)
            return ClaseDeLinea::CodigoFueraDeRango;
        asterisco = true;
    }
    return asterisco ? ClaseDeLinea::AsteriscoGuardado : ClaseDeLinea::Registro;
}

std::string patronDeIndices(const std::array<std::size_t, kNumCaracteristicas> &indices)
{
    std::string patron;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Example: indices {1, 0, 3, 2, 0, 1} give "0*21*0". A 9 at the third place, past its four
        // entries, would give the five characters "0*1*0".
        if (indices[i] < caracteristicas()[i].respuestas.size())
            patron += Caracteristica::codigoDeIndice(indices[i]);
    }
    return patron;
}

std::optional<std::array<std::size_t, kNumCaracteristicas>> indicesDePatron(std::string_view patron)
{
    std::array<std::size_t, kNumCaracteristicas> indices{};
    if (patron.size() != indices.size())
        return std::nullopt;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The array starts zeroed, so a "*" leaves index 0, "¿?".
        if (patron[i] == kCodigoSinRespuesta)
            continue;
        const int codigo = espacioDeCodigos().codigo(int(i), patron[i]);
        if (codigo < 0)
            return std::nullopt;
        // Plus one because index 0 of each list is "¿?", which has no digit.
        indices[i] = std::size_t(codigo) + 1;
    }
    return indices;
}

std::string resumenDeCuenta(std::size_t cuenta)
{
    return "Hay " + std::to_string(cuenta) + (cuenta == 1 ? " sóla especie" : " especies")
        + " con esas características : ";
}

} // namespace motor
