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

    // The findings, after the species of `clave` that are not yet answered
    // (which no save accepts). While revision's photographs are still being
    // decoded, the summary says so.
    void mostrar(const RevisionClave &revision, const Clave &clave);
    // Of those photographs, how many are decoded by now.
    void setFotosDecodificadas(int hechas);
    // While the checker works on the latest edits: what is shown is of the
    // key as it was, and says so.
    void setComprobando(bool comprobando);
    QListWidget *lista() const { return m_lista; }

signals:
    void lugarPedido(const LugarEnClave &lugar);

private:
    QLabel *m_resumen;
    QListWidget *m_lista;
    QList<LugarEnClave> m_lugares;
    void ponerResumen(const QString &texto);

    QString m_textoResumen;
    bool m_comprobando = false;
    int m_fotosSinDecodificar = 0;
    int m_fotosDecodificadas = 0;
};
