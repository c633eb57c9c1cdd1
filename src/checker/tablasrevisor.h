#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

// The two tables the reading of a code file looks something up in for every
// record. A key of a region holds hundreds of thousands of species of a few
// records each: a node, a string or a hash per species would cost more to
// allocate, reach and free than the rest of the check. These keep everything
// in a few flat arrays, each species' entries near one another.

// Distinct texts numbered 0, 1, 2… as they are added: the species by their
// name's text, say.
class TextosNumerados
{
public:
    // The number of this text, given the next one when it is not there yet;
    // nuevo says which.
    int numerar(std::string_view texto, bool &nuevo);
    std::string_view texto(int numero) const;

private:
    // Where the text is in m_huecos, or the free place it would take.
    size_t hueco(std::string_view texto, size_t hash) const;
    void crecer();

    std::string m_textos;               // one after another
    std::vector<size_t> m_inicio{0};    // of each text, and the end of the last
    std::vector<size_t> m_hashes;       // of each text
    std::vector<int> m_huecos;          // numbers by hash, -1 where free
};

// The first line of each distinct record (its six code bytes) of each species.
class RegistrosVistos
{
public:
    // The line of the earlier record of this species with these code bytes;
    // 0 when there is none, and then this line is kept as its first.
    qint64 anterior(int especie, quint64 codigos, qint64 linea);

private:
    struct Entrada {
        quint64 codigos = 0;
        qint64 linea = 0;
        int especie = -1; // -1: free
    };
    void crecer();
    size_t huecoDe(int especie, quint64 codigos) const;

    std::vector<Entrada> m_entradas = std::vector<Entrada>(1024);
    size_t m_usadas = 0;
};
