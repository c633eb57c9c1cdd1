#pragma once

#include <QListWidget>

// The answers of one characteristic as a list of check boxes: the editor of a
// grid cell. "¿?" is no answer a species can have, so it is not offered, and
// the last checked answer cannot be unchecked: a species always has one.
// Answers are given and taken as a bit set, bit c for code c.
class SelectorRespuestas : public QListWidget
{
    Q_OBJECT

public:
    SelectorRespuestas(int caracteristica, QWidget *padre = nullptr);

    void setMarcadas(unsigned codigos);
    unsigned marcadas() const;

    // Tall enough to show every answer without scrolling.
    QSize sizeHint() const override;

private:
    void alCambiarMarca(QListWidgetItem *item);

    int m_caracteristica;
};
