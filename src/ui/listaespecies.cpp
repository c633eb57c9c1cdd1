#include "listaespecies.h"

#include "texto.h"

#include <QKeyEvent>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {

// Cuts a long entry before Qt measures or lays it out: both cost time in
// proportion to the text's length.
class TextoRecortado : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &valor, const QLocale &local) const override
    {
        return QStyledItemDelegate::displayText(texto::paraMostrar(valor.toString()), local);
    }
};

} // namespace

ListaEspecies::ListaEspecies(QWidget *padre)
    : QListView(padre), m_modelo(new QStringListModel(this))
{
    setModel(m_modelo);
    setItemDelegate(new TextoRecortado(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPalette paleta = palette();
    paleta.setColor(QPalette::Text, QColor(0, 0, 255));
    setPalette(paleta);

    connect(this, &QAbstractItemView::clicked, this, &ListaEspecies::eleccionDelUsuario);
}

void ListaEspecies::mostrar(const QStringList &entradas)
{
    m_modelo->setStringList(entradas);
}

void ListaEspecies::vaciar()
{
    m_modelo->setStringList({});
}

QStringList ListaEspecies::entradas() const
{
    return m_modelo->stringList();
}

int ListaEspecies::filaSeleccionada() const
{
    const QModelIndexList seleccion = selectionModel()->selectedIndexes();
    return seleccion.isEmpty() ? -1 : seleccion.first().row();
}

void ListaEspecies::keyPressEvent(QKeyEvent *evento)
{
    // A key chooses an entry when it selects another one (an arrow, Page
    // Down, Space on the entry that only has the focus) or when it is Enter on
    // the selected one, the keyboard's way to open it again.
    const int antes = filaSeleccionada();
    QListView::keyPressEvent(evento);
    const int despues = filaSeleccionada();
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (despues >= 0 && (despues != antes || intro))
        emit eleccionDelUsuario();
}
