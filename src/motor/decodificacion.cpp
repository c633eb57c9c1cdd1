#include "decodificacion.h"

#include <cstdint>
#include <cstring>

namespace motor {

namespace {

// The number of bytes of the UTF-8 sequence at s, or 0 when none starts there.
// Per RFC 3629: the second byte's range rules out overlong forms, surrogates
// and code points past U+10FFFF.
std::size_t secuenciaUtf8(std::string_view s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto sigue = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const auto segundoEntre = [&](unsigned char desde, unsigned char hasta) {
        return s.size() > 1 && b(1) >= desde && b(1) <= hasta;
    };
    const unsigned char primero = b(0);
    if (primero < 0x80)
        return 1;
    if (primero >= 0xC2 && primero <= 0xDF)
        return sigue(1) ? 2 : 0;
    if (primero >= 0xE0 && primero <= 0xEF) {
        const bool segundo = primero == 0xE0   ? segundoEntre(0xA0, 0xBF)
                             : primero == 0xED ? segundoEntre(0x80, 0x9F)
                                               : sigue(1);
        return segundo && sigue(2) ? 3 : 0;
    }
    if (primero >= 0xF0 && primero <= 0xF4) {
        const bool segundo = primero == 0xF0   ? segundoEntre(0x90, 0xBF)
                             : primero == 0xF4 ? segundoEntre(0x80, 0x8F)
                                               : sigue(1);
        return segundo && sigue(2) && sigue(3) ? 4 : 0;
    }
    return 0; // a continuation byte, C0, C1 or F5 and above
}

// How many bytes at the start are ASCII: runs of it, the bulk of any name,
// eight bytes at a time.
std::size_t finDeAscii(std::string_view bytes)
{
    std::size_t i = 0;
    for (; bytes.size() - i >= 8; i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, bytes.data() + i, 8);
        if (ocho & 0x8080808080808080ULL)
            break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

// 0x80-0x9F of Windows-1252; 0 marks the bytes it leaves undefined.
constexpr char16_t kAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code point of the well-formed UTF-8 sequence of n bytes at s.
char32_t codigoUtf8(std::string_view s, std::size_t n)
{
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
    switch (n) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

// Windows-1252's byte for a code point, or -1.
int byteWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        // An undefined byte decodes as its Latin-1 code point.
        if (kAlto[i] == c || (kAlto[i] == 0 && c == char32_t(0x80 + i)))
            return 0x80 + i;
    }
    return -1;
}

// Writes c (below U+10000) in UTF-8 at destino; gives the end.
char *escribirUtf8(char *destino, char32_t c)
{
    if (c < 0x80) {
        *destino++ = char(c);
    } else if (c < 0x800) {
        *destino++ = char(0xC0 | (c >> 6));
        *destino++ = char(0x80 | (c & 0x3F));
    } else {
        *destino++ = char(0xE0 | (c >> 12));
        *destino++ = char(0x80 | ((c >> 6) & 0x3F));
        *destino++ = char(0x80 | (c & 0x3F));
    }
    return destino;
}

} // namespace

bool esByteIndefinidoWindows1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool esAscii(std::string_view bytes)
{
    return finDeAscii(bytes) == bytes.size();
}

bool esUtf8Valido(std::string_view bytes)
{
    while (!bytes.empty()) {
        bytes.remove_prefix(finDeAscii(bytes));
        if (bytes.empty())
            break;
        const std::size_t n = secuenciaUtf8(bytes);
        if (n == 0)
            return false;
        bytes.remove_prefix(n);
    }
    return true;
}

bool seLeeComoWindows1252(std::string_view bytes)
{
    return lecturaDeNombre(bytes) == LecturaDeNombre::Windows1252;
}

LecturaDeNombre lecturaDeNombre(std::string_view bytes)
{
    const std::size_t ascii = finDeAscii(bytes);
    if (ascii == bytes.size())
        return LecturaDeNombre::Ascii;
    return esUtf8Valido(bytes.substr(ascii)) ? LecturaDeNombre::Utf8 : LecturaDeNombre::Windows1252;
}

bool seLeeComoLatin1(std::string_view bytes, LecturaDeNombre lectura)
{
    if (lectura == LecturaDeNombre::Ascii)
        return true;
    if (lectura == LecturaDeNombre::Utf8)
        return false;
    // Eight bytes at a time: a byte of 0x80 to 0x9F is one whose top three
    // bits are 100, which the masked word's XOR turns into a zero byte.
    std::size_t i = 0;
    for (; bytes.size() - i >= 8; i += 8) {
        std::uint64_t ocho;
        std::memcpy(&ocho, bytes.data() + i, 8);
        const std::uint64_t x = (ocho & 0xE0E0E0E0E0E0E0E0ULL) ^ 0x8080808080808080ULL;
        if ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL)
            return false;
    }
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 && byte < 0xA0)
            return false;
    }
    return true;
}

std::string decodificarNombre(std::string_view bytes)
{
    // Valid UTF-8 (ASCII included) is already the result, a byte-order mark
    // at its start included: it is part of the name.
    if (esUtf8Valido(bytes))
        return std::string(bytes);
    return decodificarWindows1252(bytes);
}

std::string decodificarWindows1252(std::string_view bytes)
{
    // Every character of the code page takes at most three bytes in UTF-8.
    std::string nombre(bytes.size() * 3, '\0');
    char *fin = nombre.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char16_t alto = (byte >= 0x80 && byte < 0xA0) ? kAlto[byte - 0x80] : 0;
        fin = escribirUtf8(fin, alto ? alto : char16_t(byte));
    }
    nombre.resize(std::size_t(fin - nombre.data()));
    return nombre;
}

std::optional<std::string> codificarWindows1252(std::string_view texto)
{
    std::string bytes;
    bytes.reserve(texto.size());
    while (!texto.empty()) {
        const std::size_t n = secuenciaUtf8(texto);
        if (n == 0)
            return std::nullopt;
        const int byte = byteWindows1252(codigoUtf8(texto, n));
        if (byte < 0)
            return std::nullopt;
        bytes += char(byte);
        texto.remove_prefix(n);
    }
    return bytes;
}

std::string bytesDeNombre(std::string_view texto)
{
    if (esAscii(texto))
        return std::string(texto);
    if (auto bytes = codificarWindows1252(texto); bytes && decodificarNombre(*bytes) == texto)
        return std::move(*bytes);
    return std::string(texto);
}

} // namespace motor
