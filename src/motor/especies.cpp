#include "especies.h"

#include <array>

#include "decodificacion.h"

#include <cstdio>

namespace motor {

namespace {

// One character of a UTF-8 text and the bytes it takes; a byte that starts
// no character stands for itself.
struct Caracter {
    char32_t codigo;
    std::size_t bytes;
};

Caracter caracterEn(std::string_view texto, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(texto[i + k]); };
    const std::size_t quedan = texto.size() - i;
    const unsigned char primero = b(0);
    const auto continuacion = [&](std::size_t n) {
        if (quedan < n)
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((b(k) & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    if (primero >= 0xC0 && primero < 0xE0 && continuacion(2))
        return {char32_t((primero & 0x1F) << 6 | (b(1) & 0x3F)), 2};
    if (primero >= 0xE0 && primero < 0xF0 && continuacion(3))
        return {char32_t((primero & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)), 3};
    if (primero >= 0xF0 && continuacion(4))
        return {char32_t((primero & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6
                         | (b(3) & 0x3F)),
                4};
    return {primero, 1};
}

template<typename F>
void paraCadaCaracter(std::string_view texto, F &&f)
{
    for (std::size_t i = 0; i < texto.size();) {
        const Caracter c = caracterEn(texto, i);
        f(c.codigo);
        i += c.bytes;
    }
}

// The characters no file name may hold on any system a key is used on (C0
// controls and DEL), and the C1 controls that only an odd UTF-8 name carries:
// in a Windows-1252 name they come from the undefined bytes, which have a
// warning of their own.
bool esControl(char32_t c, bool windows1252)
{
    return c < 0x20 || c == 0x7F || (!windows1252 && c >= 0x80 && c < 0xA0);
}

// The spaces a reader cannot see at a name's ends; the control characters
// among Unicode's white space are controls, not spaces.
bool esEspacio(char32_t c)
{
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

constexpr std::string_view kNoAdmitidosEnWindows = ":*?\"<>|";

std::string puntoDeCodigo(char32_t c)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "U+%04X", unsigned(c));
    return texto;
}

std::string hex(unsigned char byte)
{
    char texto[8];
    std::snprintf(texto, sizeof texto, "0x%X", unsigned(byte));
    return texto;
}

bool esCarpeta(std::string_view nombre)
{
    return nombre == "." || nombre == "..";
}

// Whether the bytes cannot hold any fault problemasDelNombre looks for: not
// empty nor a folder's name, and no byte below 0x20, 0x7F, 0x80 to 0x9F (the
// C1 controls in UTF-8, the undefined bytes in Windows-1252), a slash or a
// character Windows refuses. Nearly every name of a key is so, and a key of
// many species asks for each.
bool sinFaltasPosibles(std::string_view bytes)
{
    // Per byte value, whether it may stand in such a name: looked up, as a
    // search of the characters Windows refuses for every byte of every name
    // cost more than the rest of reading the name.
    static constexpr std::array<bool, 256> kAdmitido = [] {
        std::array<bool, 256> admitido{};
        for (int b = 0x20; b < 256; ++b) {
            admitido[std::size_t(b)] = !(b >= 0x7F && b < 0xA0) && b != '/' && b != '\\'
                && kNoAdmitidosEnWindows.find(char(b)) == std::string_view::npos;
        }
        return admitido;
    }();
    if (bytes.empty() || esCarpeta(bytes))
        return false;
    for (const char c : bytes) {
        if (!kAdmitido[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

} // namespace

std::string especieDeNombre(std::string_view bytes)
{
    return decodificarNombre(bytes);
}

std::string rutaRelativaDeEspecie(std::string_view carpeta, std::string_view nombre,
                                  std::string_view extension)
{
    std::string ruta(carpeta);
    ruta += nombre;
    ruta += extension;
    return ruta;
}

std::string rutaRelativaFoto(std::string_view nombre)
{
    return rutaRelativaDeEspecie(kCarpetaFotos, nombre, kExtensionFoto);
}

std::string citar(std::string_view nombre)
{
    std::string texto;
    texto.reserve(nombre.size() + 8);
    citarEn(texto, nombre);
    return texto;
}

void citarEn(std::string &texto, std::string_view nombre)
{
    texto += "«";
    // The characters between two controls are copied in one go.
    std::size_t tramo = 0;
    for (std::size_t i = 0; i < nombre.size();) {
        // A printable ASCII byte, most of any name, is a character of its own.
        if (const auto b = static_cast<unsigned char>(nombre[i]); b >= 0x20 && b < 0x7F) {
            ++i;
            continue;
        }
        const Caracter c = caracterEn(nombre, i);
        if (esControl(c.codigo, false)) {
            texto += nombre.substr(tramo, i - tramo);
            texto += puntoDeCodigo(c.codigo);
            tramo = i + c.bytes;
        }
        i += c.bytes;
    }
    texto += nombre.substr(tramo);
    texto += "»";
}

bool sirveParaFoto(std::string_view nombre)
{
    if (nombre.empty() || esCarpeta(nombre))
        return false;
    bool sirve = true;
    paraCadaCaracter(nombre, [&](char32_t c) {
        if (c == '/' || c == '\\' || esControl(c, true))
            sirve = false;
    });
    return sirve;
}

std::vector<Problema> problemasDelNombre(std::string_view bytes)
{
    std::vector<Problema> problemas;
    if (sinFaltasPosibles(bytes))
        return problemas;
    const std::string nombre = especieDeNombre(bytes);
    const auto error = [&](std::string mensaje) {
        problemas.push_back({ProblemaDeNombre::NoValido, std::move(mensaje)});
    };

    if (nombre.empty()) {
        error("nombre vacío: el registro acaba en el separador, así que la especie se lista "
              "como una línea en blanco y no puede tener foto");
        return problemas;
    }
    if (esCarpeta(nombre)) {
        error("el nombre " + citar(nombre) + " designa una carpeta, no una especie, y no sirve "
              "como nombre de foto");
        return problemas;
    }
    for (const char barra : {'/', '\\'}) {
        if (nombre.find(barra) != std::string::npos)
            error("el nombre " + citar(nombre) + " contiene «" + barra + "», que separa carpetas: "
                  "su foto " + rutaRelativaFoto(nombre) + " no puede existir");
    }

    const bool windows1252 = seLeeComoWindows1252(bytes);
    bool control = false;
    paraCadaCaracter(nombre, [&](char32_t c) {
        if (control || !esControl(c, windows1252))
            return;
        control = true;
        error("el nombre " + citar(nombre) + " contiene el carácter de control "
              + puntoDeCodigo(c) + ", que no puede estar en el nombre de su foto");
    });

    if (windows1252) {
        std::vector<std::string> indefinidos;
        for (const char b : bytes) {
            const auto byte = static_cast<unsigned char>(b);
            if (!esByteIndefinidoWindows1252(byte))
                continue;
            const std::string h = hex(byte);
            bool visto = false;
            for (const std::string &i : indefinidos)
                visto = visto || i == h;
            if (!visto)
                indefinidos.push_back(h);
        }
        if (!indefinidos.empty()) {
            std::string lista;
            for (const std::string &i : indefinidos)
                lista += (lista.empty() ? "" : ", ") + i;
            problemas.push_back({ProblemaDeNombre::ByteIndefinido,
                                 "el nombre " + citar(nombre) + " lleva "
                                     + (indefinidos.size() == 1 ? "el byte " : "los bytes ") + lista
                                     + ", que Windows-1252 no define: se muestra como un carácter "
                                       "invisible"});
        }
    }

    std::string noAdmitidos;
    for (const char c : nombre) {
        if (kNoAdmitidosEnWindows.find(c) != std::string_view::npos
            && noAdmitidos.find(c) == std::string::npos)
            noAdmitidos += c;
    }
    if (!noAdmitidos.empty())
        problemas.push_back({ProblemaDeNombre::NoAdmitidoEnWindows,
                             "el nombre " + citar(nombre) + " contiene «" + noAdmitidos
                                 + "», que Windows no admite en un nombre de fichero: allí su "
                                   "foto no puede existir"});
    return problemas;
}

std::string_view sinEspaciosEnLosExtremos(std::string_view nombre)
{
    // From the front, character by character; from the back, the last
    // character found not to be a space ends the name.
    std::size_t desde = 0;
    while (desde < nombre.size()) {
        const Caracter c = caracterEn(nombre, desde);
        if (!esEspacio(c.codigo))
            break;
        desde += c.bytes;
    }
    std::size_t hasta = desde;
    for (std::size_t i = desde; i < nombre.size();) {
        const Caracter c = caracterEn(nombre, i);
        i += c.bytes;
        if (!esEspacio(c.codigo))
            hasta = i;
    }
    return nombre.substr(desde, hasta - desde);
}

std::string avisoDeEspacios(std::string_view nombre)
{
    if (nombre.empty())
        return {};
    std::size_t ultimo = nombre.size() - 1;
    while (ultimo > 0 && (static_cast<unsigned char>(nombre[ultimo]) & 0xC0) == 0x80)
        --ultimo;
    const bool alPrincipio = esEspacio(caracterEn(nombre, 0).codigo);
    const bool alFinal = esEspacio(caracterEn(nombre, ultimo).codigo);
    if (!alPrincipio && !alFinal)
        return {};
    const char *donde = alPrincipio && alFinal ? "empieza y termina"
                        : alPrincipio          ? "empieza"
                                               : "termina";
    return "el nombre " + citar(nombre) + " " + donde
        + " con espacios, que son parte del nombre y del de su foto";
}

} // namespace motor
