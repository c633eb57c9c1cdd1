#pragma once

#include "documento.h"

#include <QAbstractTableModel>

class ImagenesRespuestas;

// The key as a grid for QTableView: a row per species in file order, the
// name first, then one column per characteristic showing the species'
// answers. Reads the document; every change goes through the window, which
// makes it an undo command, so setData is never used. Rows can be dragged:
// a drop asks for the move through moverPedido.
class ModeloRejilla : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kColumnaNombre = 0;
    // The column of the characteristic at index i.
    static constexpr int columnaDe(int caracteristica) { return caracteristica + 1; }
    static constexpr int caracteristicaDe(int columna) { return columna - 1; }

    // The answers of a cell, as a ConjuntoRespuestas in an unsigned.
    static constexpr int kRolRespuestas = Qt::UserRole;
    // Whether the row's species is a full product of its answers.
    static constexpr int kRolEsProducto = Qt::UserRole + 1;

    explicit ModeloRejilla(Documento &documento, QObject *padre = nullptr);
    // The answers' pictures, for the captions' tooltips.
    void setImagenes(const ImagenesRespuestas *imagenes);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indices) const override;
    bool dropMimeData(const QMimeData *datos, Qt::DropAction accion, int fila, int columna,
                      const QModelIndex &padre) override;

    // The short text of a cell, "1 Marrón · 2 Rosado o rojo".
    static QString textoDeRespuestas(int caracteristica, unsigned respuestas);

signals:
    // The species at row desde dragged to stand at row hasta of the list.
    void moverPedido(int desde, int hasta);

private:
    void alCambiar(Cambio cambio);
    static QVariant datosSinRespuesta(int rol);

    Documento &m_documento;
    const ImagenesRespuestas *m_imagenes = nullptr;
};
