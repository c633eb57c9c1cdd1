#pragma once

#include "espaciocodigos.h"
#include "hallazgos.h"
#include "lectorcodigos.h"
#include "listadosrepetidos.h"
#include "registrosvistos.h"
#include "textosnumerados.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

// One species of the code file, as the checker gathers it: small whatever the
// size of the file.
struct EspecieLeida {
    QString nombre;            // decoded as the program decodes it
    qint64 primeraLinea = 0;
    qint64 registros = 0;
    // The numbers of the combinations of its records whose six codes are all
    // valid, ascending: a few for most species, where a set of bits would
    // take a fifth of a kilobyte for each.
    QList<int> combinaciones;
    // Runs of adjacent records: how many, and the first and last line of the
    // first few (the first min(numGrupos, kGruposGuardados)), which is all a
    // message shows; kept in place, as most species have one.
    static constexpr int kGruposGuardados = 4;
    qint64 numGrupos = 0;
    std::array<std::pair<qint64, qint64>, kGruposGuardados> grupos{};
    int patronRepetido = -1;   // see ListadosRepetidos; -1 when listed once under every Patron
    bool enDosCodificaciones = false; // some record spells the name in the other encoding
};
// Qt's containers and plain values: moved in memory as they are when a list
// of hundreds of thousands grows.
Q_DECLARE_TYPEINFO(EspecieLeida, Q_RELOCATABLE_TYPE);

struct LecturaCodigos {
    qint64 lineas = 0;
    qint64 registros = 0;          // lines of at least 7 characters
    qint64 registrosValidos = 0;   // of those, with six valid codes
    QList<EspecieLeida> especies;  // in order of first appearance
};

// Reads codigos.dat once, forward, with the program's own reader, and notes
// every fault of its lines and names.
class RevisorCodigos
{
public:
    RevisorCodigos(const EspacioCodigos &espacio, Hallazgos &hallazgos);

    // False when the file cannot be opened; nothing is noted then.
    bool revisar(const QString &rutaFichero);
    // The same over the bytes of a code file held in memory.
    void revisarContenido(QByteArrayView contenido);

    const LecturaCodigos &lectura() const { return m_lectura; }

    // Notes the names with spaces at either end, once the photographs are
    // checked: leaves out the species (indices into lectura().especies)
    // whose photograph finding says it already.
    void anotarEspaciosEnNombres(const QSet<int> &yaExplicadas = {});

private:
    void revisarLineas(LectorCodigos &lector);
    void revisarLinea(QByteArrayView linea, qint64 numero);
    void revisarCodigos(QByteArrayView registro, qint64 numero, int indice);
    // pista: what explains a shifted record, appended to the message.
    void anotarCodigoNoValido(char byte, const Caracteristica &c, qint64 numero,
                              const QString &pista);
    void anotarSiRepetido(QByteArrayView registro, qint64 numero, int indice);
    int especieDe(QByteArrayView nombre, qint64 numero);
    int buscarOAnadir(QByteArrayView nombre, qint64 numero);
    // The name of species e as its first record holds it.
    QByteArrayView bytesDe(int e) const;
    void anotarSiOtraCodificacion(int indice, QByteArrayView nombre, qint64 numero);
    void anotarFinDeLinea(unsigned fin, qint64 numero);
    void anotarFinesMezclados();
    void anotarRegistrosSeparados();
    void anotarNombresParecidos();

    const EspacioCodigos &m_espacio;
    Hallazgos &m_hallazgos;
    LecturaCodigos m_lectura;
    ListadosRepetidos m_listados;

    // Species by their name's text (UTF-8).
    motor::TextosNumerados m_textos;
    // Their names' bytes as their first records hold them, one after another.
    std::string m_bytes;
    std::vector<qsizetype> m_finDeBytes{0};
    int m_especieAnterior = -1;
    RegistrosVistos m_registrosVistos;

    unsigned m_primerFin = 0;
    qint64 m_lineaPrimerFin = 0;
    unsigned m_otroFin = 0;
    qint64 m_lineaOtroFin = 0;
    qint64 m_lineasConOtroFin = 0;
};
