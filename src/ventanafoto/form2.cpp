#include "form2.h"

#include "cargarfoto.h"
#include "pantalla.h"
#include "texto.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr QSize kClienteDisenado{6795, 5070};
constexpr int kImagenAncho = 6615;
constexpr int kImagenAlto = 4815;
// What the outer window adds to the photograph's width and height.
constexpr QSize kMargenes{100, 400};

constexpr Qt::WindowFlags kBordeFijoSencillo = Qt::Window | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Qt reads "[*]" in a window title as the place of a modified-document mark
// and drops it; doubled, it stands for itself. A species name is shown as is.
QString tituloLiteral(QString texto)
{
    return texto.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

Form2::Form2(QWidget *parent)
    : QWidget(parent, kBordeFijoSencillo)
    , m_image1(new QLabel(this))
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the picture window goes back to the main window, hidden
    // meanwhile; it must not end the program as the last window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Form2"));
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(twips::aPixeles(kClienteDisenado));

    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(twips::rectEnPixeles(0, 0, kImagenAncho, kImagenAlto));
}

void Form2::abrir(const QString &especie, const QString &rutaPrograma)
{
    mostrarFoto(cargarFotoDeEspecie(rutaPrograma, especie));
    setWindowTitle(tituloLiteral(u' ' + texto::paraMostrar(especie)));
    m_exteriorTwips = twips::desdePixeles(m_image1->size()) + kMargenes;
    ajustarAlMarco();
    show();
    // Platforms that draw the frame at once have reported it by now; a
    // window manager that reparents reports it later, through moveEvent.
    ajustarAlMarco();
}

void Form2::mostrarFoto(const QImage &foto)
{
    if (foto.isNull())
        return;
    m_image1->setPixmap(QPixmap::fromImage(foto));
    m_image1->resize(m_image1->pixmap().deviceIndependentSize().toSize());
}

// The outer size is asked for frame included, but Qt sizes the client area:
// the client gets the outer size less the frame, worked out again whenever
// the window system reports a different frame.
void Form2::ajustarAlMarco()
{
    if (m_exteriorTwips.isEmpty())
        return;
    const QSize marco = frameGeometry().size() - geometry().size();
    if (marco == m_marco)
        return;
    m_marco = marco;
    setFixedSize(twips::aPixeles(m_exteriorTwips) - marco);
    // A photograph larger than the screen would push the title bar, and with
    // it the only way to close the window with the mouse, off the top.
    centrarEnPantalla(*this, m_exteriorTwips, BarraDeTitulo::SiempreEnPantalla);
}


void Form2::moveEvent(QMoveEvent *evento)
{
    QWidget::moveEvent(evento);
    ajustarAlMarco();
}

void Form2::closeEvent(QCloseEvent *evento)
{
    hide();
    m_image1->clear();
    evento->accept();
    emit cerrado();
}

void Form2::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}
