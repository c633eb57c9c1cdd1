/*
 * Builds a checkable list item for each answer after the first, with its code as tooltip and its
 * thumbnail when the picture store has one. Checked items map to bits: row i is bit i.
 * `alCambiarMarca` checks an item again when unchecking it would leave none checked. `setMarcadas`
 * blocks signals, so loading a value never triggers that rule.
 */
#include "selectorrespuestas.h"

#include "caracteristicas.h"
#include "imagenesrespuestas.h"

#include <QScrollBar>

SelectorRespuestas::SelectorRespuestas(int caracteristica, const ImagenesRespuestas *imagenes,
                                       QWidget *padre)
    : QListWidget(padre), m_caracteristica(caracteristica)
{
    const Caracteristica &c = caracteristicas()[std::size_t(caracteristica)];
    setObjectName(QStringLiteral("selectorRespuestas"));
    setAccessibleName(c.titulo);
    bool conImagenes = false;
    // The first answer is "¿?": the hunter's, never a species'.
    for (qsizetype i = 1; i < c.respuestas.size(); ++i) {
        auto *item = new QListWidgetItem(c.respuestas.at(i), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(QStringLiteral("Código %1").arg(Caracteristica::codigoDeIndice(i)));
        // The answer at index i is row i − 1, and the store is asked by that row number.
        if (imagenes && imagenes->hayImagen(caracteristica, int(i) - 1)) {
            item->setIcon(imagenes->icono(caracteristica, int(i) - 1));
            conImagenes = true;
        }
    }
    // The icon size is set only if some answer has a picture, so lists without pictures keep the
    // default row height.
    if (conImagenes)
        setIconSize({ImagenesRespuestas::kLadoMiniatura, ImagenesRespuestas::kLadoMiniatura});
    // The keyboard starts on the first answer.
    setCurrentRow(0);
    connect(this, &QListWidget::itemChanged, this, &SelectorRespuestas::alCambiarMarca);
}

void SelectorRespuestas::setMarcadas(unsigned codigos)
{
    const QSignalBlocker bloqueo(this);
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(codigos & (1u << i) ? Qt::Checked : Qt::Unchecked);
}

unsigned SelectorRespuestas::marcadas() const
{
    unsigned codigos = 0;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked)
            codigos |= 1u << i;
    }
    return codigos;
}

void SelectorRespuestas::alCambiarMarca(QListWidgetItem *cambiado)
{
    // `marcadas()` already reflects the change, so 0 means this was the last checked answer. It is
    // checked again under a blocker so that `itemChanged` does not re-enter.
    if (cambiado->checkState() == Qt::Unchecked && marcadas() == 0) {
        const QSignalBlocker bloqueo(this);
        cambiado->setCheckState(Qt::Checked);
    }
}

QSize SelectorRespuestas::sizeHint() const
{
    // Assumes every row is as tall as the first. The width adds the vertical scroll bar so the
    // text is not clipped if one appears.
    const int alto = count() > 0 ? sizeHintForRow(0) * count() : 0;
    return {sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
            alto + 2 * frameWidth()};
}
