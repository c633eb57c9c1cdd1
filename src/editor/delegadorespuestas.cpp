/*
 * Edits a grid cell's answers in a pop-up selector: createEditor builds one for the cell's
 * characteristic, setEditorData loads the cell's answers, updateEditorGeometry lays it over the
 * cell inside the view, and setModelData emits respuestasElegidas only when the answers differ,
 * never touching the model.
 */
#include "delegadorespuestas.h"

#include "modelorejilla.h"
#include "selectorrespuestas.h"

QWidget *DelegadoRespuestas::createEditor(QWidget *padre, const QStyleOptionViewItem &,
                                          const QModelIndex &indice) const
{
    auto *selector = new SelectorRespuestas(ModeloRejilla::caracteristicaDe(indice.column()), m_imagenes, padre);
    // Above the rows below it, which it covers while open.
    selector->setAutoFillBackground(true);
    return selector;
}

void DelegadoRespuestas::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    static_cast<SelectorRespuestas *>(editor)->setMarcadas(
        indice.data(ModeloRejilla::kRolRespuestas).toUInt());
}

void DelegadoRespuestas::setModelData(QWidget *editor, QAbstractItemModel *,
                                      const QModelIndex &indice) const
{
    const unsigned elegidas = static_cast<SelectorRespuestas *>(editor)->marcadas();
    // Unchanged answers emit nothing, so closing the selector without a change adds no undo step.
    if (elegidas != indice.data(ModeloRejilla::kRolRespuestas).toUInt())
        emit respuestasElegidas(indice, elegidas);
}

void DelegadoRespuestas::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opcion,
                                              const QModelIndex &) const
{
    QRect lugar(opcion.rect.topLeft(), editor->sizeHint());
    lugar.setWidth(qMax(lugar.width(), opcion.rect.width()));
    // Kept within the grid: a cell near the bottom opens upwards.
    if (const QWidget *vista = editor->parentWidget()) {
        // Example: a 20-pixel cell at y 580 in a 600-pixel view with a 200-pixel editor would end
        // at 779, so it moves to span 400 to 599; the qMax keeps the cell covered when the cell
        // itself reaches past the view.
        if (lugar.bottom() > vista->height())
            lugar.moveBottom(qMax(opcion.rect.bottom(), vista->height() - 1));
        if (lugar.right() > vista->width())
            lugar.moveRight(vista->width() - 1);
    }
    editor->setGeometry(lugar);
}
