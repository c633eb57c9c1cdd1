#pragma once

#include "clave.h"
#include "csvclave.h"

#include <QString>
#include <QStringList>

// Exporting a key, the same from the editor's window and from its command
// line: the spreadsheet or SDD written whole, photographs found by the
// program's own rule, and every line kept aside reported, since an exchange
// format has no place for it.

enum class FormatoExportacion { Csv, Sdd };

struct Exportacion {
    bool escrita = false;
    QString error;                 // why the file could not be written
    QStringList apartadasSinExportar; // one compiler-style error per kept-aside line
};

// Writes the key of the folder carpeta (its imgs/ holds the photographs) to
// destino, with the sheets given (a spreadsheet carries their edibility and
// look-alikes).
Exportacion exportarClave(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                          const QString &destino, const FichasCsv &fichas);

// The sheets in the folder's fichas/ of the key's species, as saved.
FichasCsv fichasEnCarpeta(const Clave &clave, const QString &carpeta);
