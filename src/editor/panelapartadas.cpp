/*
 * Shows the key's set-aside lines in a three-column table (the source line number, the start of
 * the line's bytes decoded, and the checker's messages for it), and turns the two buttons, or
 * activating a row, into requests that carry the row's index. mostrar refills the whole table each
 * time and keeps the row that was current as close as the new count allows. elegir and elegida are
 * how the window sets and reads that row. Row i, clave.apartadas() entry i and
 * revision.mensajesDeApartada(i) all refer to the same line.
 */
#include "panelapartadas.h"

#include "lectorcodigos.h"
#include "texto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Enough bytes for the characters a window shows, at up to four bytes each.
constexpr qsizetype kBytesMostrados = 4 * texto::kCaracteresMostrados + 4;

// Every cell is selectable but not editable, and carries its whole text as a tooltip, since the
// column may cut it short.
QTableWidgetItem *celda(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(texto);
    return item;
}

} // namespace

PanelApartadas::PanelApartadas(QWidget *padre)
    : QWidget(padre)
    , m_tabla(new QTableWidget(0, 3, this))
    , m_corregir(new QPushButton(QStringLiteral("C&orregir línea…"), this))
    , m_borrar(new QPushButton(QStringLiteral("&Borrar línea"), this))
{
    setObjectName(QStringLiteral("panelApartadas"));
    m_tabla->setObjectName(QStringLiteral("tablaApartadas"));
    m_tabla->setHorizontalHeaderLabels(
        {QStringLiteral("Línea"), QStringLiteral("Texto"), QStringLiteral("Motivo")});
    m_tabla->verticalHeader()->hide();
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->setWordWrap(false);
    auto *etiqueta = new QLabel(QStringLiteral("&Líneas que no son registros de la rejilla:"), this);
    etiqueta->setBuddy(m_tabla);
    m_tabla->setAccessibleName(QStringLiteral("Líneas apartadas"));
    m_corregir->setObjectName(QStringLiteral("corregirApartada"));
    m_borrar->setObjectName(QStringLiteral("borrarApartada"));

    auto *botones = new QHBoxLayout;
    botones->addWidget(m_corregir);
    botones->addWidget(m_borrar);
    botones->addStretch();
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(etiqueta);
    capas->addWidget(m_tabla, 1);
    capas->addLayout(botones);

    // A click with no current row (an empty table, or nothing chosen) asks for nothing.
    connect(m_corregir, &QPushButton::clicked, this, [this] {
        if (elegida() >= 0)
            emit corregirPedido(elegida());
    });
    connect(m_borrar, &QPushButton::clicked, this, [this] {
        if (elegida() >= 0)
            emit borrarPedido(elegida());
    });
    // Activating a row (double click, Enter) asks for that line to be fixed, as the first button
    // does.
    connect(m_tabla, &QTableWidget::cellActivated, this, [this](int fila) { emit corregirPedido(fila); });
}

void PanelApartadas::mostrar(const Clave &clave, const RevisionClave &revision)
{
    // The current row is read before setRowCount, which can drop it. With row 4 current and the
    // list now three lines long, qBound chooses row 2; with no row current (-1), it chooses row 0.
    const int antes = elegida();
    const QList<LineaApartada> &lineas = clave.apartadas();
    m_tabla->setRowCount(int(lineas.size()));
    for (int i = 0; i < lineas.size(); ++i) {
        const LineaApartada &linea = lineas.at(i);
        // A line number of zero or less means the line has no source line, and it is shown as
        // "nueva".
        m_tabla->setItem(i, 0, celda(linea.lineaOrigen > 0 ? QString::number(linea.lineaOrigen)
                                                           : QStringLiteral("nueva")));
        // No more of a line than can be shown is decoded: a broken file's
        // line can be megabytes long.
        const QByteArrayView principio = QByteArrayView(linea.bytes)
            .first(qMin(linea.bytes.size(), kBytesMostrados));
        m_tabla->setItem(i, 1, celda(texto::paraMostrar(decodificarNombre(principio))));
        // Row i's messages are those the checker gives for set-aside line i, joined by semicolons.
        m_tabla->setItem(i, 2, celda(texto::paraMostrar(revision.mensajesDeApartada(i).join(QStringLiteral("; ")))));
    }
    if (!lineas.isEmpty())
        elegir(qBound(0, antes, int(lineas.size()) - 1));
    // With no lines, no row is chosen and both buttons are off.
    m_corregir->setEnabled(!lineas.isEmpty());
    m_borrar->setEnabled(!lineas.isEmpty());
}

void PanelApartadas::elegir(int indice)
{
    m_tabla->selectRow(indice);
    m_tabla->setCurrentCell(indice, 1);
}

int PanelApartadas::elegida() const
{
    return m_tabla->currentRow();
}
