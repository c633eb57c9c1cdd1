#pragma once

#include "coincidencias.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// A code file held in memory for answering many questions about it, as
// compactly as its records allow: per record its six code bytes and the number
// of its species, and each species name once, decoded. A page in a phone's
// browser keeps a key of a million records in a few times the file's size.
//
// A species is a name as a text (decodificarNombre): two records whose names
// are spelled with other bytes but read the same are of one species, just as
// the determination compares them. Lines shorter than seven bytes are no
// records and are not kept; blank lines and the line ends neither.
class ClaveCompacta
{
public:
    class Lectura;

    using Especie = std::uint32_t;

    ClaveCompacta() = default;
    // Reads the bytes of a code file; they are not kept.
    explicit ClaveCompacta(std::string_view contenido);

    std::size_t numRegistros() const { return m_especies.size(); }
    std::size_t numEspecies() const { return m_finNombre.size(); }

    // The six code bytes of record r (in file order among the records kept).
    std::string_view codigos(std::size_t r) const
    {
        return {m_codigos.data() + r * kNumCaracteristicas, std::size_t(kNumCaracteristicas)};
    }
    Especie especie(std::size_t r) const { return m_especies[r]; }
    // The species' name in UTF-8. Species are numbered in the order of their
    // first record.
    std::string_view nombre(Especie e) const;

    // What the determination lists for this Patron over the same file: the
    // species of the records that agree, in file order, a species not listed
    // again right after itself.
    std::vector<Especie> determinar(std::string_view patron) const;

    // The bytes held, for measuring.
    std::size_t bytesEnMemoria() const;

private:
    friend class Lectura;
    friend class Instantanea;

    std::string m_codigos;            // six bytes per record
    std::vector<Especie> m_especies;  // per record
    std::string m_nombres;            // every name once, back to back
    std::vector<std::uint32_t> m_finNombre; // where each name ends in m_nombres
};

// Reads a code file as it arrives, piece by piece (a download): each piece's
// lines are read at once, and only a last line that is not complete yet is
// held until the next piece. The key is the one the whole bytes give.
class ClaveCompacta::Lectura
{
public:
    // bytesPrevistos: the file's size when known (0 otherwise), so that the
    // records' room is taken once.
    explicit Lectura(std::size_t bytesPrevistos = 0);
    ~Lectura();
    Lectura(const Lectura &) = delete;
    Lectura &operator=(const Lectura &) = delete;

    void anadir(std::string_view trozo);
    // The key, once every piece is in; the reading is over.
    ClaveCompacta terminar();

private:
    friend class ClaveCompacta;
    class Nombres;

    void reservar(std::size_t registros);
    void leerLineas(std::string_view lineas);
    const char *finSiRepiteNombre(const char *linea, const char *fin) const;
    void anadirRegistro(std::string_view registro);
    void anadirCodigos(const char *registro);
    void vaciarLote();

    std::size_t m_bytesPrevistos;
    bool m_reservado = false;
    ClaveCompacta m_clave;
    std::unique_ptr<Nombres> m_nombres;
    // From the last line end read (kept, so that a line that starts the next
    // piece is never taken for the file's start), to the end of what came.
    std::string m_pendiente;
    // A species' records mostly follow one another: a name with the same
    // bytes as the record before it is neither decoded nor looked up again.
    // It lies in the bytes being read, or, once they are gone, in the copy.
    std::string_view m_nombreAnterior;
    std::string m_nombreGuardado;
    // The records' codes gathered here and added to the key many at once:
    // adding six bytes to a string is a call of its own in WebAssembly.
    static constexpr std::size_t kRegistrosPorLote = 512;
    std::array<char, kRegistrosPorLote * kNumCaracteristicas> m_lote{};
    std::size_t m_enLote = 0;
    Especie m_especieAnterior = 0;
    bool m_hayAnterior = false;
};

} // namespace motor
