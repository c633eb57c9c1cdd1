/*
 * Lets the author browse one characteristic's answers with their thumbnails from
 * `ImagenesRespuestas`, see the chosen one large, and ask for its picture to be set or removed.
 * The combo picks the characteristic and refills the list; the list's current row picks the answer
 * shown in the `VistaFoto`. Requests leave through `ficheroPropuesto` and `quitarPedido`, carrying
 * the characteristic index and the answer code. The store's `cambiadas` signal refills the list.
 * While inactive, no pictures are read, both buttons are disabled and drops are refused.
 */
#include "panelrespuestas.h"

#include "caracteristicas.h"
#include "examenfoto.h"
#include "imagenesrespuestas.h"
#include "vistafoto.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Role under which each list item keeps its answer code, which `codigo()` reads back from the
// current item.
constexpr int kRolCodigo = Qt::UserRole;

// An empty frame where an answer without a picture would show one, so that
// the words stay in line and the gap is seen.
QIcon iconoSinImagen(const QPalette &paleta)
{
    const int lado = ImagenesRespuestas::kLadoMiniatura;
    QPixmap hueco(lado, lado);
    hueco.fill(Qt::transparent);
    QPainter pintor(&hueco);
    pintor.setPen(QPen(paleta.color(QPalette::Disabled, QPalette::Text), 1, Qt::DashLine));
    // Insets the dashed frame from the thumbnail's edges so that it reads as an empty slot, not as
    // a border.
    pintor.drawRect(hueco.rect().adjusted(4, 4, -5, -5));
    return QIcon(hueco);
}

} // namespace

PanelRespuestas::PanelRespuestas(const ImagenesRespuestas &imagenes, QWidget *padre)
    : QWidget(padre)
    , m_imagenes(imagenes)
    , m_caracteristicas(new QComboBox(this))
    , m_respuestas(new QListWidget(this))
    , m_vista(new VistaFoto(this))
    , m_poner(new QPushButton(QStringLiteral("&Poner imagen…"), this))
    , m_quitar(new QPushButton(QStringLiteral("&Quitar imagen"), this))
{
    setObjectName(QStringLiteral("panelRespuestas"));
    m_caracteristicas->setObjectName(QStringLiteral("caracteristicaImagenes"));
    m_respuestas->setObjectName(QStringLiteral("respuestasImagenes"));
    m_caracteristicas->setAccessibleName(QStringLiteral("Característica"));
    m_respuestas->setAccessibleName(QStringLiteral("Respuestas"));
    // Thumbnails and placeholders share this size, so every row's words start at the same place.
    m_respuestas->setIconSize({ImagenesRespuestas::kLadoMiniatura, ImagenesRespuestas::kLadoMiniatura});
    m_vista->setObjectName(QStringLiteral("vistaImagenRespuesta"));
    m_vista->setAccessibleName(QStringLiteral("Imagen de la respuesta"));
    m_poner->setObjectName(QStringLiteral("ponerImagenRespuesta"));
    m_quitar->setObjectName(QStringLiteral("quitarImagenRespuesta"));
    m_poner->setToolTip(QStringLiteral("También puede arrastrar un fichero de imagen hasta aquí."));
    // Combo rows follow the order of `caracteristicas()`, so the combo's index is the
    // characteristic index used by the picture store and by the signals.
    for (const Caracteristica &c : caracteristicas())
        m_caracteristicas->addItem(c.titulo.simplified());

    auto *formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("&Característica:"), m_caracteristicas);
    auto *botones = new QHBoxLayout;
    botones->addWidget(m_poner);
    botones->addWidget(m_quitar);
    botones->addStretch();
    auto *lista = new QVBoxLayout;
    lista->addLayout(formulario);
    lista->addWidget(m_respuestas, 1);
    lista->addLayout(botones);
    // A generic `QBoxLayout` so that `ponerEnZona` can turn it between side by side and stacked.
    m_capas = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_capas->addLayout(lista, 1);
    m_capas->addWidget(m_vista, 1);
    m_respuestas->setWordWrap(true);
    m_respuestas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The right dock area is tall, so the panel starts with the list above the picture.
    ponerEnZona(Qt::RightDockWidgetArea);

    connect(m_caracteristicas, &QComboBox::currentIndexChanged, this, &PanelRespuestas::llenarRespuestas);
    connect(m_respuestas, &QListWidget::currentRowChanged, this, &PanelRespuestas::mostrarElegida);
    connect(m_poner, &QPushButton::clicked, this, &PanelRespuestas::elegirFichero);
    // The removal request carries the characteristic and code current at the moment of the click.
    connect(m_quitar, &QPushButton::clicked, this, [this] { emit quitarPedido(caracteristica(), codigo()); });
    // Any change in the store, including one made by undo, redraws the thumbnails and the large
    // picture.
    connect(&imagenes, &ImagenesRespuestas::cambiadas, this, &PanelRespuestas::actualizar);
    llenarRespuestas();
    // Starts inactive: no thumbnails are read and drops are refused until the window calls
    // `setActivo(true)` when a key opens.
    setActivo(false);
}

void PanelRespuestas::ponerEnZona(Qt::DockWidgetArea zona)
{
    // Only the top and bottom areas count as wide; left, right and any other value stack the list
    // above the picture.
    const bool ancha = zona == Qt::TopDockWidgetArea || zona == Qt::BottomDockWidgetArea;
    m_capas->setDirection(ancha ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

int PanelRespuestas::caracteristica() const
{
    return m_caracteristicas->currentIndex();
}

int PanelRespuestas::codigo() const
{
    const QListWidgetItem *actual = m_respuestas->currentItem();
    // Returns -1 when no item is current, for instance while the list is empty.
    return actual ? actual->data(kRolCodigo).toInt() : -1;
}

void PanelRespuestas::elegir(int caracteristica, int codigo)
{
    m_caracteristicas->setCurrentIndex(caracteristica);
    // Each item is added with its code equal to its row, so selecting row `codigo` selects the
    // answer with that code.
    m_respuestas->setCurrentRow(codigo);
}

void PanelRespuestas::llenarRespuestas()
{
    const int c = caracteristica();
    // The row is remembered so that the same position stays chosen after the refill; see the bound
    // below.
    const int antes = m_respuestas->currentRow();
    // Blocks `currentRowChanged` while clearing and refilling, so that `mostrarElegida` does not
    // run for every intermediate row; it is called once at the end instead.
    const QSignalBlocker bloqueo(m_respuestas);
    m_respuestas->clear();
    const QIcon hueco = iconoSinImagen(palette());
    const Caracteristica &car = caracteristicas()[std::size_t(c)];
    // Skips the characteristic's first answer: the code is the answer's index minus one. For
    // example, a characteristic with 5 entries in `respuestas` lists codes 0 to 3, each labelled
    // with the code of index `codigo + 1`.
    for (int codigo = 0; codigo + 1 < car.respuestas.size(); ++codigo) {
        // While inactive, every row gets the empty frame and the store is not asked.
        const bool hay = m_activo && m_imagenes.hayImagen(c, codigo);
        auto *item = new QListWidgetItem(
            hay ? m_imagenes.icono(c, codigo) : hueco,
            QStringLiteral("%1 %2").arg(Caracteristica::codigoDeIndice(codigo + 1)).arg(textoDeRespuesta(c, codigo)),
            m_respuestas);
        item->setData(kRolCodigo, codigo);
        // Screen readers are told of the gap that the empty frame shows sighted users.
        if (!hay)
            item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Sin imagen"));
    }
    // Keeps the previous row where it still exists. Nothing chosen (-1) becomes row 0, and a row
    // past the end becomes the last one: row 6 with 4 answers becomes row 3.
    m_respuestas->setCurrentRow(qBound(0, antes, m_respuestas->count() - 1));
    // Called by hand because the blocker kept `currentRowChanged` from reaching it.
    mostrarElegida();
}

void PanelRespuestas::actualizar()
{
    // Refilling reads every thumbnail again from the store, which also redraws the large picture
    // through `mostrarElegida`.
    llenarRespuestas();
}

void PanelRespuestas::mostrarElegida()
{
    const QImage imagen = m_activo ? m_imagenes.imagen(caracteristica(), codigo()) : QImage();
    m_vista->setImagen(imagen, m_activo ? QStringLiteral("Esta respuesta no tiene imagen.")
                                        : QStringLiteral("Abra una clave."));
    // Setting a picture needs a chosen answer; removing one needs a picture actually shown.
    m_poner->setEnabled(m_activo && codigo() >= 0);
    m_quitar->setEnabled(m_activo && !imagen.isNull());
}

void PanelRespuestas::setActivo(bool activo)
{
    m_activo = activo;
    // Drops follow the active state, and the refill switches thumbnails and buttons on or off with
    // it.
    setAcceptDrops(activo);
    llenarRespuestas();
}

bool PanelRespuestas::hayImagen() const
{
    return !m_vista->imagen().isNull();
}

QImage PanelRespuestas::imagen() const
{
    return m_vista->imagen();
}

void PanelRespuestas::elegirFichero()
{
    const QString ruta = elegirFicheroDeImagen(this, QStringLiteral("Imagen de la respuesta"));
    if (!ruta.isEmpty())
        emit ficheroPropuesto(caracteristica(), codigo(), ruta);
}

void PanelRespuestas::dragEnterEvent(QDragEnterEvent *evento)
{
    // The drag is accepted only with a key open and a file path in the dragged data.
    if (m_activo && !ficheroArrastrado(evento->mimeData()).isEmpty())
        evento->acceptProposedAction();
}

void PanelRespuestas::dropEvent(QDropEvent *evento)
{
    const QString ruta = ficheroArrastrado(evento->mimeData());
    // Both conditions are checked again at the drop, which is ignored without accepting it if
    // either fails.
    if (!m_activo || ruta.isEmpty())
        return;
    evento->acceptProposedAction();
    emit ficheroPropuesto(caracteristica(), codigo(), ruta);
}
