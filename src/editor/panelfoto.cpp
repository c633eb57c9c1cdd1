#include "panelfoto.h"

#include "etiquetarecortada.h"
#include "texto.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Draws a picture at its natural size, or scaled down to fit, never up.
class VistaFoto : public QWidget
{
public:
    explicit VistaFoto(QWidget *padre) : QWidget(padre)
    {
        setMinimumSize(160, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void setImagen(const QImage &imagen, const QString &sinImagen)
    {
        m_imagen = imagen;
        m_sinImagen = sinImagen;
        setAccessibleDescription(imagen.isNull() ? sinImagen : QString());
        update();
    }
    const QImage &imagen() const { return m_imagen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        if (m_imagen.isNull()) {
            pintor.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_sinImagen);
            return;
        }
        const QSizeF natural = m_imagen.deviceIndependentSize();
        QSizeF tamano = natural;
        if (tamano.width() > width() || tamano.height() > height())
            tamano.scale(size(), Qt::KeepAspectRatio);
        QRectF destino(QPointF(), tamano);
        destino.moveCenter(QRectF(rect()).center());
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(destino, m_imagen);
    }

private:
    QImage m_imagen;
    QString m_sinImagen;
};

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
    vaciar();
}

void PanelFoto::mostrar(const QString &especie, const QImage &foto)
{
    m_titulo->setTextoCompleto(texto::paraMostrar(especie));
    m_vista->setImagen(foto, QStringLiteral("Esta especie no tiene fotografía."));
    m_poner->setEnabled(true);
    m_quitar->setEnabled(!foto.isNull());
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
    const QString ruta = QFileDialog::getOpenFileName(
        this, QStringLiteral("Fotografía de la especie"), QString(),
        QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp *.gif *.ppm *.xpm);;Todos los ficheros (*)"));
    if (!ruta.isEmpty())
        emit ficheroPropuesto(ruta);
}

void PanelFoto::dragEnterEvent(QDragEnterEvent *evento)
{
    const QList<QUrl> urls = evento->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile())
        evento->acceptProposedAction();
}

void PanelFoto::dropEvent(QDropEvent *evento)
{
    const QList<QUrl> urls = evento->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    evento->acceptProposedAction();
    emit ficheroPropuesto(urls.first().toLocalFile());
}
