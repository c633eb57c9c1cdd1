#pragma once

#include <QtGlobal>

#include <vector>

// A table the reading of a code file looks up for every record. A key of a
// region holds hundreds of thousands of species of a few records each: a
// hash per species would cost more to allocate, reach and free than the
// rest of the check. Most species' records come in one run: while a species
// is in its first run its distinct records are the last ones kept, side by
// side, and a record is looked for among those few. Only a species that
// comes back after another, or has many distinct records, goes into a hash
// table of all species, kept in one flat array.

// The first line of each distinct record (its six code bytes) of each species.
class RegistrosVistos
{
public:
    // The line of the earlier record of this species with these code bytes;
    // 0 when there is none, and then this line is kept as its first.
    qint64 anterior(int especie, quint64 codigos, qint64 linea);

private:
    struct Registro {
        quint64 codigos = 0;
        qint64 linea = 0;
    };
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
    // Where a species' records are.
    struct Especie {
        enum class Estado : quint8 { SinVer, EnRacha, EnTabla };
        Estado estado = Estado::SinVer;
        size_t inicio = 0; // EnRacha: its records in m_racha, from here
        size_t fin = 0;    //          to here once its run is over
    };

    void empezarRacha(int especie);
    qint64 enRacha(Especie &especie, int indice, quint64 codigos, qint64 linea);
    void pasarATabla(Especie &especie, int indice);
    qint64 enTabla(int especie, quint64 codigos, qint64 linea);
    void crecer();
    size_t huecoDe(int especie, quint64 codigos) const;

    std::vector<Especie> m_especies;
    int m_actual = -1; // the species of the run being read
    std::vector<Registro> m_racha;

    std::vector<Entrada> m_entradas = std::vector<Entrada>(1024);
    size_t m_usadas = 0;
};
