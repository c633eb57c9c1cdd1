#pragma once

#include <QImage>
#include <QWidget>

class EtiquetaRecortada;
class QPushButton;
class VistaFoto;

// The selected species' photograph, loaded as the picture window loads it and
// shown at its natural size, scaled down only when the pane is smaller. A file
// dropped on the pane, or chosen with its button, is offered as the species'
// new photograph; the window decides what to do with it.
class PanelFoto : public QWidget
{
    Q_OBJECT

public:
    explicit PanelFoto(QWidget *padre = nullptr);

    // The species' photograph, null when it has none.
    void mostrar(const QString &especie, const QImage &foto);
    // No species selected.
    void vaciar();
    bool hayFoto() const;
    // The picture as drawn, for tests: the photograph or a null image.
    QImage imagen() const;

signals:
    void ficheroPropuesto(const QString &ruta);
    void quitarPedido();

protected:
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;

private:
    void elegirFichero();

    EtiquetaRecortada *m_titulo;
    VistaFoto *m_vista;
    QPushButton *m_poner;
    QPushButton *m_quitar;
};
