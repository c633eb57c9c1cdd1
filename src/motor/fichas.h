#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// The sheet of a species: an optional folder fichas/ beside the code file,
// one UTF-8 text per species, fichas/<name>.txt, named as its photograph is
// (rutaRelativaDeEspecie). A key without sheets works as one with them.
//
//   Comestibilidad: tóxica
//   Se confunde con: Tarnelo a; Tarnelo b
//
//   Description, habitat, season: free text, its paragraphs
//   parted by blank lines.
//
// The labelled lines come first: each label at the very start of its line,
// in capitals or not, spaces allowed before and after its ':'. The first line
// that is no labelled line (a blank one too) ends them; the blank lines after
// them are skipped and the rest is the text. A blank line is one of nothing
// but spaces; a paragraph's lines are kept as written, joined by '\n' (a
// byte-order mark starting one aside, as one starting the file). The text is
// only text: markup in it stays the characters it is.
//
// An edibility word counts in capitals or not, with spaces around it. A
// look-alike is a species' name exactly as the key writes it, spaces at its
// ends aside; so a name holding ';' cannot be named as one. A label given
// twice is reported: the first edibility counts, and the names of every
// "Se confunde con:" line count, each once.

inline constexpr std::string_view kCarpetaFichas = "fichas/";
inline constexpr std::string_view kExtensionFicha = ".txt";

// "fichas/<name>.txt", relative to the program folder, for a species name
// (UTF-8) exactly as it is.
std::string rutaRelativaFicha(std::string_view nombre);

// The most of a sheet that is read: a larger file is read up to here and
// reported. A caller need load no more than kLimiteFicha + 1 bytes.
inline constexpr std::size_t kLimiteFicha = 64 * 1024;

inline constexpr std::string_view kEtiquetaComestibilidad = "Comestibilidad";
inline constexpr std::string_view kEtiquetaSeConfundeCon = "Se confunde con";
inline constexpr char kSeparadorParecidas = ';';

enum class Comestibilidad { NoIndicada, Mortal, Toxica, NoComestible, Comestible, Desconocida };

struct PalabraDeComestibilidad {
    Comestibilidad valor;
    std::string_view palabra; // as a sheet writes it: "tóxica"
    std::string_view rotulo;  // as a reader is shown it: "Tóxica"
    std::string_view simbolo; // shown beside the word, so that no colour alone tells it
};

// Every edibility a sheet may state, gravest first.
inline constexpr std::array<PalabraDeComestibilidad, 5> kComestibilidades{{
    {Comestibilidad::Mortal, "mortal", "Mortal", "☠"},
    {Comestibilidad::Toxica, "tóxica", "Tóxica", "⚠"},
    {Comestibilidad::NoComestible, "no comestible", "No comestible", "⊘"},
    {Comestibilidad::Comestible, "comestible", "Comestible", "✓"},
    {Comestibilidad::Desconocida, "desconocida", "Desconocida", "?"},
}};

// The table's entry for an edibility; nullptr for NoIndicada.
const PalabraDeComestibilidad *palabraDe(Comestibilidad comestibilidad);

// The edibility a word states (trimmed, in capitals or not); NoIndicada for
// a word that states none.
Comestibilidad comestibilidadDePalabra(std::string_view palabra);

// Whether eating it harms: mortal or tóxica.
bool esPeligrosa(Comestibilidad comestibilidad);

// What a sheet says.
struct Ficha {
    Comestibilidad comestibilidad = Comestibilidad::NoIndicada;
    std::vector<std::string> parecidas; // the look-alikes' names, in the sheet's order
    std::vector<std::string> parrafos;  // the free text, a paragraph each, never empty
    bool operator==(const Ficha &) const = default;
};

// What a sheet's reader found wrong, by kind.
enum class TipoHallazgoFicha {
    NoEsUtf8,                  // read as Windows-1252 instead, at the first line that is no UTF-8
    DemasiadoGrande,           // read up to kLimiteFicha, at the last line read
    EtiquetaRepetida,          // at the repeated line
    ComestibilidadDesconocida, // at its line; the sheet then states no edibility
};

struct HallazgoFicha {
    TipoHallazgoFicha tipo;
    int linea;           // 1-based
    std::string mensaje; // Spanish, UTF-8, without the line
    bool operator==(const HallazgoFicha &) const = default;
};

// "no-es-utf8", "ficha-demasiado-grande", "etiqueta-repetida",
// "comestibilidad-desconocida": the names the checker and the page use.
std::string_view claveDe(TipoHallazgoFicha tipo);

// A sheet read, with where each part was read (1-based lines) and what was
// wrong in it, in the order of its lines.
struct FichaLeida {
    Ficha ficha;
    int lineaComestibilidad = 0;       // 0 when no edibility is stated
    std::vector<int> lineasParecidas;  // one per ficha.parecidas
    std::vector<HallazgoFicha> hallazgos;
};

// Reads a sheet's bytes; anything at all is read, as text.
FichaLeida leerFicha(std::string_view bytes);

// The sheet as a file's bytes: UTF-8, LF line ends, the labelled lines a
// sheet states, then its paragraphs. leerFicha reads it back as it was, names
// trimmed and given once, paragraphs split at their blank lines.
std::string escribirFicha(const Ficha &ficha);

// The look-alikes a "Se confunde con:" value names: split at ';', trimmed,
// empty ones left out, each once; and back, joined by "; " (what a sheet, a
// table's cell or a form shows of them).
std::vector<std::string> parecidasDeTexto(std::string_view texto);
std::string textoDeParecidas(const std::vector<std::string> &nombres);

// A free text cut into paragraphs as a sheet's text is; and back, the
// paragraphs parted by a blank line.
std::vector<std::string> parrafosDeTexto(std::string_view texto);
std::string textoDeParrafos(const std::vector<std::string> &parrafos);

} // namespace motor
