#pragma once

#include <QListWidget>

class ImagenesRespuestas;

// The answers of one characteristic as a list of check boxes: the editor of a
// grid cell. "¿?" is no answer a species can have, so it is not offered, and
// the last checked answer cannot be unchecked: a species always has one.
// Answers are given and taken as a bit set, bit c for code c. Each answer
// shows its picture, when it has one, before its words.
class SelectorRespuestas : public QListWidget
{
    Q_OBJECT

public:
    SelectorRespuestas(int caracteristica, const ImagenesRespuestas *imagenes = nullptr,
                       QWidget *padre = nullptr);

    void setMarcadas(unsigned codigos);
    unsigned marcadas() const;

    // Tall enough to show every answer without scrolling.
    QSize sizeHint() const override;

private:
    void alCambiarMarca(QListWidgetItem *item);

    int m_caracteristica;
};
