/*
 * Two tables of reader cases, each built once on first call and then returned by const reference
 * for the life of the program. lineas() pairs a file's raw bytes with the lines they must split
 * into, how each line ends and whether the endings are mixed. nombres() pairs a name's bytes with
 * the UTF-8 text they must decode to and whether they are taken as Windows-1252.
 */
#pragma once

// The reader's cases, kept once for the engine's own test (tst_motor) and the
// Qt wrapper's (tst_lectorcodigos), which must read the same bytes alike.

#include "lectorlineas.h"

#include <string>
#include <vector>

namespace casoslector {

// Builds the string from an explicit length so embedded NUL bytes survive; bytes("a b \0c\r\n", 8)
// keeps all eight, where the const char * constructor would stop after "a b ".
inline std::string bytes(const char *texto, std::size_t n) { return std::string(texto, n); }

// A code file's bytes, its lines, the end of each (0: none) and whether the
// ends are mixed.
struct Lineas {
    const char *nombre;
    std::string bytes;
    std::vector<std::string> lineas;
    // One entry per line, in step with lineas; 0 marks a last line that runs to the end of the
    // bytes.
    std::vector<unsigned> fines;
    // True when more than one kind of end appears, as in "a\r\nb\r"; an empty file counts as not
    // mixed.
    bool mezclados;
};

inline const std::vector<Lineas> &lineas()
{
    const unsigned crlf = motor::CrLf, cr = motor::Cr, lf = motor::Lf;
    // A CR followed by LF is one end, but LF followed by CR is two. A final end does not open an
    // extra empty line. A byte-order mark is dropped only when it is whole and at the very start.
    static const std::vector<Lineas> casos{
        {"an empty file has no lines", "", {}, {}, false},
        {"CR LF ends lines", "a\r\nb\r\n", {"a", "b"}, {crlf, crlf}, false},
        {"a lone CR ends a line", "a\rb\r", {"a", "b"}, {cr, cr}, false},
        {"a lone LF ends a line", "a\nb\n", {"a", "b"}, {lf, lf}, false},
        {"each kind, and a last line without one", "a\r\nb\rc\nd", {"a", "b", "c", "d"},
         {crlf, cr, lf, 0}, true},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, {lf, cr, 0}, true},
        {"a last line without a line end is read", "a\r\nb", {"a", "b"}, {crlf, 0}, false},
        {"a blank line inside is an empty line", "a\r\n\r\nb\r\n", {"a", "", "b"},
         {crlf, crlf, crlf}, false},
        {"a blank line at the end is one empty line", "a\r\n\r\n", {"a", ""}, {crlf, crlf}, false},
        {"only line ends", "\r\n\n\r", {"", "", ""}, {crlf, lf, cr}, true},
        {"a CR that is the last byte", "a\r\nb\r", {"a", "b"}, {crlf, cr}, true},
        {"a byte-order mark is not part of the first line", "\xEF\xBB\xBF" "a\r\n", {"a"}, {crlf},
         false},
        {"a byte-order mark alone is no line", "\xEF\xBB\xBF", {}, {}, false},
        {"half a byte-order mark is a line", "\xEF\xBB", {"\xEF\xBB"}, {0}, false},
        {"a byte-order mark later is kept", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"},
         {crlf, 0}, false},
        {"spaces and NUL bytes are kept", bytes("a b \0c\r\n", 8), {bytes("a b \0c", 6)}, {crlf},
         false},
    };
    // The static lives to program exit, so the reference never dangles.
    return casos;
}

// A name's bytes, its text (UTF-8) and whether it is read as Windows-1252.
struct Nombre {
    const char *nombre;
    std::string bytes;
    std::string texto;
    // True exactly when the bytes are not valid UTF-8. Each byte then maps to one character, and
    // the undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay U+0081 and so on.
    bool windows1252;
};

inline const std::vector<Nombre> &nombres()
{
    // One broken, overlong, surrogate or out-of-range sequence makes the whole name Windows-1252,
    // so "\xC3(" reads as "Ã(". A leading byte-order mark stays in a name, unlike in a line.
    static const std::vector<Nombre> casos{
        {"ASCII", "Tarnelo luridus ", "Tarnelo luridus ", false},
        {"Windows-1252 accents", "Tarnelo rub\xE9olus", "Tarnelo rubéolus", true},
        {"Windows-1252 letters in 0x80-0x9F", "\x80 \x8A \x9F", "€ Š Ÿ", true},
        {"undefined Windows-1252 bytes keep their Latin-1 meaning", "a\x81\x8D\x8F\x90\x9D",
         "a\u0081\u008D\u008F\u0090\u009D", true},
        {"UTF-8 accents", "Tarnelo rub\xC3\xA9olus", "Tarnelo rubéolus", false},
        {"UTF-8 of four bytes", "\xF0\x9F\x8D\x84 boletus", "\xF0\x9F\x8D\x84 boletus", false},
        {"a UTF-8 noncharacter is UTF-8", "\xEF\xBF\xBF", "\xEF\xBF\xBF", false},
        {"a byte-order mark at the start is a character", "\xEF\xBB\xBF" "b", "\xEF\xBB\xBF" "b",
         false},
        {"a broken sequence", "\xC3(", "Ã(", true},
        {"a sequence cut short at the end", "ab\xE2\x82", "abâ‚", true},
        {"an overlong form", "\xC0\xAF", "À¯", true},
        {"an overlong three-byte form", "\xE0\x80\xAF", "à€¯", true},
        {"an encoded surrogate", "\xED\xA0\x80", "í\u00A0€", true},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "ô\u0090€€", true},
        {"NUL bytes are kept", bytes("a\0b", 3), bytes("a\0b", 3), false},
    };
    return casos;
}

} // namespace casoslector
