#pragma once

#include "almacenadjuntos.h"

#include <QImage>

#include <array>

// The files a key keeps beside its codigos.dat, each kind in a folder of its
// own: the species' photographs (imgs/<name>.jpg), the answers' pictures
// (respuestas/<question>-<code>.jpg) and the species' sheets
// (fichas/<name>.txt). Where each lies is the engine's rule.
enum class TipoAdjunto { Foto, FotoRespuesta, Ficha };
inline constexpr std::size_t kTiposAdjunto = 3;

// Whether the files of this kind are named after the species: they follow a
// species renamed and go with it to another folder.
constexpr bool esDeEspecie(TipoAdjunto tipo)
{
    return tipo != TipoAdjunto::FotoRespuesta;
}

// The name under which the document holds the picture of an answer: the
// file's name inside respuestas/. caracteristica counts from 0, as the grid's
// columns do; codigo is the record's digit. Empty for no answer of the table.
QString nombreFotoRespuesta(int caracteristica, int codigo);
// Those of every answer of the table.
QStringList nombresFotosRespuestas();

// The edits of every kind, as undo commands keep them.
using CambiosAdjuntos = std::array<CambiosAdjunto, kTiposAdjunto>;

// Every kind of file of a key as the document holds it: one store a kind.
class AdjuntosClave
{
public:
    AdjuntosClave();

    void abrir(const QString &carpeta);
    AlmacenAdjuntos &de(TipoAdjunto tipo) { return m_almacenes[std::size_t(tipo)]; }
    const AlmacenAdjuntos &de(TipoAdjunto tipo) const { return m_almacenes[std::size_t(tipo)]; }

    CambiosAdjuntos cambios() const;
    void ponerCambios(const CambiosAdjuntos &cambios);

    // What saving into `carpeta` writes: the edits; into another folder,
    // every file of the key's species (`especies`) and of its answers.
    QList<FicheroAdjunto> cambiosAGuardar(const QString &carpeta, const QStringList &especies) const;
    // Why one of the files that go to another folder cannot be read, or nothing.
    QString ilegible(const QStringList &especies) const;
    void guardadas(const QString &carpeta);

private:
    QStringList todos(TipoAdjunto tipo, const QStringList &especies) const;

    std::array<AlmacenAdjuntos, kTiposAdjunto> m_almacenes;
};

// A picture as the program's loader would load it once saved: a null image
// when there is none it would show (missing, not a JPEG, cut short, too big).
QImage cargarImagen(const AlmacenAdjuntos &almacen, const QString &nombre);
