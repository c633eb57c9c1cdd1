#include "form1.h"

#include "acercade.h"
#include "comborespuestas.h"
#include "form2.h"
#include "determinacion.h"
#include "icono.h"
#include "instanciaunica.h"
#include "listaespecies.h"
#include "mensaje.h"
#include "mensajesarranque.h"
#include "nombrescontroles.h"
#include "nombreprograma.h"
#include "pantalla.h"
#include "tecleocombo.h"
#include "twips.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

namespace {

const QColor kColorEtiquetas(0, 64, 0);
const QColor kColorFondo(225, 219, 209);
inline constexpr int kAnchoAreaCliente = 6525; // twips
inline constexpr int kAltoAreaCliente = 5175;

struct Lugar {
    const char *control;
    int izquierda, arriba, ancho, alto; // twips, within the client area
};

constexpr Lugar kLugares[] = {
    {"Label1", 240, 240, 1695, 465},   {"Combo1", 2160, 240, 4095, 315},
    {"Label2", 0, 720, 1935, 225},     {"Combo2", 2160, 720, 4095, 315},
    {"Label3", 0, 1200, 1935, 225},    {"Combo3", 2160, 1200, 4095, 315},
    {"Label4", 240, 1560, 1695, 465},  {"Combo4", 2160, 1680, 4095, 315},
    {"Label6", 480, 2040, 1455, 465},  {"Combo6", 2160, 2160, 4095, 315},
    {"Label7", 0, 2640, 1935, 255},    {"Combo7", 2160, 2640, 4095, 315},
    {"Command1", 2535, 3150, 1455, 375},
    {"Label5", 600, 3720, 5295, 255},
    {"List1", 555, 3960, 5415, 1035},
};

// Narrow enough that every caption fits its label (the 465-twip labels hold
// two lines) and the longest answers fit their lists. Sized in pixels, like
// the twip geometry, so that text and controls keep their proportions at any
// screen density.
QFont tipoDeLetra()
{
    QFont letra(QStringLiteral("DejaVu Sans Condensed"));
    letra.setPixelSize(11);
    return letra;
}

QLabel *nuevaEtiqueta(QWidget *padre, const QString &nombre, const QString &texto,
                      Qt::Alignment alineacion)
{
    auto *etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(nombre);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setAlignment(alineacion | Qt::AlignTop);
    etiqueta->setWordWrap(true);
    // No background of its own, so that the window's colour shows through.
    etiqueta->setAutoFillBackground(false);
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, kColorEtiquetas);
    etiqueta->setPalette(paleta);
    return etiqueta;
}

} // namespace

Form1::Form1(FuenteCarpeta carpetaPrograma, QWidget *padre)
    : QMainWindow(padre), m_carpetaPrograma(std::move(carpetaPrograma))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kNombreYVersion);
    setWindowIcon(iconoAplicacion());
    // A fixed border: no resizing and no maximise button.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(tipoDeLetra());

    QAction *about = menuBar()->addAction(QStringLiteral("Acerca de.."));
    about->setObjectName(QStringLiteral("about"));
    connect(about, &QAction::triggered, this, &Form1::about_Click);

    m_areaCliente = new QWidget(this);
    m_areaCliente->setFixedSize(twips::aPixeles(QSize(kAnchoAreaCliente, kAltoAreaCliente)));
    setCentralWidget(m_areaCliente);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    crearControles();
    colocarControles();
    ordenarFoco();

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(List1, &ListaEspecies::eleccionDelUsuario, this, &Form1::List1_Click);

    // The outer size is known from here on, for centring before the first show.
    layout()->activate();
}

Form1::~Form1() = default;

void Form1::crearControles()
{
    for (const Caracteristica &c : caracteristicas()) {
        auto *combo = new ComboRespuestas(m_areaCliente);
        combo->setObjectName(nombrescontroles::combo(c.posicion));
        combo->addItems(c.respuestas);
        // The open list is a window of its own, which takes no font from the
        // window; it gets the same, and is as wide as its longest answer,
        // though the drop-down is narrower.
        combo->view()->setFont(combo->font());
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0)
                                       + combo->view()->frameWidth() * 2);
        descartarTecleo(*combo);
        m_combos[c.posicion - 1] = combo;

        QLabel *etiqueta = nuevaEtiqueta(m_areaCliente, nombrescontroles::etiqueta(c.posicion), c.titulo, Qt::AlignRight);
        // Relates the drop-down to its caption for screen readers.
        etiqueta->setBuddy(combo);
    }

    Command1 = new QPushButton(QStringLiteral("Determinar"), m_areaCliente);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Return and keypad Enter press the focused button, as Space does.
    Command1->setAutoDefault(true);

    Label5 = nuevaEtiqueta(m_areaCliente, QStringLiteral("Label5"), QString(), Qt::AlignLeft);

    List1 = new ListaEspecies(m_areaCliente);
    List1->setObjectName(QStringLiteral("List1"));
}

void Form1::colocarControles()
{
    for (const Lugar &lugar : kLugares) {
        auto *control = m_areaCliente->findChild<QWidget *>(QLatin1StringView(lugar.control));
        Q_ASSERT(control);
        control->setGeometry(
            twips::rectEnPixeles(lugar.izquierda, lugar.arriba, lugar.ancho, lugar.alto));
    }
}

void Form1::ordenarFoco()
{
    // The button first, then the drop-downs from the bottom up, then the list.
    QWidget *anterior = Command1;
    for (auto combo = m_combos.rbegin(); combo != m_combos.rend(); ++combo) {
        setTabOrder(anterior, *combo);
        anterior = *combo;
    }
    setTabOrder(anterior, List1);
    Command1->setFocus();
}

std::optional<int> Form1::Form1_Load()
{
    m_instancia = std::make_unique<InstanciaUnica>();
    if (m_instancia->otraEnEjecucion()) {
        mostrarMensaje(nullptr, kTituloInstanciaRepetida,
                       textoInstanciaRepetida(nombreEjecutable()), IconoMensaje::Aviso);
        // The user meant to see the program: the running copy shows itself.
        pedirQueSeMuestre();
        return kSalidaArranqueRechazado;
    }
    m_escucha = new EscuchaDeCopias(nombreDeLlamada(), this);
    connect(m_escucha, &EscuchaDeCopias::mostrarPedido, this, &Form1::mostrarALaOtraCopia);

    centrarEnPantalla(*this);

    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kColorFondo);
    setPalette(paleta);

    if (!VerificarFichero(kFicheroCodigos))
        return kSalidaArranqueRechazado;
    return std::nullopt;
}

bool Form1::VerificarFichero(const QString &sNombreFichero)
{
    QFile fichero(m_carpetaPrograma() + sNombreFichero);
    if (fichero.open(QIODevice::ReadOnly))
        return true;
    avisarFicheroAusente(nullptr, sNombreFichero);
    return false;
}

void Form1::avisarFicheroAusente(QWidget *padre, const QString &sNombreFichero)
{
    mostrarMensaje(padre, kTituloFicheroAusente, textoFicheroAusente(sNombreFichero),
                   IconoMensaje::Aviso);
}

TextosMostrados Form1::textosMostrados() const
{
    TextosMostrados textos;
    for (std::size_t i = 0; i < m_combos.size(); ++i)
        textos[i] = m_combos[i]->currentText();
    return textos;
}

void Form1::Command1_Click()
{
    const Determinacion determinacion = determinar(textosMostrados(), m_carpetaPrograma());
    if (determinacion.estado == Determinacion::Estado::SinFichero) {
        // Telling the user that no species matches would be false: nothing
        // was determined.
        List1->vaciar();
        Label5->clear();
        avisarFicheroAusente(this, kFicheroCodigos);
        return;
    }
    List1->mostrar(determinacion.lista);
    Label5->setText(determinacion.resumen);
}

void Form1::about_Click()
{
    mostrarAcercaDe(this);
}

void Form1::List1_Click()
{
    const int fila = List1->filaSeleccionada();
    if (fila < 0)
        return;
    const QString especie = List1->entradas().at(fila);
    if (especie == kEntradaSinResultados)
        return;

    // One window at a time: the main window comes back, as it was, when the
    // picture window is closed. The picture window has no parent, so that
    // hiding this one cannot take it along; it deletes itself on closing.
    hide();
    m_form2 = new Form2;
    connect(m_form2, &Form2::cerrado, this, &QWidget::show);
    m_form2->abrir(especie, m_carpetaPrograma());
}

void Form1::mostrarALaOtraCopia()
{
    if (m_form2 && m_form2->isVisible())
        traerAlFrente(*m_form2);
    else
        traerAlFrente(*this);
}
