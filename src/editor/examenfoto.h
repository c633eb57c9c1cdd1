#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// What a file chosen as a picture (a species' photograph, an answer's
// picture) turns out to be.
struct FotoPropuesta {
    enum class Clase {
        Jpeg,        // a JPEG the program shows: copied as it is
        Convertible, // another picture Qt reads: can be stored as JPEG
        Rechazada,   // nothing the program could show
    };
    Clase clase = Clase::Rechazada;
    QByteArray bytes;  // what to store: the file's bytes, or their JPEG conversion
    QString formato;   // the format Qt read, for the conversion's question
    QString motivo;    // why it was refused, in Spanish
};

FotoPropuesta examinarFoto(const QString &rutaOrigen);

// Asks for a picture to examine, offering the formats examinarFoto takes in;
// empty when the author cancels.
QString elegirFicheroDeImagen(QWidget *padre, const QString &titulo);
