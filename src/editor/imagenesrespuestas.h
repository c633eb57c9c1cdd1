#pragma once

#include "documento.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>

// The words of an answer: caracteristica counts from 0, codigo is the digit
// a record holds for it.
QString textoDeRespuesta(int caracteristica, int codigo);

// The answers' pictures as the document holds them now (saved or not),
// decoded once and kept until one of them changes: the grid's cell editor
// and captions show them at every turn. A picture the program's loader
// would not show (not a JPEG, cut short, too big) is none.
class ImagenesRespuestas : public QObject
{
    Q_OBJECT

public:
    // The largest side of a picture shown beside an answer's words.
    static constexpr int kLadoMiniatura = 48;

    explicit ImagenesRespuestas(Documento &documento, QObject *padre = nullptr);

    QImage imagen(int caracteristica, int codigo) const;
    bool hayImagen(int caracteristica, int codigo) const { return !imagen(caracteristica, codigo).isNull(); }
    // The picture at kLadoMiniatura, as an icon; a null icon when there is none.
    QIcon icono(int caracteristica, int codigo) const;
    // A characteristic's caption and its answers, each after its picture, as
    // rich text for a tooltip.
    QString descripcion(int caracteristica) const;

signals:
    void cambiadas();

private:
    QImage miniatura(int caracteristica, int codigo) const;
    void olvidar();

    Documento &m_documento;
    mutable QHash<QString, QImage> m_imagenes;
    mutable QHash<QString, QImage> m_miniaturas;
};
