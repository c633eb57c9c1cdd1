#pragma once

#include <QComboBox>

// A drop-down of answers whose chosen text, when wider than the drop-down,
// is drawn cut at a whole letter and ended with "…", never clipped mid-letter.
// The whole text is its tooltip and, for screen readers, its description.
class ComboRespuestas : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboRespuestas(QWidget *padre = nullptr);

    // The text as the drop-down draws it: the chosen answer, shortened to
    // the width of its text field.
    QString textoDibujado() const;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    void mostrarTextoEntero();
};
