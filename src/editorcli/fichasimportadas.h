#pragma once

#include "archivoclave.h"
#include "clave.h"
#include "fichas.h"

#include <QList>
#include <QString>

// The edibility and look-alikes a spreadsheet brings, written into the key's
// species sheets, fichas/<name>.txt. A spreadsheet has no column for a
// sheet's free text, so a sheet already there keeps its paragraphs and only
// its labelled lines change; a species whose columns are empty gets no new
// sheet. The sheets are saved with the key, all or none (ArchivoClave).

// What the spreadsheet has columns for; a sheet keeps what it has none for.
struct ColumnasDeFicha {
    bool comestibilidad = false;
    bool parecidas = false;
};

// fichas: per species of clave, what its columns say. The sheets of carpeta
// that change, with their new bytes; a sheet as it was is left out.
QList<FicheroAdjunto> fichasImportadas(const Clave &clave, const QList<motor::Ficha> &fichas,
                                      ColumnasDeFicha columnas, const QString &carpeta);
