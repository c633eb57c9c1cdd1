#pragma once

#include "clave.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The key in the exchange format that other matrix-key programs import: SDD
// 1.1 (namespace http://rs.tdwg.org/UBIF/2006/), one Dataset holding the
// species as TaxonNames, the six characteristics as CategoricalCharacters
// with their answers as States, one CodedDescription per species and a
// MediaObject per photograph.

struct OpcionesSdd {
    QString titulo = QStringLiteral("Tarnelo");
    // Per species (same order as the key), the photograph's path relative to
    // the key's folder ("imgs/Tarnelo x.jpg"), or empty when it has none.
    QList<QString> fotos;
    QDateTime creado;  // for TechnicalMetadata; now when invalid
};

QByteArray sddDeClave(const Clave &clave, const OpcionesSdd &opciones);
