#pragma once

#include "fichas.h"

#include <QElapsedTimer>
#include <QWidget>

class EtiquetaRecortada;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

// The selected species' sheet, to be written: its edibility from the list
// of words a sheet may state, its look-alikes ticked among the key's
// species, and its free text. Every change is handed on as the whole sheet
// through fichaEditada, for the window to make an undo command of it.
class PanelFicha : public QWidget
{
    Q_OBJECT

public:
    enum class Campo { Comestibilidad, Parecidas, Texto };

    explicit PanelFicha(QWidget *padre = nullptr);

    // The sheet of `especie` as read; `especies`, the key's species, are the
    // look-alikes offered.
    void mostrar(const QString &especie, const motor::FichaLeida &leida, const QStringList &especies);
    // No species selected.
    void vaciar();
    // The sheet as the panel's controls hold it.
    motor::Ficha ficha() const;

signals:
    // rafaga: the same number while one burst of typing in one field lasts,
    // so that it can be undone in one step.
    void fichaEditada(const motor::Ficha &ficha, PanelFicha::Campo campo, int rafaga);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarParecidas(const QString &especie, const std::vector<std::string> &parecidas,
                          const QStringList &especies);
    void mostrarElegidas();
    void editado(Campo campo);
    void setActivo(bool activo);

    EtiquetaRecortada *m_titulo;
    QComboBox *m_comestibilidad;
    QListWidget *m_parecidas;
    QPlainTextEdit *m_texto;
    QLabel *m_elegidas;
    QLabel *m_avisos;
    QString m_especie; // whose sheet is shown
    bool m_mostrando = false;
    int m_rafaga = 0;
    Campo m_ultimoCampo = Campo::Comestibilidad;
    QElapsedTimer m_ultimaTecla;
};
