/*
 * Edits a species' sheet: its edibility in a drop-down, its look-alikes as ticks in a list of the
 * key's other species, and its text as paragraphs. mostrar and vaciar fill the fields with
 * m_mostrando set, so the change signals they cause emit nothing. Any other change goes through
 * editado, which rebuilds the whole sheet from the fields with ficha() and emits it with the field
 * changed and a burst number. That number grows at each step meant to be undone on its own and
 * stays the same while typing runs on, which lets the window merge one burst's commands. The event
 * filter on the text ends a burst whenever focus leaves or enters it.
 */
#include "panelficha.h"

#include "etiquetarecortada.h"
#include "texto.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A pause this long ends a burst of typing: what follows is another step to undo.
constexpr qint64 kPausaEntreRafagasMs = 2000;

// A std::string_view need not end in a zero byte, so the length is passed along with the data.
QString deUtf8(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

} // namespace

PanelFicha::PanelFicha(QWidget *padre)
    : QWidget(padre)
    , m_titulo(new EtiquetaRecortada(this))
    , m_comestibilidad(new QComboBox(this))
    , m_parecidas(new QListWidget(this))
    , m_texto(new QPlainTextEdit(this))
    , m_elegidas(new QLabel(this))
    , m_avisos(new QLabel(this))
{
    setObjectName(QStringLiteral("panelFicha"));
    m_comestibilidad->setObjectName(QStringLiteral("comestibilidad"));
    m_parecidas->setObjectName(QStringLiteral("parecidas"));
    m_texto->setObjectName(QStringLiteral("textoFicha"));
    m_avisos->setObjectName(QStringLiteral("avisosFicha"));
    m_comestibilidad->setAccessibleName(QStringLiteral("Comestibilidad"));
    m_parecidas->setAccessibleName(QStringLiteral("Se confunde con"));
    m_texto->setAccessibleName(QStringLiteral("Texto de la ficha"));
    m_avisos->setWordWrap(true);
    m_elegidas->setObjectName(QStringLiteral("parecidasElegidas"));
    m_elegidas->setWordWrap(true);
    QFont negrita = m_titulo->font();
    negrita.setBold(true);
    m_titulo->setFont(negrita);
    m_texto->setTabChangesFocus(true);
    m_texto->setPlaceholderText(QStringLiteral("Descripción, hábitat, época… Los párrafos, separados por una línea en blanco."));

    // Index 0 means "not stated". Every entry holds its Comestibilidad value as data, which
    // ficha() reads back.
    m_comestibilidad->addItem(QStringLiteral("(sin indicar)"), int(motor::Comestibilidad::NoIndicada));
    for (const motor::PalabraDeComestibilidad &p : motor::kComestibilidades)
        m_comestibilidad->addItem(deUtf8(p.simbolo) + u' ' + deUtf8(p.rotulo), int(p.valor));

    // The fields take the panel's whole width, each under its label.
    auto *formulario = new QFormLayout;
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    formulario->addRow(QStringLiteral("Co&mestibilidad:"), m_comestibilidad);
    formulario->addRow(QStringLiteral("Se con&funde con:"), m_parecidas);
    formulario->addRow(m_elegidas);
    formulario->addRow(QStringLiteral("&Texto:"), m_texto);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_titulo);
    capas->addLayout(formulario, 1);
    capas->addWidget(m_avisos);

    connect(m_comestibilidad, &QComboBox::currentIndexChanged, this,
            [this] { editado(Campo::Comestibilidad); });
    connect(m_parecidas, &QListWidget::itemChanged, this, [this] {
        mostrarElegidas();
        editado(Campo::Parecidas);
    });
    // textChanged also fires for setPlainText and clear, and m_mostrando keeps those from counting
    // as edits.
    connect(m_texto, &QPlainTextEdit::textChanged, this, [this] { editado(Campo::Texto); });
    // Leaving the text and coming back starts another step to undo.
    m_texto->installEventFilter(this);
    vaciar();
}

void PanelFicha::setActivo(bool activo)
{
    m_comestibilidad->setEnabled(activo);
    m_parecidas->setEnabled(activo);
    m_texto->setEnabled(activo);
}

void PanelFicha::vaciar()
{
    // Clearing m_especie makes the next species shown count as another one, so its list opens at
    // its first look-alike.
    m_mostrando = true;
    m_titulo->setTextoCompleto(QStringLiteral("Elija una especie."));
    m_comestibilidad->setCurrentIndex(0);
    m_parecidas->clear();
    m_especie.clear();
    m_elegidas->clear();
    m_texto->clear();
    m_avisos->hide();
    // The fields stay disabled until a species is shown.
    setActivo(false);
    m_mostrando = false;
}

void PanelFicha::mostrar(const QString &especie, const motor::FichaLeida &leida, const QStringList &especies)
{
    m_mostrando = true;
    setActivo(true);
    m_titulo->setTextoCompleto(texto::paraMostrar(especie));
    // A value the drop-down lacks makes findData return -1, which shows as index 0, "(sin
    // indicar)".
    m_comestibilidad->setCurrentIndex(qMax(0, m_comestibilidad->findData(int(leida.ficha.comestibilidad))));
    mostrarParecidas(especie, leida.ficha.parecidas, especies);
    // The text as typed is kept while it says what the sheet says: a blank
    // line just typed starts a paragraph that is not there yet.
    if (motor::parrafosDeTexto(m_texto->toPlainText().toStdString()) != leida.ficha.parrafos)
        m_texto->setPlainText(QString::fromStdString(motor::textoDeParrafos(leida.ficha.parrafos)));
    // Each finding from reading the sheet is listed as "Línea n: message". The label is hidden
    // when there are none.
    QStringList avisos;
    for (const motor::HallazgoFicha &h : leida.hallazgos)
        avisos << QStringLiteral("Línea %1: %2").arg(h.linea).arg(QString::fromStdString(h.mensaje));
    m_avisos->setText(avisos.join(u'\n'));
    m_avisos->setVisible(!avisos.isEmpty());
    m_mostrando = false;
}

void PanelFicha::mostrarParecidas(const QString &especie, const std::vector<std::string> &parecidas,
                                  const QStringList &especies)
{
    QStringList elegidas;
    for (const std::string &nombre : parecidas)
        elegidas << QString::fromStdString(nombre);
    QStringList nombres;
    // The key's other species in key order, each listed once, without the one being shown.
    for (const QString &nombre : especies) {
        if (nombre != especie && !nombres.contains(nombre))
            nombres << nombre;
    }
    // A look-alike the key does not hold stays, ticked, to be unticked.
    for (const QString &nombre : std::as_const(elegidas)) {
        if (!nombres.contains(nombre))
            nombres << nombre;
    }
    const int actual = m_parecidas->currentRow();
    m_parecidas->clear();
    for (const QString &nombre : std::as_const(nombres)) {
        // fuera marks names that come only from the sheet, and their label says so. UserRole keeps
        // the bare name, which ficha() writes back, so the label text never reaches the sheet.
        const bool fuera = !especies.contains(nombre);
        auto *item = new QListWidgetItem(
            fuera ? QStringLiteral("%1 (no está en la clave)").arg(texto::paraMostrar(nombre))
                  : texto::paraMostrar(nombre),
            m_parecidas);
        item->setData(Qt::UserRole, nombre);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(elegidas.contains(nombre) ? Qt::Checked : Qt::Unchecked);
    }
    // Another species' sheet opens at its first look-alike, in sight.
    int fila = especie == m_especie ? actual : 0;
    if (especie != m_especie) {
        for (int i = 0; i < m_parecidas->count(); ++i) {
            if (m_parecidas->item(i)->checkState() == Qt::Checked) {
                fila = i;
                break;
            }
        }
    }
    // Remembered for the next mostrar, to tell a refill from another species.
    m_especie = especie;
    // A key of one species offers no look-alike at all.
    if (m_parecidas->count() > 0)
        m_parecidas->setCurrentRow(qBound(0, fila, m_parecidas->count() - 1));
    // The chosen look-alike is centred so it is in sight even in a long list.
    if (m_parecidas->currentItem())
        m_parecidas->scrollToItem(m_parecidas->currentItem(), QAbstractItemView::PositionAtCenter);
    mostrarElegidas();
}

// The ticked names, gathered: in a long list they lie far apart.
void PanelFicha::mostrarElegidas()
{
    QStringList nombres;
    for (int i = 0; i < m_parecidas->count(); ++i) {
        if (m_parecidas->item(i)->checkState() == Qt::Checked)
            nombres << m_parecidas->item(i)->text();
    }
    m_elegidas->setText(nombres.isEmpty() ? QStringLiteral("Ninguna elegida.")
                                          : QStringLiteral("Elegidas: ") + nombres.join(QStringLiteral("; ")));
}

// Built wholly from the fields, so what editado emits is always the whole sheet. Names come from
// UserRole, and paragraphs are parsed from the text the same way mostrar compares them.
motor::Ficha PanelFicha::ficha() const
{
    motor::Ficha ficha;
    ficha.comestibilidad = motor::Comestibilidad(m_comestibilidad->currentData().toInt());
    for (int i = 0; i < m_parecidas->count(); ++i) {
        const QListWidgetItem *item = m_parecidas->item(i);
        if (item->checkState() == Qt::Checked)
            ficha.parecidas.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    ficha.parrafos = motor::parrafosDeTexto(m_texto->toPlainText().toStdString());
    return ficha;
}

void PanelFicha::editado(Campo campo)
{
    if (m_mostrando)
        return;
    // Only typing runs on in one step; a choice is a step of its own.
    const bool sigue = campo == Campo::Texto && m_ultimoCampo == Campo::Texto && m_ultimaTecla.isValid()
        && m_ultimaTecla.elapsed() < kPausaEntreRafagasMs;
    if (!sigue)
        ++m_rafaga;
    // Every edit restarts the timer, so the pause is measured from the last keystroke, not the
    // first.
    m_ultimoCampo = campo;
    m_ultimaTecla.start();
    emit fichaEditada(ficha(), campo, m_rafaga);
}

bool PanelFicha::eventFilter(QObject *objeto, QEvent *evento)
{
    // Focus in and focus out both end the burst, and the event is then passed on.
    if (objeto == m_texto && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        m_ultimaTecla.invalidate();
    // QWidget::eventFilter filters nothing, so the text box still receives the focus event.
    return QWidget::eventFilter(objeto, evento);
}
