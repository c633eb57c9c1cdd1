#pragma once

#include "caracteristicas.h"
#include "coincidencias.h"
#include "rutaprograma.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The entry listed when no species agrees with the answers.
inline const QString kEntradaSinResultados = QString::fromUtf8(
    motor::kEntradaSinResultados.data(), qsizetype(motor::kEntradaSinResultados.size()));

// What one press of "Determinar" leaves for the window.
struct Determinacion {
    enum class Estado {
        Hecha,      // the file was read: lista and resumen are what to show
        SinFichero, // the code file could not be opened: nothing was determined
    };
    Estado estado = Estado::Hecha;
    QStringList lista; // ListaResultados, in file order
    QString resumen;   // the caption of Label5
};

// Whether a record agrees with the Patron at all six positions: a position
// agrees when the Patron holds "*" there, or the same character as the record
// (the empty text where either is too short).
bool coincide(QByteArrayView patron, QByteArrayView registro);

// The species name of a record: its characters from position 8 on, untrimmed.
// Records shorter than 7 characters have no name.
inline constexpr qsizetype kLongitudMinimaRegistro = qsizetype(motor::kLongitudMinimaRegistro);
QByteArrayView nombreDeRegistro(QByteArrayView registro);

// "Hay 3 especies con esas características : " and its singular.
QString resumenDeCuenta(qsizetype cuenta);

// Scans the code file at rutaFichero for every record that agrees with the
// Patron, reading the whole file afresh on every call.
Determinacion determinarConPatron(const QString &patron, const QString &rutaFichero);

// The same over the bytes of a code file held in memory; always Hecha.
Determinacion determinarEnMemoria(const QString &patron, QByteArrayView contenido);

// A press of "Determinar": the Patron from the six shown texts, matched against
// codigos.dat in rutaPrograma (a folder text ending with a separator).
Determinacion determinar(const TextosMostrados &textos, const QString &rutaPrograma);
