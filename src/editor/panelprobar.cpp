#include "panelprobar.h"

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
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (const Caracteristica &c : caracteristicas()) {
        auto *combo = new QComboBox(this);
        // Long answers would make the whole side of the window as wide as
        // they are: the closed drop-down shows what fits, the open list all.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(16);
        combo->setObjectName(QStringLiteral("probar") + c.combo);
        combo->addItems(c.respuestas);
        combo->setAccessibleName(c.titulo);
        auto *etiqueta = new QLabel(c.titulo.trimmed(), this);
        etiqueta->setWordWrap(true);
        etiqueta->setBuddy(combo);
        formulario->addRow(etiqueta, combo);
        m_combos[std::size_t(c.posicion - 1)] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, &PanelProbar::actualizar);
    }
    m_resumen->setObjectName(QStringLiteral("probarResumen"));
    m_resumen->setTextFormat(Qt::PlainText);
    m_lista->setObjectName(QStringLiteral("probarLista"));
    m_lista->setAccessibleName(QStringLiteral("Especies que listaría Tarnelo"));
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
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        textos[i] = m_combos[i]->currentText();
    const Determinacion determinacion = m_determinar(construirPatron(textos));
    m_lista->mostrar(determinacion.lista);
    m_resumen->setText(determinacion.resumen);
}

void PanelProbar::setRepeticiones(const QString &texto)
{
    m_repeticiones->setText(texto);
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
