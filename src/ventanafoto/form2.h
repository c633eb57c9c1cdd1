#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QImage;
class QLabel;

// The picture window: one species' photograph at its natural size, captioned
// with the species name. Made afresh for every opening and deleted when the
// user closes it, so each opening starts from the designed state.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // Loads the photograph of `especie` from imgs/ in the program folder
    // `rutaPrograma` (a folder text ending with a separator), captions the
    // window with the name (no more of it than a window shows of a text),
    // sizes it to the photograph and shows it, not modal. A photograph that
    // cannot be shown leaves Image1 empty at its designed size; the window
    // opens all the same, and nothing is reported.
    void abrir(const QString &especie, const QString &rutaPrograma);

signals:
    // The user closed the window: it is hidden and its picture cleared, and
    // it is deleted next. The main window shows itself again on this.
    void cerrado();

protected:
    void closeEvent(QCloseEvent *evento) override;
    // Escape closes the window, as its close button does.
    void keyPressEvent(QKeyEvent *evento) override;
    void moveEvent(QMoveEvent *evento) override;

private:
    void mostrarFoto(const QImage &foto);
    void ajustarAlMarco();

    QLabel *m_image1;
    // The outer size asked for, frame included; empty until opened.
    QSize m_exteriorTwips;
    // The frame the client size was last worked out with.
    QSize m_marco;
};
