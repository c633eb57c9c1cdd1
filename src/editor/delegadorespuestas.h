#pragma once

#include <QStyledItemDelegate>

class ImagenesRespuestas;

// Edits a grid cell with a SelectorRespuestas as tall as its answers, each
// beside its picture when it has one. The
// model is never written here: the chosen answers are handed on through
// respuestasElegidas, for the window to make an undo command of them.
class DelegadoRespuestas : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DelegadoRespuestas(const ImagenesRespuestas *imagenes, QObject *padre = nullptr)
        : QStyledItemDelegate(padre), m_imagenes(imagenes)
    {
    }

    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion,
                          const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo,
                      const QModelIndex &indice) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opcion,
                              const QModelIndex &indice) const override;

signals:
    void respuestasElegidas(const QModelIndex &indice, unsigned respuestas) const;

private:
    const ImagenesRespuestas *m_imagenes;
};
