/*
 * Shows the selected species' photograph under its title, with one button to propose a new image
 * file and one to ask for its removal. `mostrar` fills the pane for a species and `vaciar` clears
 * it. Files chosen in the dialog or dropped on the pane leave through `ficheroPropuesto`, and
 * removal leaves through `quitarPedido`. The pane itself never changes the photograph: the window
 * answers these signals and later calls `mostrar` again.
 */
#include "panelfoto.h"

#include "etiquetarecortada.h"
#include "examenfoto.h"
#include "texto.h"
#include "vistafoto.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

PanelFoto::PanelFoto(QWidget *padre)
    : QWidget(padre)
    , m_titulo(new EtiquetaRecortada(this))
    , m_vista(new VistaFoto(this))
    , m_poner(new QPushButton(QStringLiteral("&Poner fotografía…"), this))
    , m_quitar(new QPushButton(QStringLiteral("&Quitar fotografía"), this))
{
    setObjectName(QStringLiteral("panelFoto"));
    setAcceptDrops(true);
    m_vista->setObjectName(QStringLiteral("vistaFoto"));
    m_vista->setAccessibleName(QStringLiteral("Fotografía"));
    m_poner->setObjectName(QStringLiteral("ponerFoto"));
    m_quitar->setObjectName(QStringLiteral("quitarFoto"));
    m_poner->setToolTip(QStringLiteral("También puede arrastrar un fichero de imagen hasta aquí."));

    auto *botones = new QHBoxLayout;
    botones->addWidget(m_poner);
    botones->addWidget(m_quitar);
    botones->addStretch();
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_titulo);
    capas->addWidget(m_vista, 1);
    capas->addLayout(botones);

    connect(m_poner, &QPushButton::clicked, this, &PanelFoto::elegirFichero);
    connect(m_quitar, &QPushButton::clicked, this, &PanelFoto::quitarPedido);
    // Starts with no species: both buttons are disabled and drops are refused until `mostrar` is
    // first called.
    vaciar();
}

void PanelFoto::mostrar(const QString &especie, const QImage &foto)
{
    m_titulo->setTextoCompleto(texto::paraMostrar(especie));
    m_vista->setImagen(foto, QStringLiteral("Esta especie no tiene fotografía."));
    m_poner->setEnabled(true);
    // A null image means the species has no photograph, so there is nothing to remove.
    m_quitar->setEnabled(!foto.isNull());
    // Drops are accepted only while a species is shown; `vaciar` turns them off again.
    setAcceptDrops(true);
}

void PanelFoto::vaciar()
{
    m_titulo->setTextoCompleto({});
    m_vista->setImagen({}, QStringLiteral("Elija una especie."));
    m_poner->setEnabled(false);
    m_quitar->setEnabled(false);
    setAcceptDrops(false);
}

bool PanelFoto::hayFoto() const
{
    return !m_vista->imagen().isNull();
}

QImage PanelFoto::imagen() const
{
    return m_vista->imagen();
}

void PanelFoto::elegirFichero()
{
    const QString ruta = elegirFicheroDeImagen(this, QStringLiteral("Fotografía de la especie"));
    // An empty path emits nothing, so the window never receives a proposal without a file.
    if (!ruta.isEmpty())
        emit ficheroPropuesto(ruta);
}

void PanelFoto::dragEnterEvent(QDragEnterEvent *evento)
{
    // The drag is accepted only when `ficheroArrastrado` finds a file path in the dragged data.
    // Otherwise the drop is refused while the cursor is still over the pane.
    if (!ficheroArrastrado(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void PanelFoto::dropEvent(QDropEvent *evento)
{
    // The path is read again from the drop's own data, and an empty one is ignored without
    // accepting the event.
    const QString ruta = ficheroArrastrado(evento->mimeData());
    if (ruta.isEmpty())
        return;
    evento->acceptProposedAction();
    emit ficheroPropuesto(ruta);
}
