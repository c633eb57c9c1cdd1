#pragma once

#include "clave.h"
#include "revisionclave.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

// The lines of codigos.dat that are no record of the grid (empty, short, a
// code out of range, a stored "*"), with their line number and what the
// checker says of them. They are saved back as they are, at their place,
// unless the author fixes or deletes them.
class PanelApartadas : public QWidget
{
    Q_OBJECT

public:
    explicit PanelApartadas(QWidget *padre = nullptr);

    void mostrar(const Clave &clave, const RevisionClave &revision);
    void elegir(int indice);
    int elegida() const;
    QTableWidget *tabla() const { return m_tabla; }

signals:
    void corregirPedido(int indice);
    void borrarPedido(int indice);

private:
    QTableWidget *m_tabla;
    QPushButton *m_corregir;
    QPushButton *m_borrar;
};
