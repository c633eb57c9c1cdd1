#pragma once

#include <QLabel>

// A one-line plain-text label that never asks for more room than it is given:
// a text too long for its width is cut with an ellipsis, and shown whole in
// its tooltip. A species name of hundreds of characters thus never widens a
// panel, or the window, past the screen.
class EtiquetaRecortada : public QLabel
{
    Q_OBJECT

public:
    explicit EtiquetaRecortada(QWidget *padre = nullptr);

    void setTextoCompleto(const QString &texto);
    QString textoCompleto() const { return m_completo; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void recortar();

    QString m_completo;
};
