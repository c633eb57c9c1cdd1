#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// What a species name means: which records are of one species, what names
// the key admits, and where a species' photograph lies.

// The species a record's name stands for: its text (decodificarNombre). Two
// records are of one species when their names read as the same text, however
// their bytes spell it (once in Windows-1252 and once in UTF-8, say).
std::string especieDeNombre(std::string_view bytes);

// Where a file of a species lies, relative to the program folder:
// <folder><name><extension> with the name (UTF-8) exactly as it is, nothing
// cleaned. Its photograph and its sheet (fichas.h) are both named so.
std::string rutaRelativaDeEspecie(std::string_view carpeta, std::string_view nombre,
                                  std::string_view extension);

// Where the photograph of a species lies: imgs/<name>.jpg.
inline constexpr std::string_view kCarpetaFotos = "imgs/";
inline constexpr std::string_view kExtensionFoto = ".jpg";
std::string rutaRelativaFoto(std::string_view nombre);

// No file system takes a longer path (Windows' longest, in UTF-16 code units;
// Linux stops at 4096 bytes): a longer name has no photograph to look for.
inline constexpr std::size_t kRutaMasLarga = 32767;

// What is wrong with a name, by the harm it does.
enum class ProblemaDeNombre {
    NoValido,             // empty, a folder's name, "/" or "\", a control character
    ByteIndefinido,       // a byte Windows-1252 leaves undefined: an invisible character
    NoAdmitidoEnWindows,  // a character no Windows file name takes
    Espacios,             // spaces at either end, part of the name and its photograph's
};

// Only NoValido keeps a name out of a key; the others are warnings.
inline bool esError(ProblemaDeNombre problema)
{
    return problema == ProblemaDeNombre::NoValido;
}

struct Problema {
    ProblemaDeNombre tipo;
    std::string mensaje; // Spanish, UTF-8, the name quoted
};

// Every fault of a name given as the file's bytes, spaces at its ends aside
// (avisoDeEspacios), in the order an author best reads them.
std::vector<Problema> problemasDelNombre(std::string_view bytes);

// "el nombre «x » termina con espacios, …", or empty when the name (a text)
// has no spaces at its ends.
std::string avisoDeEspacios(std::string_view nombre);

// The name (a text) without the spaces at its ends.
std::string_view sinEspaciosEnLosExtremos(std::string_view nombre);

// Whether imgs/<name>.jpg (or any file of the species, its sheet too) can be
// looked for at all: false for the names that problemasDelNombre calls not
// valid.
bool sirveParaFoto(std::string_view nombre);

// The name (a text) between «», its control characters written as U+0009,
// so that a message stays on one readable line.
std::string citar(std::string_view nombre);
// The same, appended to texto: a report quoting every species of a large key
// gathers them in one text.
void citarEn(std::string &texto, std::string_view nombre);

} // namespace motor
