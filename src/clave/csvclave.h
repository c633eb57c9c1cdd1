#pragma once

#include "clave.h"
#include "fichas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// The key as a spreadsheet: one row per species, its name, then one column per
// characteristic holding its codes joined by "|" ("0|2"), then a column with
// the explicit combinations ("102011|102111") of a species that is not a full
// product, empty otherwise, then what its sheet says of its edibility (the
// sheet's word) and its look-alikes (names parted by "; "). The first row
// holds the captions.

// Of each species that has a sheet, the sheet; only its edibility and
// look-alikes go to a spreadsheet.
using FichasCsv = QHash<QString, motor::Ficha>;

// UTF-8 after a byte-order mark (without one, spreadsheets read it in their
// own code page), comma-separated, CR LF, quoted where a field needs it.
QByteArray csvDeClave(const Clave &clave, const FichasCsv &fichas = {});

struct ErrorCsv {
    qint64 linea = 0;   // 1-based
    int columna = 0;    // 1-based field number
    QString mensaje;    // Spanish, without location
};

struct ImportacionCsv {
    Clave clave;
    // Whether the file has the sheets' columns; then, of every species, its
    // edibility and look-alikes as the file gives them (none when empty).
    bool conFichas = false;
    FichasCsv fichas;
    QList<ErrorCsv> errores;  // none when clave is the whole file
    QList<ErrorCsv> avisos;   // what the key keeps, but its author should know
};

// Reads such a file: comma- or semicolon-separated (as the header row shows),
// UTF-8 (with or without a byte-order mark) or else Windows-1252; the sheets'
// columns may be missing, as in a file written before they were.
ImportacionCsv claveDeCsv(QByteArrayView contenido);

// A sheet given the edibility and look-alikes a spreadsheet holds for it, its
// text kept.
void ponerDatosDeCsv(motor::Ficha &ficha, const motor::Ficha &deCsv);

enum class GravedadCsv { Error, Aviso };

// "datos.csv:3:2: error: …", "datos.csv:3:1: aviso: …"
QString enFormaDeCompilador(const QString &fichero, const ErrorCsv &error,
                            GravedadCsv gravedad = GravedadCsv::Error);
