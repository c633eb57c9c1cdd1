// A few of the engine's cases, run where it is compiled to WebAssembly: there
// the portable line-end scan does the work, and every byte of a name decodes
// as on the desktop. Exits 1 at the first case that differs.

#include "motor.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int fallos = 0;

void comprobar(bool bien, const char *caso)
{
    if (!bien) {
        std::printf("FALLO: %s\n", caso);
        ++fallos;
    }
}

} // namespace

int main()
{
    // Records well past one scan step, each kind of line end, a byte-order
    // mark, a name in Windows-1252 and the same text in UTF-8 next to it.
    std::string codigos = "\xEF\xBB\xBF";
    for (int i = 0; i < 40; ++i)
        codigos += "100000 Tarnelo " + std::string(std::size_t(i), 'n') + (i % 3 ? "\r\n" : i % 2 ? "\r" : "\n");
    codigos += "100000 rub\xE9olus\r\n100001 rub\xC3\xA9olus\r\n200000 otro\r\n100000 \x80\x81";
    const std::vector<std::string> nombres = motor::determinarEnMemoria("1*****", codigos);
    comprobar(nombres.size() == 42, "every name agreeing with the answers, once");
    comprobar(nombres.front() == "Tarnelo ", "the byte-order mark is not part of the first line");
    comprobar(nombres[39] == "Tarnelo " + std::string(39, 'n'), "lines across scan steps");
    comprobar(nombres[40] == "rubéolus", "one text in two encodings is listed once");
    comprobar(nombres[41] == "€\u0081", "Windows-1252 and its undefined bytes");

    motor::LectorLineas lector;
    lector.abrirMemoria("a\r\nb\rc\nd");
    while (!lector.alFinal())
        lector.siguienteLinea();
    comprobar(lector.numeroLinea() == 4 && lector.finesDeLineaMezclados(), "line ends");

    const motor::EspacioCodigos espacio({7, 7, 3, 2, 3, 2});
    const auto c = [&](motor::Codigos codigos) { return espacio.combinacion(codigos); };
    const auto ejemplares = motor::ejemplaresDe(
        {{c({0, 0, 0, 0, 0, 0})}, {c({1, 0, 0, 0, 0, 0})}, {c({2, 0, 0, 0, 0, 0})},
         {c({2, 0, 0, 0, 0, 0}), c({2, 1, 0, 0, 0, 0})}, {c({0, 0, 0, 0, 0, 0})}},
        espacio);
    const motor::CifrasDePreguntas cifras = motor::preguntasHastaUnaEspecie(ejemplares);
    comprobar(motor::mejorPregunta(ejemplares) == 0, "the question asked first");
    comprobar(std::fabs(motor::gananciaDeInformacion(ejemplares, 0) - (std::log2(5.0) - 0.8)) < 1e-12,
              "its information gain");
    comprobar(std::fabs(cifras.esperadas - 1.4) < 1e-12 && cifras.peor == 2
                  && std::fabs(cifras.unaSolaEspecie - 0.3) < 1e-12,
              "questions until one species");

    std::printf(fallos ? "%d fallos\n" : "motor en WebAssembly: bien\n", fallos);
    return fallos ? 1 : 0;
}
