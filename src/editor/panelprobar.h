#pragma once

#include "caracteristicas.h"
#include "determinacion.h"

#include <QWidget>

#include <array>
#include <functional>

class ListaEspecies;
class QComboBox;
class QLabel;

// Tries the key being written as the hunter would: the main window's six
// drop-downs and what "Determinar" would list for them. The listing comes
// from the caller, which runs the program's determination over the key in
// memory; the pane only shows it.
class PanelProbar : public QWidget
{
    Q_OBJECT

public:
    using Determinar = std::function<Determinacion(const QString &patron)>;

    explicit PanelProbar(Determinar determinar, QWidget *padre = nullptr);

    // Lists again: the key or the answers changed.
    void actualizar();
    // For the selected species: the answers under which it is listed twice,
    // as a sentence, or empty.
    void setRepeticiones(const QString &texto);

    QComboBox *desplegable(int caracteristica) const { return m_combos[std::size_t(caracteristica)]; }
    QStringList entradas() const;
    QString resumen() const;

private:
    Determinar m_determinar;
    std::array<QComboBox *, kNumCaracteristicas> m_combos{};
    QLabel *m_resumen;
    ListaEspecies *m_lista;
    QLabel *m_repeticiones;
};
