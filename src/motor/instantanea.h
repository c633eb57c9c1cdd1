#pragma once

#include "clavecompacta.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// A key once read, saved as it is held in memory, so that it is loaded back
// without reading its code file again: a header (what follows, and a checksum
// of it), then the key's own arrays byte for byte. What loads it checks all of
// it; a snapshot cut short, changed, of another version of this format, or
// whose records and names do not hold together, gives no key, and the code
// file is read again. It stands for the key it was saved from only: what it
// came from (which file, read by which engine) is for whoever keeps it to
// tell.
class Instantanea
{
public:
    class Carga;

    explicit Instantanea(const ClaveCompacta &clave);

    // The snapshot's bytes are these pieces back to back; all but the header
    // are the key's own memory, valid while the key is.
    std::vector<std::string_view> trozos() const;
    // The same, in one piece.
    std::string bytes() const;

    // The key in these bytes, or nothing.
    static std::optional<ClaveCompacta> cargar(std::string_view bytes);

private:
    // The key's arrays, in the order a snapshot holds them after its header.
    static std::vector<std::string_view> partes(const ClaveCompacta &clave);
    static std::vector<char *> partes(ClaveCompacta &clave);
    static void dimensionar(ClaveCompacta &clave, std::size_t registros, std::size_t especies,
                            std::size_t bytesNombres);
    static bool consistente(const ClaveCompacta &clave);

    const ClaveCompacta &m_clave;
    std::string m_cabecera;
};

// A snapshot loaded as it arrives, piece by piece: each byte is copied once,
// straight to where the key keeps it.
class Instantanea::Carga
{
public:
    // bytesPrevistos: the snapshot's size; a header that says otherwise is
    // no snapshot, and nothing is taken for it.
    explicit Carga(std::size_t bytesPrevistos);

    void anadir(std::string_view trozo);
    // The key, once every piece is in, or nothing.
    std::optional<ClaveCompacta> terminar();

private:
    bool leerCabecera();
    void saltarVacias();

    std::size_t m_bytesPrevistos;
    std::string m_cabecera;
    bool m_valida = true;
    std::uint64_t m_suma = 0;
    ClaveCompacta m_clave;
    // Where the next bytes go: the part (partes()) and how far into it.
    std::vector<char *> m_destinos;
    std::vector<std::size_t> m_longitudes;
    std::size_t m_parte = 0;
    std::size_t m_hecho = 0;
};

} // namespace motor
