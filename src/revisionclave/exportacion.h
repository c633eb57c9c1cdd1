#pragma once

#include "clave.h"
#include "fichas.h"

#include <QString>
#include <QStringList>

#include <optional>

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

// What each species' sheet says, in key order; nothing for one without a
// sheet.
using FichasDeClave = QList<std::optional<motor::Ficha>>;

// Writes the key of the folder carpeta (its imgs/ holds the photographs) to
// destino. fichas: the sheets as an editor holds them, saved or not; else
// those of the folder's fichas/.
Exportacion exportarClave(const Clave &clave, const QString &carpeta, FormatoExportacion formato,
                          const QString &destino, const std::optional<FichasDeClave> &fichas = std::nullopt);
