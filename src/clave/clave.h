#pragma once

#include "caracteristicas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <compare>
#include <cstring>
#include <optional>

// The key as its author thinks of it: species, each with the combinations of
// answers under which it is listed, in the order the hunter sees them; and,
// kept at their place between them, the lines of the file that are no valid
// record (an empty line, one shorter than seven characters, one with a code
// out of range or a stored "*"), so that nothing of an opened file is lost.
//
// A Clave is a plain value: copying one is cheap (its lists are implicitly
// shared), so an undo command may keep a copy of what it changes. Every
// operation below is a pure function of the key's state and its arguments.

// One combination of the six answers: the code of each characteristic as a
// number, 0 for the code "0".
struct Combinacion {
    std::array<quint8, kNumCaracteristicas> codigos{};

    friend auto operator<=>(const Combinacion &, const Combinacion &) = default;
    // Six bytes compared at once: a key's reader compares each record with
    // those of its species.
    friend bool operator==(const Combinacion &a, const Combinacion &b)
    {
        return std::memcmp(a.codigos.data(), b.codigos.data(), kNumCaracteristicas) == 0;
    }

    // The six code characters, "102011".
    QByteArray comoTexto() const;
    // The combination written by six code characters; none when a character
    // is no answer code of its characteristic ("*" included).
    static std::optional<Combinacion> deTexto(QByteArrayView seisCodigos);
    // The same into c, for a reader of millions of records: a combination
    // returned in a register, just stored byte by byte, makes the processor
    // wait. False where the other gives none; c is then unspecified.
    static bool deTexto(QByteArrayView seisCodigos, Combinacion &c);
};

// A set of answers to one characteristic: bit c set for the answer with code c.
using ConjuntoRespuestas = unsigned;
using RespuestasPorCaracteristica = std::array<ConjuntoRespuestas, kNumCaracteristicas>;

// How many answers the characteristic at index i has ("¿?" is not one).
int numRespuestas(int caracteristica);
// Every answer of the characteristic at index i.
ConjuntoRespuestas todasLasRespuestas(int caracteristica);

// The bytes a name is saved with: Windows-1252 where every character of it has
// a byte there and the program reads those bytes back as the same text, else
// UTF-8.
QByteArray bytesDeNombre(const QString &nombre);

// The members are ordered so that no padding lies between them: a key of a
// region holds hundreds of thousands.
struct Especie {
    QString nombre;            // as the program decodes and shows it
    QList<Combinacion> combinaciones; // in file order, none twice, never empty
    qint64 lineaOrigen = 0;    // its first record in the opened file; 0 when new
    // Bit c set while characteristic c has no answer yet (a species just
    // added): its combinations hold the first code there as a placeholder,
    // and a key with such a species is not saved.
    unsigned sinResponder = 0;
    char separador = ' ';      // the seventh character of its records

    bool sinRespuesta(int caracteristica) const { return sinResponder & (1u << caracteristica); }
    // The bytes it is saved with (bytesDeNombre).
    QByteArray bytesNombre() const;
    // Per characteristic, the answers its combinations use.
    RespuestasPorCaracteristica respuestas() const;
    // Whether its combinations are exactly every combination of those answers.
    bool esProductoCompleto() const;
    // Every combination of respuestas(), ascending: what the full product holds.
    QList<Combinacion> productoCompleto() const;

    // A new species with every characteristic unanswered.
    static Especie nueva(const QString &nombre);
};

// Every combination of the given answer sets, ascending.
QList<Combinacion> producto(const RespuestasPorCaracteristica &respuestas);

struct LineaApartada {
    enum class Motivo {
        Vacia,               // an empty line
        Corta,               // shorter than seven characters
        CodigoFueraDeRango,  // a code that no answer has
        AsteriscoGuardado,   // a stored "*", which only "¿?" agrees with
    };
    QByteArray bytes;          // the line, without its line end
    Motivo motivo = Motivo::Vacia;
    qint64 lineaOrigen = 0;    // its number in the opened file; 0 when it was not there
    // Where it stands: after this many species of the list. Lines with the
    // same posicion keep their order.
    int posicion = 0;

    // Why a line is no valid record; none for a valid record.
    static std::optional<Motivo> motivoDe(QByteArrayView linea);
};

// What the opened file looked like, beyond its contents.
struct DatosFichero {
    unsigned finesDeLinea = 0;       // LectorCodigos::Fin bits of the line ends seen
    bool finesMezclados = false;
    bool ultimaSinFinDeLinea = false;
    bool bomUtf8 = false;            // it began with a UTF-8 byte-order mark (kept on saving)
    qint64 lineas = 0;
    qint64 registrosRepetidos = 0;   // records equal to an earlier one of their species: joined
    int especiesSeparadas = 0;       // species whose records were apart: saved together
    int nombresUtf8 = 0;             // names that the file held in UTF-8
    int nombresWindows1252 = 0;      // names that the file held in Windows-1252
};

// What deleting a species took away, so that it can be put back exactly.
struct EspecieQuitada {
    int indice = -1;
    Especie especie;
    QList<int> apartadasDetras; // indices of the kept-aside lines right behind it
};

// What fixing a kept-aside line did.
struct ArregloApartada {
    enum class Tipo {
        SigueApartada,     // the new text is still no valid record: the line was replaced
        AnadidaAEspecie,   // a record of an existing species: its combination was added
        EspecieNueva,      // a record of a new species, inserted where the line stood
    };
    Tipo tipo = Tipo::SigueApartada;
    int especie = -1;          // the species it went to, for the last two
};

class Clave
{
public:
    const QList<Especie> &especies() const { return m_especies; }
    const Especie &especie(int indice) const { return m_especies.at(indice); }
    int numEspecies() const { return int(m_especies.size()); }
    // The species with exactly this name, or -1.
    int indiceDe(const QString &nombre) const;
    // The records it is saved with: the species' combinations.
    qint64 numRegistros() const;

    const QList<LineaApartada> &apartadas() const { return m_apartadas; }
    const DatosFichero &datosFichero() const { return m_datos; }

    // --- species (the names are not checked here, only kept unique and on
    // one line: a name with CR or LF is refused like a taken one) ---

    // Inserts at indice (0…numEspecies()); lines kept aside that stood before
    // the species at indice stay before the new one. False when the name is taken.
    bool insertarEspecie(int indice, Especie especie);
    EspecieQuitada quitarEspecie(int indice);
    void reponerEspecie(const EspecieQuitada &quitada);
    // False when another species has that name.
    bool renombrarEspecie(int indice, const QString &nombre);
    // A copy of the species at indice under another name, right after it.
    // False when the name is taken.
    bool duplicarEspecie(int indice, const QString &nombre);
    // Moves one species to the place hasta of the list; kept-aside lines stay
    // between the same rows.
    void moverEspecie(int desde, int hasta);
    // The order that sorts the species by name (species indices, new order).
    QList<int> ordenPorNombre() const;
    // Puts the species in the given order (a permutation of their indices).
    void reordenar(const QList<int> &orden);

    // --- combinations ---

    // Replaces the answers of one characteristic of a species by `respuestas`
    // (not empty) and writes the full product of its answers.
    void ponerRespuestas(int especie, int caracteristica, ConjuntoRespuestas respuestas);
    // Gives a species every combination of its answers.
    void completarProducto(int especie);
    // False when the species already has it.
    bool anadirCombinacion(int especie, const Combinacion &combinacion);
    // False when it has not got it, or when it is its only one.
    bool quitarCombinacion(int especie, const Combinacion &combinacion);
    // Replaces every combination of a species (not empty, none twice).
    void ponerCombinaciones(int especie, const QList<Combinacion> &combinaciones);

    // --- lines kept aside ---

    // Replaces the text of a kept-aside line; a text that is a valid record
    // joins its species (or makes a new one where the line stood). A text
    // with CR or LF would be two lines: it changes nothing.
    ArregloApartada arreglarApartada(int indice, const QByteArray &texto);
    LineaApartada quitarApartada(int indice);
    void reponerApartada(int indice, const LineaApartada &linea);

    // --- the file ---

    // The key as codigos.dat: CR LF after every line, each species' records
    // together in list order, lines kept aside at their place.
    QByteArray bytes() const;

    // The key's lines in the order bytes() writes them: each kept-aside line
    // before the species its posicion names, then each species as the run of
    // its records. visitar(TramoDeClave, index) is called once per kept-aside
    // line and once per species.
    enum class TramoDeClave { Apartada, Especie };
    template <typename Visitar>
    void recorrerLineas(Visitar &&visitar) const
    {
        qsizetype a = 0;
        const auto apartadasHasta = [&](int posicion) {
            for (; a < m_apartadas.size() && m_apartadas[a].posicion <= posicion; ++a)
                visitar(TramoDeClave::Apartada, int(a));
        };
        for (int e = 0; e < int(m_especies.size()); ++e) {
            apartadasHasta(e);
            visitar(TramoDeClave::Especie, e);
        }
        apartadasHasta(int(m_especies.size()));
    }
    // Reads a key from the bytes of a codigos.dat, with the program's reader.
    static Clave deBytes(QByteArrayView bytes);
    // A key of these species, in this order, whose names the caller has
    // checked are unique and on one line: built at once, where inserting
    // them one by one would compare every name with every other.
    static Clave deEspecies(QList<Especie> especies);

private:
    friend class ConstructorClave;

    QList<Especie> m_especies;
    QList<LineaApartada> m_apartadas;
    DatosFichero m_datos;
};
