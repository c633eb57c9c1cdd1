/*
 * Builds and parses answer-picture names as "<question>-<code>.jpg", alone or under respuestas/,
 * checking every pair against the characteristics table through esRespuesta, so a name that is
 * built parses back to the same pair.
 */
#include "fotosrespuestas.h"

#include "especies.h"
#include "tabla.h"

namespace motor {

namespace {

// A number in decimal digits, without leading zeros; none for anything else.
std::optional<int> numero(std::string_view texto)
{
    // At most three digits keeps n far from overflow, and refusing a leading zero gives each
    // answer one spelling: "3" counts, "03" does not.
    if (texto.empty() || texto.size() > 3 || (texto.size() > 1 && texto.front() == '0'))
        return std::nullopt;
    int n = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

bool esRespuesta(int pregunta, int codigo)
{
    // The check comes before the size_t casts, so a negative code never wraps around. With four
    // table answers ("¿?" and three more), codes 0 to 2 pass, since 2 + 1 < 4.
    if (pregunta < 1 || pregunta > kNumCaracteristicas || codigo < 0)
        return false;
    // The table's answers count "¿?" first, which has no code.
    return std::size_t(codigo) + 1 < caracteristicas()[std::size_t(pregunta - 1)].respuestas.size();
}

std::string ficheroFotoRespuesta(int pregunta, int codigo)
{
    if (!esRespuesta(pregunta, codigo))
        return {};
    return std::to_string(pregunta) + '-' + std::to_string(codigo) + std::string(kExtensionFoto);
}

std::string rutaRelativaFotoRespuesta(int pregunta, int codigo)
{
    const std::string fichero = ficheroFotoRespuesta(pregunta, codigo);
    // An unknown answer stays empty, not a bare folder path.
    return fichero.empty() ? fichero : std::string(kCarpetaRespuestas) + fichero;
}

std::optional<RespuestaDeFoto> respuestaDeFichero(std::string_view fichero)
{
    if (!fichero.ends_with(kExtensionFoto))
        return std::nullopt;
    fichero.remove_suffix(kExtensionFoto.size());
    // The first '-' splits the name, so "3-1-2" leaves "1-2" as the code, which numero refuses.
    const std::size_t guion = fichero.find('-');
    if (guion == std::string_view::npos)
        return std::nullopt;
    const auto pregunta = numero(fichero.substr(0, guion));
    const auto codigo = numero(fichero.substr(guion + 1));
    if (!pregunta || !codigo || !esRespuesta(*pregunta, *codigo))
        return std::nullopt;
    return RespuestaDeFoto{*pregunta, *codigo};
}

} // namespace motor
