/*
 * Two filters, both children of the combo, do the discarding. The one on the combo drops Enter;
 * the one on its popup view lets Enter through so it still picks. Text committed by an input
 * method is swallowed as well.
 */
#include "tecleocombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

bool esCaracterEscrito(const QKeyEvent &tecla)
{
    const QString texto = tecla.text();
    // Keys with empty text, such as arrows, Home or F4, pass through. So do keys with any
    // non-printable character, such as Tab or Escape.
    return !texto.isEmpty()
        && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isPrint(); });
}

// Installed on the drop-down itself, or on the view of its open list.
class FiltroTecleo : public QObject
{
public:
    FiltroTecleo(QObject *padre, bool enLista) : QObject(padre), m_enLista(enLista) {}

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress)
            return descartada(*static_cast<QKeyEvent *>(evento));
        if (evento->type() == QEvent::InputMethod)
            return !static_cast<QInputMethodEvent *>(evento)->commitString().isEmpty();
        return false;
    }

private:
    bool descartada(const QKeyEvent &tecla) const
    {
        switch (tecla.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Space:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return !m_enLista;
        default:
            return esCaracterEscrito(tecla);
        }
    }

    const bool m_enLista;
};

} // namespace

void descartarTecleo(QComboBox &combo)
{
    combo.installEventFilter(new FiltroTecleo(&combo, false));
    combo.view()->installEventFilter(new FiltroTecleo(&combo, true));
}
