/*
 * Builds a side panel's questions in a QFormLayout: for each characteristic it adds a wrapped
 * caption above a narrow QComboBox that lists that characteristic's answers. The drop-downs come
 * back in an array indexed by position, so the caller can read or set any characteristic's answer
 * without searching the form.
 */
#include "formulariopreguntas.h"

#include "nombrescontroles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

std::array<QComboBox *, kNumCaracteristicas> anadirPreguntas(QFormLayout *formulario, QWidget *padre,
                                                             const QString &prefijo,
                                                             ListaDeRespuestas lista)
{
    // Value-initialised, so any slot the loop does not fill stays nullptr.
    std::array<QComboBox *, kNumCaracteristicas> combos{};
    // Each caption goes on its own line above its drop-down, so a long caption wraps instead of
    // widening the panel.
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (const Caracteristica &c : caracteristicas()) {
        auto *combo = new QComboBox(padre);
        // Long answers would make the whole side of the window as wide as
        // they are: the closed drop-down shows what fits, the open list all.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The closed drop-down is sized for 16 characters.
        combo->setMinimumContentsLength(16);
        combo->setObjectName(prefijo + nombrescontroles::combo(c.posicion));
        switch (lista) {
        case ListaDeRespuestas::ComoLaVentana:
            combo->addItems(c.respuestas);
            break;
        case ListaDeRespuestas::CodigoYRespuesta:
            // Starts at 1, skipping the "¿?" entry, so drop-down row 0 holds table index 1, row 1
            // holds index 2, and so on.
            for (qsizetype i = 1; i < c.respuestas.size(); ++i)
                combo->addItem(QStringLiteral("%1 %2").arg(Caracteristica::codigoDeIndice(i)).arg(c.respuestas.at(i)));
            break;
        }
        combo->setAccessibleName(c.titulo.trimmed());
        auto *etiqueta = new QLabel(c.titulo.trimmed(), padre);
        etiqueta->setWordWrap(true);
        // Links the caption to its drop-down for keyboard focus and accessibility.
        etiqueta->setBuddy(combo);
        formulario->addRow(etiqueta, combo);
        // Positions count from 1, so position 1 lands in combos[0].
        combos[std::size_t(c.posicion - 1)] = combo;
    }
    return combos;
}
