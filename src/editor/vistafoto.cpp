/*
 * Holds one image and a fallback sentence and paints the image centred, shrunk to fit with its
 * aspect kept but never enlarged, or the sentence wrapped in the middle when there is no image;
 * setImagen stores both and schedules the repaint.
 */
#include "vistafoto.h"

#include <QMimeData>
#include <QPainter>
#include <QUrl>

VistaFoto::VistaFoto(QWidget *padre) : QWidget(padre)
{
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VistaFoto::setImagen(const QImage &imagen, const QString &sinImagen)
{
    m_imagen = imagen;
    m_sinImagen = sinImagen;
    setAccessibleDescription(imagen.isNull() ? sinImagen : QString());
    update();
}

void VistaFoto::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    if (m_imagen.isNull()) {
        pintor.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_sinImagen);
        return;
    }
    // deviceIndependentSize divides the pixel size by the image's device pixel ratio, so a 400×300
    // image at ratio 2 is laid out as 200×150.
    const QSizeF natural = m_imagen.deviceIndependentSize();
    QSizeF tamano = natural;
    if (tamano.width() > width() || tamano.height() > height())
        tamano.scale(size(), Qt::KeepAspectRatio);
    QRectF destino(QPointF(), tamano);
    destino.moveCenter(QRectF(rect()).center());
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(destino, m_imagen);
}

QString ficheroArrastrado(const QMimeData *datos)
{
    const QList<QUrl> urls = datos->urls();
    // Empty for no URL, for two or more, or for one that is not a local file.
    return urls.size() == 1 && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}
