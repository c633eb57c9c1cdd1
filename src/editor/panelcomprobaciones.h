#pragma once

#include "revisionclave.h"

#include <QWidget>

class QLabel;
class QListWidget;

// The checker's findings on the key in memory, as tarnelo-check words them.
// Activating one (double click, Enter) asks the window to show its place.
class PanelComprobaciones : public QWidget
{
    Q_OBJECT

public:
    explicit PanelComprobaciones(QWidget *padre = nullptr);

    void mostrar(const RevisionClave &revision);
    QListWidget *lista() const { return m_lista; }

signals:
    void lugarPedido(const LugarEnClave &lugar);

private:
    QLabel *m_resumen;
    QListWidget *m_lista;
    QList<LugarEnClave> m_lugares;
};
