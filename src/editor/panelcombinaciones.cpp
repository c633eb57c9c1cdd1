/*
 * Lists the selected species' combinations and keeps a row of drop-downs, one per characteristic,
 * that can read or form one combination. Each list entry shows the combination's code text, then
 * each characteristic's answer text. Choosing a row in the list sets the drop-downs to it, so a
 * listed combination can be changed there and added as a new one. The buttons only emit requests:
 * anadirPedido carries the drop-downs' combination, quitarPedido the listed one, and
 * completarPedido nothing. The panel changes no species itself and waits for mostrar to be called
 * again. m_mostradas is its own list of what is shown, so list rows and combinations match by
 * index.
 */
#include "panelcombinaciones.h"

#include "texto.h"

#include "formulariopreguntas.h"
#include "modelorejilla.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each code c is passed as the one-bit mask 1 << c, so for code 2 the text is asked for mask 4.
QString descripcion(const Combinacion &combinacion)
{
    QStringList partes;
    for (int i = 0; i < kNumCaracteristicas; ++i)
        partes << ModeloRejilla::textoDeRespuestas(i, 1u << combinacion.codigos[std::size_t(i)]);
    return QString::fromLatin1(combinacion.comoTexto()) + QStringLiteral("  ") + partes.join(QStringLiteral(" | "));
}

} // namespace

PanelCombinaciones::PanelCombinaciones(QWidget *padre)
    : QWidget(padre)
    , m_estado(new QLabel(this))
    , m_lista(new QListWidget(this))
    , m_anadir(new QPushButton(QStringLiteral("&Añadir combinación"), this))
    , m_quitar(new QPushButton(QStringLiteral("Q&uitar combinación"), this))
    , m_completar(new QPushButton(QStringLiteral("&Completar producto"), this))
{
    setObjectName(QStringLiteral("panelCombinaciones"));
    m_estado->setWordWrap(true);
    m_estado->setTextFormat(Qt::PlainText);
    m_lista->setObjectName(QStringLiteral("listaCombinaciones"));
    m_lista->setAccessibleName(QStringLiteral("Combinaciones de la especie"));
    m_estado->setBuddy(m_lista);
    m_anadir->setObjectName(QStringLiteral("anadirCombinacion"));
    m_quitar->setObjectName(QStringLiteral("quitarCombinacion"));
    m_completar->setObjectName(QStringLiteral("completarProducto"));
    m_completar->setToolTip(QStringLiteral("Da a la especie todas las combinaciones de sus respuestas."));

    auto *formulario = new QFormLayout;
    // One drop-down per characteristic. A drop-down's index is the answer's code, which is how
    // combinacionElegida reads it and elegirCombinacion sets it.
    m_combos = anadirPreguntas(formulario, this, QStringLiteral("nueva"),
                               ListaDeRespuestas::CodigoYRespuesta);

    auto *botones = new QHBoxLayout;
    botones->addWidget(m_anadir);
    botones->addWidget(m_quitar);
    botones->addWidget(m_completar);
    botones->addStretch();
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_estado);
    capas->addWidget(m_lista, 1);
    capas->addLayout(formulario);
    capas->addLayout(botones);

    connect(m_anadir, &QPushButton::clicked, this, [this] { emit anadirPedido(combinacionElegida()); });
    connect(m_quitar, &QPushButton::clicked, this, &PanelCombinaciones::quitarSeleccionada);
    connect(m_completar, &QPushButton::clicked, this, &PanelCombinaciones::completarPedido);
    // A row outside m_mostradas, such as -1 while the list is being cleared, leaves the drop-downs
    // as they are.
    connect(m_lista, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0 && fila < m_mostradas.size())
            elegirCombinacion(m_mostradas.at(fila));
    });
    // Starts with no species: all three buttons are off, and the prompt asks for a species to be
    // chosen.
    mostrar(nullptr);
}

void PanelCombinaciones::mostrar(const Especie *especie)
{
    // The row current before the refill is kept within the new count. Row 5 of a list now four
    // long becomes row 3; with no row current, the first row is chosen.
    const int fila = m_lista->currentRow();
    m_lista->clear();
    // A null especie empties the list.
    m_mostradas = especie ? especie->combinaciones : QList<Combinacion>();
    for (const Combinacion &c : std::as_const(m_mostradas))
        m_lista->addItem(descripcion(c));
    if (!m_mostradas.isEmpty())
        m_lista->setCurrentRow(qBound(0, fila, int(m_mostradas.size()) - 1));
    const bool producto = especie && especie->esProductoCompleto();
    const QString combinaciones = texto::cantidad(m_mostradas.size(), QStringLiteral("combinación"),
                                                  QStringLiteral("combinaciones"));
    if (!especie)
        m_estado->setText(QStringLiteral("Elija una especie."));
    else if (producto)
        m_estado->setText(QStringLiteral("%1: todas las de sus respuestas.").arg(combinaciones));
    else
        m_estado->setText(QStringLiteral("%1, no todas las de sus respuestas.").arg(combinaciones));
    // Removing needs at least two combinations, so a species' only one cannot be removed.
    // Completing is offered only while the species is not yet the full product.
    m_anadir->setEnabled(especie);
    m_quitar->setEnabled(m_mostradas.size() > 1);
    m_completar->setEnabled(especie && !producto);
}

Combinacion PanelCombinaciones::combinacionElegida() const
{
    Combinacion combinacion;
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        combinacion.codigos[i] = quint8(m_combos[i]->currentIndex());
    return combinacion;
}

void PanelCombinaciones::elegirCombinacion(const Combinacion &combinacion)
{
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        m_combos[i]->setCurrentIndex(combinacion.codigos[i]);
}

void PanelCombinaciones::quitarSeleccionada()
{
    // quitarPedido carries the combination itself, as shown at the last mostrar, not the row
    // number.
    const int fila = m_lista->currentRow();
    if (fila >= 0 && fila < m_mostradas.size())
        emit quitarPedido(m_mostradas.at(fila));
}
