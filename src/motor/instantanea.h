#pragma once

#include "clavecompacta.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// A key once read, saved so that it is loaded back without reading its code
// file again: a header (the counts, the parts' sizes, a checksum of it all),
// then the key's arrays in a compact form that is quick to expand (codes two
// to a byte when they are all digits, each record's species as "the same as
// the record before" or "the next new one" in a byte, each name's length in
// a byte, the names as they are). It is some 60 % of the arrays themselves,
// and what a page reads from its storage shrinks as much. What loads it checks all of it; a snapshot
// cut short, changed, of another version of this format, or whose records
// and names do not hold together, gives no key, and the code file is read
// again. It stands for the key it was saved from only: what it came from
// (which file, read by which engine) is for whoever keeps it to tell.
class Instantanea
{
public:
    class Carga;

    explicit Instantanea(const ClaveCompacta &clave);

    // The snapshot's bytes are these pieces back to back, valid while this
    // object and the key are.
    std::vector<std::string_view> trozos() const;
    // The same, in one piece.
    std::string bytes() const;

    // The key in these bytes, or nothing.
    static std::optional<ClaveCompacta> cargar(std::string_view bytes);

private:
    std::string m_cabecera;
    std::string m_codigos;
    std::string m_especies;
    std::string m_longitudes;
    std::string_view m_nombres; // the key's own
};

// A snapshot loaded as it arrives, piece by piece: the names straight to
// where the key keeps them, the rest into a buffer the key is expanded from
// at the end.
class Instantanea::Carga
{
public:
    // bytesPrevistos: the snapshot's size; a header that says otherwise is
    // no snapshot, and nothing is taken for it.
    explicit Carga(std::size_t bytesPrevistos);

    void anadir(std::string_view trozo);

    // The same, for whoever holds the bytes elsewhere (a page, in its own
    // memory): where the next ones go and how many fit there, to be copied
    // there and counted by avanzar. Empty once the snapshot is whole, or
    // found no good.
    std::span<char> hueco();
    void avanzar(std::size_t escritos);

    // The key, once every piece is in, or nothing.
    std::optional<ClaveCompacta> terminar();

private:
    bool leerCabecera();

    std::size_t m_bytesPrevistos;
    std::string m_cabecera;
    std::size_t m_bytesCabecera = 0;
    bool m_valida = true;
    std::string m_cuerpo; // the parts between the header and the names
    ClaveCompacta m_clave;
    std::size_t m_hecho = 0; // bytes after the header
};

} // namespace motor
