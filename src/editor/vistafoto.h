#pragma once

#include <QImage>
#include <QWidget>

// Draws a picture at its natural size, or scaled down to fit, never up; a
// sentence in its place when there is none.
class VistaFoto : public QWidget
{
public:
    explicit VistaFoto(QWidget *padre);

    void setImagen(const QImage &imagen, const QString &sinImagen);
    const QImage &imagen() const { return m_imagen; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage m_imagen;
    QString m_sinImagen;
};

class QMimeData;

// The one local file a drag carries, or nothing: what a picture pane takes.
QString ficheroArrastrado(const QMimeData *datos);
