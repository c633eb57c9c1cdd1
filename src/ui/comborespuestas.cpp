#include "comborespuestas.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// The style draws the label one pixel in from either side of its field.
constexpr int kMargenEtiqueta = 1;

} // namespace

ComboRespuestas::ComboRespuestas(QWidget *padre) : QComboBox(padre)
{
    connect(this, &QComboBox::currentTextChanged, this, &ComboRespuestas::mostrarTextoEntero);
    mostrarTextoEntero();
}

QString ComboRespuestas::textoDibujado() const
{
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    // The answers carry no icons: the label has the whole field.
    const QRect campo =
        style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(opcion.currentText, Qt::ElideRight,
                                    campo.width() - 2 * kMargenEtiqueta);
}

// QComboBox's own painting, with the label shortened.
void ComboRespuestas::paintEvent(QPaintEvent *)
{
    QStylePainter pintor(this);
    pintor.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opcion;
    initStyleOption(&opcion);
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
    opcion.currentText = textoDibujado();
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
}

void ComboRespuestas::mostrarTextoEntero()
{
    setToolTip(currentText());
    setAccessibleDescription(currentText());
}
