#pragma once

#include <QtGlobal>

#include <vector>

// A table the reading of a code file looks up for every record. A key of a
// region holds hundreds of thousands of species of a few records each: a
// hash per species would cost more to allocate, reach and free than the
// rest of the check. This one keeps everything in one flat array, each
// species' entries near one another.

// The first line of each distinct record (its six code bytes) of each species.
class RegistrosVistos
{
public:
    // The line of the earlier record of this species with these code bytes;
    // 0 when there is none, and then this line is kept as its first.
    qint64 anterior(int especie, quint64 codigos, qint64 linea);

private:
    // Sixteen bytes: the six code bytes share a word with the line's upper
    // bits (no file has 2^48 lines).
    struct Entrada {
        quint64 codigosYLineaAlta = 0;
        qint32 especie = -1; // -1: free
        quint32 lineaBaja = 0;

        static constexpr quint64 kCodigos = (quint64(1) << 48) - 1;
        quint64 codigos() const { return codigosYLineaAlta & kCodigos; }
        qint64 linea() const { return qint64((codigosYLineaAlta >> 48) << 32 | lineaBaja); }
    };
    void crecer();
    size_t huecoDe(int especie, quint64 codigos) const;

    std::vector<Entrada> m_entradas = std::vector<Entrada>(1024);
    size_t m_usadas = 0;
};
