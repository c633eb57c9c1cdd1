/*
 * Tries the key with the six answer drop-downs that `anadirPreguntas` builds. On any change,
 * `actualizar` reads their texts, turns them into a pattern with `construirPatron` and passes it
 * to the `determinar` callback given at construction. The `Determinacion` it returns fills the
 * species list and the summary label. A third label, hidden when empty, shows the answers under
 * which the selected species is listed twice. The pane keeps no key of its own, so its results are
 * only as current as the callback.
 */
#include "panelprobar.h"

#include "formulariopreguntas.h"
#include "listaespecies.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

PanelProbar::PanelProbar(Determinar determinar, QWidget *padre)
    : QWidget(padre)
    , m_determinar(std::move(determinar))
    , m_resumen(new QLabel(this))
    , m_lista(new ListaEspecies(this))
    , m_repeticiones(new QLabel(this))
{
    setObjectName(QStringLiteral("panelProbar"));
    auto *formulario = new QFormLayout;
    m_combos = anadirPreguntas(formulario, this, QStringLiteral("probar"),
                               ListaDeRespuestas::ComoLaVentana);
    // Every change of answer lists again at once. The window also calls `actualizar` when the key
    // itself changes.
    for (QComboBox *combo : m_combos)
        connect(combo, &QComboBox::currentIndexChanged, this, &PanelProbar::actualizar);
    m_resumen->setObjectName(QStringLiteral("probarResumen"));
    m_resumen->setTextFormat(Qt::PlainText);
    m_lista->setObjectName(QStringLiteral("probarLista"));
    m_lista->setAccessibleName(QStringLiteral("Especies que listaría Tarnelo"));
    // The label's mnemonic, if it has one, moves focus to the list it summarises.
    m_resumen->setBuddy(m_lista);
    m_repeticiones->setObjectName(QStringLiteral("probarRepeticiones"));
    m_repeticiones->setTextFormat(Qt::PlainText);
    m_repeticiones->setWordWrap(true);

    auto *capas = new QVBoxLayout(this);
    capas->addLayout(formulario);
    capas->addWidget(m_resumen);
    capas->addWidget(m_lista, 1);
    capas->addWidget(m_repeticiones);
}

void PanelProbar::actualizar()
{
    TextosMostrados textos;
    // Texts are taken in the order of `m_combos`, one per characteristic, which is the order
    // `construirPatron` receives them in.
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        textos[i] = m_combos[i]->currentText();
    const Determinacion determinacion = m_determinar(construirPatron(textos));
    m_lista->mostrar(determinacion.lista);
    m_resumen->setText(determinacion.resumen);
}

void PanelProbar::setRepeticiones(const QString &texto)
{
    m_repeticiones->setText(texto);
    // Hidden when empty so that it takes no room under the list.
    m_repeticiones->setVisible(!texto.isEmpty());
}

QStringList PanelProbar::entradas() const
{
    return m_lista->entradas();
}

QString PanelProbar::resumen() const
{
    return m_resumen->text();
}
