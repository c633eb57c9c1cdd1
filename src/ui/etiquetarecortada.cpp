/*
 * The full text is kept apart from the shown one. setTextoCompleto stores it, and every resize
 * cuts it again to the label's current content width, so the shown text follows the layout.
 */
#include "etiquetarecortada.h"

#include <QResizeEvent>

EtiquetaRecortada::EtiquetaRecortada(QWidget *padre) : QLabel(padre)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void EtiquetaRecortada::setTextoCompleto(const QString &texto)
{
    m_completo = texto;
    recortar();
}

QSize EtiquetaRecortada::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QSize EtiquetaRecortada::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 20, QLabel::sizeHint().height()};
}

void EtiquetaRecortada::resizeEvent(QResizeEvent *evento)
{
    QLabel::resizeEvent(evento);
    recortar();
}

void EtiquetaRecortada::recortar()
{
    const QString visible = fontMetrics().elidedText(m_completo, Qt::ElideRight, contentsRect().width());
    setText(visible);
    // A text that fits comes back unchanged and clears the tooltip; only a cut text carries the
    // whole one as its tooltip.
    setToolTip(visible == m_completo ? QString() : m_completo);
}
