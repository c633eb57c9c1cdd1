#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The photographs of a key's folder, imgs/<name>.jpg, as the editor changes
// them: every file is written whole or not at all (QSaveFile), so that a
// crash or a full disk never leaves a photograph half-written.
class AlmacenFotos
{
public:
    explicit AlmacenFotos(QString carpeta = {}) : m_carpeta(std::move(carpeta)) {}

    void setCarpeta(const QString &carpeta) { m_carpeta = carpeta; }
    const QString &carpeta() const { return m_carpeta; }

    // imgs/<name>.jpg in the folder; empty for a name longer than any path a
    // file system takes: a broken code file can hold a name of megabytes,
    // which names no photograph and would cost seconds to turn into a path.
    QString ruta(const QString &especie) const;
    bool existe(const QString &especie) const;
    // The photograph as the picture window loads it; a null image when there
    // is none it would show.
    QImage cargar(const QString &especie) const;
    // The file's bytes, or nothing when the species has no photograph file.
    std::optional<QByteArray> leer(const QString &especie) const;

    // Each gives false, with the reason in error(), when the file system refused.
    bool escribir(const QString &especie, const QByteArray &bytes);
    bool borrar(const QString &especie);
    // Nothing to do, and true, when the old name has no photograph; refuses to
    // replace a photograph the new name already has.
    bool renombrar(const QString &viejo, const QString &nuevo);

    QString error() const { return m_error; }

private:
    QString m_carpeta;
    QString m_error;
};

// What a file chosen as a species' photograph turns out to be.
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
