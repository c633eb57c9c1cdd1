#pragma once

#include "almacenadjuntos.h"
#include "csvclave.h"
#include "exportacion.h"
#include "fichas.h"

// A species' sheet as the document holds it, read by the engine's reader:
// the file on disk (no more of it than the reader takes) or the unsaved
// edit. No sheet reads as an empty one.
motor::FichaLeida leerFichaDe(const AlmacenAdjuntos &fichas, const QString &especie);

// What the document stores for a sheet: its file's bytes, or none for a
// sheet that says nothing (no file is kept for it).
EstadoAdjunto bytesDeFicha(const motor::Ficha &ficha);

// The sheets of the key's species as the document holds them, for an export.
FichasDeClave fichasDelDocumento(const AlmacenAdjuntos &fichas, const Clave &clave);

// The sheets a spreadsheet's import writes into (of the species of its key,
// in its order), as a change on `cambios`.
void importarFichas(AlmacenAdjuntos &fichas, CambiosAdjunto &cambios, const ImportacionCsv &importacion);
