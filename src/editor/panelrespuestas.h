#pragma once

#include <QWidget>

class ImagenesRespuestas;
class QBoxLayout;
class QComboBox;
class QListWidget;
class QPushButton;
class VistaFoto;

// The answers' pictures, one characteristic at a time: each answer with its
// picture, the chosen one large, and buttons to set or remove it. A file
// dropped on the panel, or chosen with its button, is offered as the chosen
// answer's picture; the window decides what to do with it.
class PanelRespuestas : public QWidget
{
    Q_OBJECT

public:
    PanelRespuestas(const ImagenesRespuestas &imagenes, QWidget *padre = nullptr);

    void elegir(int caracteristica, int codigo);
    int caracteristica() const;
    int codigo() const;
    // Whether the chosen answer has a picture the program would show.
    bool hayImagen() const;
    // Its picture as drawn, for tests.
    QImage imagen() const;
    // The pictures changed: drawn again.
    void actualizar();
    // No key open.
    void setActivo(bool activo);
    // Laid out for where its dock lies: the list beside the picture in a
    // wide area, above it in a tall one.
    void ponerEnZona(Qt::DockWidgetArea zona);

signals:
    void ficheroPropuesto(int caracteristica, int codigo, const QString &ruta);
    void quitarPedido(int caracteristica, int codigo);

protected:
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;

private:
    void llenarRespuestas();
    void mostrarElegida();
    void elegirFichero();

    const ImagenesRespuestas &m_imagenes;
    QComboBox *m_caracteristicas;
    QListWidget *m_respuestas;
    VistaFoto *m_vista;
    QPushButton *m_poner;
    QPushButton *m_quitar;
    QBoxLayout *m_capas = nullptr;
    bool m_activo = false;
};
