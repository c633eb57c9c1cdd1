#pragma once

#include "clave.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The key in the exchange format that other matrix-key programs import: SDD
// 1.1 (namespace http://rs.tdwg.org/UBIF/2006/), one Dataset holding the
// species as TaxonNames, the six characteristics as CategoricalCharacters
// with their answers as States, one CodedDescription per species and a
// MediaObject per photograph, and per answer picture, which its State's
// Representation refers to; a NaturalLanguageDescription per species sheet.

struct OpcionesSdd {
    QString titulo = QStringLiteral("Tarnelo");
    // Per species (same order as the key), the photograph's path relative to
    // the key's folder ("imgs/Tarnelo x.jpg"), or empty when it has none.
    QList<QString> fotos;
    // Per characteristic, indexed by code, the answer's picture relative to
    // the key's folder ("respuestas/3-1.jpg"), or empty (or missing) when it
    // has none to show.
    std::array<QStringList, kNumCaracteristicas> fotosDeRespuestas;
    // Per species (same order as the key), its sheet's text as the sheet
    // writes it (edibility, look-alikes, paragraphs), or empty when it has
    // none: its natural-language description.
    QList<QString> descripciones;
    QDateTime creado;  // for TechnicalMetadata; now when invalid
};

QByteArray sddDeClave(const Clave &clave, const OpcionesSdd &opciones);
