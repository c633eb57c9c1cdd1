#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

// The result list: entries in blue, in the order given, one selected at most.
// A list of a million names is set in one go and drawn at once, because every
// entry has the same height (uniform item sizes) and only the visible ones
// are measured. The list keeps every text whole, but draws at most its first
// texto::kCaracteresMostrados characters, so that a name of megabytes from a
// broken code file cannot freeze the window.
class ListaEspecies : public QListView
{
    Q_OBJECT

public:
    explicit ListaEspecies(QWidget *padre = nullptr);

    // Replaces every entry at once; no entry is selected afterwards.
    void mostrar(const QStringList &entradas);
    void vaciar();

    QStringList entradas() const;
    // The row of the selected entry, or -1 when none is.
    int filaSeleccionada() const;

signals:
    // The user chose an entry: clicked it, or moved to it with the keyboard.
    // Never emitted when the program fills or clears the list.
    void eleccionDelUsuario();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QStringListModel *m_modelo;
};
