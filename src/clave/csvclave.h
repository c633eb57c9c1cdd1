#pragma once

#include "clave.h"
#include "fichas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The key as a spreadsheet: one row per species, its name, then one column per
// characteristic holding its codes joined by "|" ("0|2"), then a column with
// the explicit combinations ("102011|102111") of a species that is not a full
// product, empty otherwise; then, from the species' sheet, its edibility
// ("tóxica") and its look-alikes ("Tarnelo a; Tarnelo b"). The first row
// holds the captions.

// UTF-8 after a byte-order mark (without one, spreadsheets take the file for
// their local code page and garble every accent), comma-separated, CR LF,
// quoted where a field needs it. fichas: per species, in key order, what its
// sheet says; a species past the list's end has none.
QByteArray csvDeClave(const Clave &clave, const QList<motor::Ficha> &fichas = {});

struct ErrorCsv {
    qint64 linea = 0;   // 1-based
    int columna = 0;    // 1-based field number
    QString mensaje;    // Spanish, without location
};

struct ImportacionCsv {
    Clave clave;
    // Whether the sheet has the edibility and the look-alike columns, and per
    // species of clave what they say (no paragraphs: a sheet's free text is
    // no column).
    bool conComestibilidad = false;
    bool conParecidas = false;
    QList<motor::Ficha> fichas;
    QList<ErrorCsv> errores;  // none when clave is the whole file
    QList<ErrorCsv> avisos;   // what the key keeps, but its author should know
};

// Reads such a file: comma- or semicolon-separated (as the header row shows),
// UTF-8 (with or without a byte-order mark) or else Windows-1252.
ImportacionCsv claveDeCsv(QByteArrayView contenido);

// A species' sheet once an import's columns are written into it: `anterior`
// is the sheet as it was (nothing when there was none). It keeps its free text
// and what the file has no column for. Nothing when there was no sheet and
// the columns say nothing: no new sheet is made for it. conComestibilidad,
// conParecidas: which columns the file has (ImportacionCsv).
std::optional<motor::Ficha> fichaImportada(const std::optional<motor::Ficha> &anterior,
                                           const motor::Ficha &columnas, bool conComestibilidad,
                                           bool conParecidas);

enum class GravedadCsv { Error, Aviso };

// "datos.csv:3:2: error: …", "datos.csv:3:1: aviso: …"
QString enFormaDeCompilador(const QString &fichero, const ErrorCsv &error,
                            GravedadCsv gravedad = GravedadCsv::Error);
