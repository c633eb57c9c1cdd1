// The editor window's panels: made, brought forward from the Ver menu, and
// filled with what the selected species has beside the key.

#include "ventanaeditor.h"

#include "adjuntos.h"
#include "lecturaficha.h"
#include "panelapartadas.h"
#include "panelcombinaciones.h"
#include "panelcomprobaciones.h"
#include "panelficha.h"
#include "panelfoto.h"
#include "panelprobar.h"
#include "panelrespuestas.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

// Wraps contenido in a dock in the given area and adds a checkable Ver menu entry with the same
// title. The widget also takes the title, without its mnemonic's &, as its accessible name. The
// returned dock is the caller's to tabify or raise.
QDockWidget *VentanaEditor::nuevoPanel(const QString &titulo, const QString &nombre,
                                       QWidget *contenido, Qt::DockWidgetArea zona)
{
    auto *panel = new QDockWidget(titulo, this);
    panel->setObjectName(nombre);
    panel->setWidget(contenido);
    contenido->setAccessibleName(QString(titulo).remove(u'&'));
    addDockWidget(zona, panel);
    // Choosing a panel that lies behind another's tab brings it forward, with
    // the keyboard in it, rather than hiding it: the menu is the keyboard's
    // way to every panel.
    QAction *ver = m_menuVer->addAction(titulo);
    ver->setObjectName(nombre + QStringLiteral("Ver"));
    ver->setCheckable(true);
    ver->setChecked(true);
    // marcada is false when the entry is unticked. If the panel is shown but wholly covered by
    // another tab, that is still taken as a request to bring it up.
    connect(ver, &QAction::triggered, this, [panel, ver, contenido](bool marcada) {
        // A dock that is not hidden but has an empty visible region lies under another dock's tab.
        const bool tapado = !panel->isHidden() && panel->visibleRegion().isEmpty();
        if (!marcada && !tapado) {
            panel->hide();
            return;
        }
        // After unticking a covered panel, the entry is ticked again, since the panel stays shown.
        ver->setChecked(true);
        panel->show();
        panel->raise();
        // Focus goes to the first enabled child that takes Tab focus, in findChildren's order. If
        // no child does, focus stays where it was.
        for (QWidget *hijo : contenido->findChildren<QWidget *>()) {
            if (hijo->isEnabled() && (hijo->focusPolicy() & Qt::TabFocus)) {
                hijo->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        }
    });
    // The tick follows the dock however it is shown or closed, including by its own close button.
    // A dock moved behind another tab is not hidden, so its tick stays.
    connect(panel, &QDockWidget::visibilityChanged, ver, [panel, ver] { ver->setChecked(!panel->isHidden()); });
    return panel;
}

void VentanaEditor::crearPaneles()
{
    QDockWidget *foto = nuevoPanel(QStringLiteral("Fotografía"), QStringLiteral("panelFotoDock"),
                                   m_foto, Qt::RightDockWidgetArea);
    m_panelFicha = nuevoPanel(QStringLiteral("Ficha"), QStringLiteral("panelFichaDock"), m_ficha,
                                    Qt::RightDockWidgetArea);
    QDockWidget *respuestas = nuevoPanel(QStringLiteral("Respuestas"), QStringLiteral("panelRespuestasDock"),
                                         m_imagenesRespuestas, Qt::RightDockWidgetArea);
    QDockWidget *combinaciones = nuevoPanel(QStringLiteral("Combinaciones"),
                                            QStringLiteral("panelCombinacionesDock"),
                                            m_combinaciones, Qt::RightDockWidgetArea);
    m_panelProbar = nuevoPanel(QStringLiteral("Probar"), QStringLiteral("panelProbarDock"), m_probar,
                               Qt::RightDockWidgetArea);
    // The five right-hand panels share one tab group, with the photograph in front.
    tabifyDockWidget(foto, m_panelFicha);
    tabifyDockWidget(m_panelFicha, respuestas);
    tabifyDockWidget(respuestas, combinaciones);
    tabifyDockWidget(combinaciones, m_panelProbar);
    foto->raise();
    QDockWidget *comprobaciones = nuevoPanel(QStringLiteral("Comprobaciones"),
                                             QStringLiteral("panelComprobacionesDock"),
                                             m_comprobaciones, Qt::BottomDockWidgetArea);
    m_panelApartadas = nuevoPanel(QStringLiteral("Líneas apartadas"),
                                  QStringLiteral("panelApartadasDock"), m_apartadas,
                                  Qt::BottomDockWidgetArea);
    tabifyDockWidget(comprobaciones, m_panelApartadas);
    comprobaciones->raise();
    // The answers panel is told its dock area every time the dock is moved.
    connect(respuestas, &QDockWidget::dockLocationChanged, m_imagenesRespuestas,
            &PanelRespuestas::ponerEnZona);
    // The grid has the room: the side panels run the window's full height.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    // Coming into sight refreshes the panel, so whatever changed while it was behind another tab
    // is shown.
    connect(m_panelProbar, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            actualizarProbar();
    });
    // mostrarFicha does nothing while the sheet is out of sight, so it must run again when the
    // sheet appears.
    connect(m_panelFicha, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            mostrarFicha();
    });
}

void VentanaEditor::mostrarFoto()
{
    // A row outside the key (none chosen, or an index past the end) empties the panel rather than
    // showing a wrong photograph.
    const int fila = filaElegida();
    const Clave &clave = m_documento.clave();
    if (fila < 0 || fila >= clave.numEspecies()) {
        m_foto->vaciar();
        return;
    }
    const QString &nombre = clave.especie(fila).nombre;
    m_foto->mostrar(nombre, cargarImagen(m_documento.fotos(), nombre));
}

void VentanaEditor::mostrarFicha()
{
    // Offering every species as a look-alike costs a moment on a large key:
    // only while the sheet is shown.
    if (!m_panelFicha || m_panelFicha->visibleRegion().isEmpty())
        return;
    const int fila = filaElegida();
    const Clave &clave = m_documento.clave();
    if (fila < 0 || fila >= clave.numEspecies()) {
        m_ficha->vaciar();
        return;
    }
    // Every species in key order. mostrarParecidas leaves out the shown species and any repeated
    // name.
    QStringList especies;
    especies.reserve(clave.numEspecies());
    for (const Especie &especie : clave.especies())
        especies.append(especie.nombre);
    const QString &nombre = clave.especie(fila).nombre;
    m_ficha->mostrar(nombre, leerFichaDe(m_documento.adjuntos(TipoAdjunto::Ficha), nombre), especies);
}
