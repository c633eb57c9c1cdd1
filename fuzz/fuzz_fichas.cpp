// libFuzzer target: arbitrary bytes as a species sheet, through the engine's
// reader and writer.
//
// Every run checks what any sheet must give: UTF-8 texts only; look-alikes
// trimmed, not empty, each once, each with a line among the labelled lines;
// paragraphs that are neither empty nor hold a blank line; findings in line
// order, the encoding reported exactly when the bytes read are no UTF-8, the
// size exactly when they pass the limit; and what the writer makes of the
// sheet reads back as the same sheet, when it fits.

#include "decodificacion.h"
#include "fichas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fallo(const char *que)
{
    std::fprintf(stderr, "%s\n", que);
    std::abort();
}

void exigir(bool condicion, const char *que)
{
    if (!condicion)
        fallo(que);
}

bool hay(const motor::FichaLeida &leida, motor::TipoHallazgoFicha tipo)
{
    for (const motor::HallazgoFicha &h : leida.hallazgos) {
        if (h.tipo == tipo)
            return true;
    }
    return false;
}

bool esEspacioAscii(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam)
{
    const std::string_view bytes(reinterpret_cast<const char *>(datos), tam);
    const motor::FichaLeida leida = motor::leerFicha(bytes);
    const motor::Ficha &ficha = leida.ficha;

    exigir(leida.lineasParecidas.size() == ficha.parecidas.size(), "a line per look-alike");
    int lineaAnterior = 0;
    for (std::size_t i = 0; i < ficha.parecidas.size(); ++i) {
        const std::string &nombre = ficha.parecidas[i];
        exigir(!nombre.empty() && motor::esUtf8Valido(nombre), "a look-alike in UTF-8");
        exigir(!esEspacioAscii(nombre.front()) && !esEspacioAscii(nombre.back()), "look-alike trimmed");
        exigir(nombre.find(motor::kSeparadorParecidas) == std::string::npos, "one name per look-alike");
        for (std::size_t j = 0; j < i; ++j)
            exigir(ficha.parecidas[j] != nombre, "each look-alike once");
        exigir(leida.lineasParecidas[i] >= std::max(lineaAnterior, 1), "look-alikes in line order");
        lineaAnterior = leida.lineasParecidas[i];
    }
    exigir((ficha.comestibilidad == motor::Comestibilidad::NoIndicada) == (leida.lineaComestibilidad == 0),
           "a line for a stated edibility");
    for (const std::string &parrafo : ficha.parrafos) {
        exigir(!parrafo.empty() && motor::esUtf8Valido(parrafo), "a paragraph in UTF-8");
        exigir(motor::parrafosDeTexto(parrafo) == std::vector<std::string>{parrafo},
               "a paragraph without blank lines");
    }

    int linea = 1;
    for (const motor::HallazgoFicha &h : leida.hallazgos) {
        exigir(h.linea >= linea && !h.mensaje.empty() && motor::esUtf8Valido(h.mensaje),
               "findings in line order, with a message");
        linea = h.linea;
    }
    const bool grande = bytes.size() > motor::kLimiteFicha;
    exigir(hay(leida, motor::TipoHallazgoFicha::DemasiadoGrande) == grande, "the size reported");
    if (!grande) {
        std::string_view leidos = bytes;
        if (leidos.starts_with("\xEF\xBB\xBF"))
            leidos.remove_prefix(3);
        exigir(hay(leida, motor::TipoHallazgoFicha::NoEsUtf8) == !motor::esUtf8Valido(leidos),
               "the encoding reported");
    }

    const std::string escrita = motor::escribirFicha(ficha);
    exigir(motor::esUtf8Valido(escrita), "written in UTF-8");
    if (escrita.size() <= motor::kLimiteFicha) {
        const motor::FichaLeida releida = motor::leerFicha(escrita);
        exigir(releida.ficha == ficha, "read back as written");
        exigir(releida.hallazgos.empty(), "written without a finding");
    }
    return 0;
}
