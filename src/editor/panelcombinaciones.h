#pragma once

#include "caracteristicas.h"
#include "clave.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The combinations of the selected species one by one, for a species that is
// not a full product of its answers (and for any other that the author wants
// to make one of): add one, remove one, or complete the product. The window
// turns each request into an undo command.
class PanelCombinaciones : public QWidget
{
    Q_OBJECT

public:
    explicit PanelCombinaciones(QWidget *padre = nullptr);

    // No species: especie is null.
    void mostrar(const Especie *especie);

    QListWidget *lista() const { return m_lista; }
    // The combination the six drop-downs form, for anadirPedido.
    Combinacion combinacionElegida() const;
    void elegirCombinacion(const Combinacion &combinacion);

signals:
    void anadirPedido(const Combinacion &combinacion);
    void quitarPedido(const Combinacion &combinacion);
    void completarPedido();

private:
    void quitarSeleccionada();

    QLabel *m_estado;
    QListWidget *m_lista;
    std::array<QComboBox *, kNumCaracteristicas> m_combos{};
    QPushButton *m_anadir;
    QPushButton *m_quitar;
    QPushButton *m_completar;
    QList<Combinacion> m_mostradas;
};
