#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace motor {

// Decodes a name from the file's bytes into UTF-8: ASCII as is, a name that is
// valid UTF-8 as UTF-8 (a file edited on a UTF-8 system), anything else as
// Windows-1252, the 8-bit code page the key's files are written in. The five
// bytes that Windows-1252 leaves undefined keep their Latin-1 meaning (U+0081
// and so on), so that no byte is lost. The result is always valid UTF-8.
std::string decodificarNombre(std::string_view bytes);

// How decodificarNombre reads a name's bytes.
enum class LecturaDeNombre {
    Ascii,
    Utf8,        // not ASCII, valid UTF-8
    Windows1252, // neither
};
LecturaDeNombre lecturaDeNombre(std::string_view bytes);

// Whether decodificarNombre reads these bytes as their Latin-1 text: ASCII, or
// Windows-1252 with no byte of 0x80 to 0x9F (where the two code pages part).
// A reader that builds UTF-16 text needs no UTF-8 step for such a name.
bool seLeeComoLatin1(std::string_view bytes, LecturaDeNombre lectura);

// The bytes read as Windows-1252, whatever they are, into UTF-8; the undefined
// bytes as above.
std::string decodificarWindows1252(std::string_view bytes);

// Whether the bytes hold nothing but ASCII.
bool esAscii(std::string_view bytes);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF, no sequence cut short.
bool esUtf8Valido(std::string_view bytes);

// Whether decodificarNombre reads these bytes as Windows-1252: they are
// neither plain ASCII nor valid UTF-8.
bool seLeeComoWindows1252(std::string_view bytes);

// A text (UTF-8) in Windows-1252, the undefined bytes standing for U+0081
// and the like as when decoding; none when a character has no byte there.
std::optional<std::string> codificarWindows1252(std::string_view texto);

// The bytes a name (UTF-8) is written into a code file with: ASCII as it is;
// else Windows-1252, the file's own code page, when every character has a
// byte there and those bytes read back as the same name (some happen to be
// valid UTF-8: "Ã©" would come back as "é"); else UTF-8.
std::string bytesDeNombre(std::string_view texto);

// True for the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
bool esByteIndefinidoWindows1252(unsigned char byte);

} // namespace motor
