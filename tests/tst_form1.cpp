/*
 * Checks the main window through a fresh VentanaDePrueba per test: the exact pixel layout and
 * fixed size, what each answer drop-down holds and which keys it ignores, how an answer too wide
 * for its drop-down is cut, the focus order, what a press of "Determinar" lists against a code
 * file that may change under it, a megabyte-long name, which list events count as the user's
 * choice, and the start-up refusals and the about box. Tests drive the window with synthetic keys
 * and clicks and compare what it then shows. Message boxes are run inside leerYCerrarCajas, which
 * reports the boxes seen so that a modal box does not stall the test. After every test, cleanup
 * requires that no top-level widget is left, so each window must go out of scope, and each picture
 * window must be closed.
 */
#include "cajamodal.h"
#include "cambioscodigos.h"
#include "caracteristicas.h"
#include "comborespuestas.h"
#include "fixtures.h"
#include "form1.h"
#include "ventanadeprueba.h"
#include "listaespecies.h"
#include "nombrescontroles.h"
#include "nombreprograma.h"
#include "permisos.h"
#include "texto.h"
#include "principal.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QLockFile>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The exact warning text for a code file that cannot be opened; it is compared in full, both at
// start-up and at a press, including the two spaces before the newline and the space that opens
// the second line.
const QString kTextoSinFichero =
    "¡El fichero \"codigos.dat\" no existe o no se encuentra en la carpeta del programa!  \n"
    " Debes instalar el programa de nuevo.";

// Reads the colour that the control's palette gives the role, so the checks concern the palette
// set on the control and not the pixels that end up on screen.
QColor colorDe(const QWidget *control, QPalette::ColorRole papel)
{
    return control->palette().color(papel);
}

// A row of a list as it is painted on the screen.
QImage filaPintada(QListView &lista, int fila)
{
    // visualRect is in viewport coordinates, so the grab is taken from the viewport; nombreEnorme
    // compares two of these images pixel for pixel.
    return lista.viewport()->grab(lista.visualRect(lista.model()->index(fila, 0))).toImage();
}

// How many colours a picture holds: one for a row with nothing painted on it.
qsizetype coloresDe(const QImage &imagen)
{
    // A set counts each distinct pixel value once: a row painted all in the background colour
    // gives 1, and any drawn text adds at least one more.
    QSet<QRgb> colores;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x)
            colores.insert(imagen.pixel(x, y));
    }
    // This visits every pixel, width times height, which is cheap for a single list row.
    return colores.size();
}

// Where a truncation leaves kTresEspecies: inside the last name.
const qsizetype kCorteEnUnNombre = kTresEspecies.indexOf("mma");

// How the user makes a choice in the list, or how the program changes it.
enum class Accion { Clic, Abajo, Espacio, Intro, Rellenar, Vaciar };

// Notes the label text that a drop-down's painting hands to the style.
class EstiloQueAnota : public QProxyStyle
{
public:
    // Mutable because drawControl is const; it collects every drop-down label painted through this
    // style, and the test clears it just before forcing a paint.
    mutable QStringList etiquetas;

    // Overrides only the recording step: every element is still drawn by the proxied style, so the
    // grab looks as it would without this class.
    void drawControl(ControlElement elemento, const QStyleOption *opcion, QPainter *pintor,
                     const QWidget *control) const override
    {
        // Only the label element carries the text the drop-down chose to show, which for a long
        // answer is the cut text rather than the whole itemText.
        if (elemento == CE_ComboBoxLabel)
            if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(opcion))
                etiquetas.append(combo->currentText);
        QProxyStyle::drawControl(elemento, opcion, pintor, control);
    }
};

// Whether the answer is expected painted whole or cut short with "…".
enum class Dibujo { Entero, Recortado };
// Which control has the focus when the key of a teclaDePulsar row is sent.
enum class Foco { Boton, Desplegable };

} // namespace

// These declarations let the local enums be columns of the data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(Dibujo)
Q_DECLARE_METATYPE(Foco)

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, so a picture window that a list choice opened cannot carry over
    // into the next row.
    void cleanup()
    {
        // A choice in the list opens the picture window; the user closes it.
        cerrarVentanaDeFoto();
        // Every VentanaDePrueba is a local that is already destroyed here, so any top-level widget
        // left over is a window the test failed to close.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Rectangles are in the central widget's coordinates. All six drop-downs share x 144 and a
    // width of 273, their captions end at x 129, and Label5 is the summary line above the list,
    // not the caption of a drop-down, which are numbered 1 to 4, 6 and 7.
    void geometria_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QRect>("pixeles");
        QTest::newRow("Label1, the cap caption") << "Label1" << QRect(16, 16, 113, 31);
        QTest::newRow("Combo1, the cap colour") << "Combo1" << QRect(144, 16, 273, 21);
        QTest::newRow("Label2, the stem caption") << "Label2" << QRect(0, 48, 129, 15);
        QTest::newRow("Combo2, the stem colour") << "Combo2" << QRect(144, 48, 273, 21);
        QTest::newRow("Label3, the net caption") << "Label3" << QRect(0, 80, 129, 15);
        QTest::newRow("Combo3, the net") << "Combo3" << QRect(144, 80, 273, 21);
        QTest::newRow("Label4, the pores caption") << "Label4" << QRect(16, 104, 113, 31);
        QTest::newRow("Combo4, the pores' colour") << "Combo4" << QRect(144, 112, 273, 21);
        QTest::newRow("Label6, the cut flesh caption") << "Label6" << QRect(32, 136, 97, 31);
        QTest::newRow("Combo6, the cut flesh") << "Combo6" << QRect(144, 144, 273, 21);
        QTest::newRow("Label7, the flesh caption") << "Label7" << QRect(0, 176, 129, 17);
        QTest::newRow("Combo7, the flesh colour") << "Combo7" << QRect(144, 176, 273, 21);
        QTest::newRow("Command1, Determinar") << "Command1" << QRect(169, 210, 97, 25);
        QTest::newRow("Label5, the summary") << "Label5" << QRect(40, 248, 353, 17);
        QTest::newRow("List1, the species") << "List1" << QRect(37, 264, 361, 69);
    }
    void geometria()
    {
        QFETCH(QString, nombre);
        QFETCH(QRect, pixeles);
        VentanaDePrueba v;
        // The control is found by object name; a name that matches nothing gives null, and the
        // QVERIFY stops the row before it is dereferenced.
        const QWidget *control = v.control(qPrintable(nombre));
        QVERIFY(control);
        QCOMPARE(control->geometry(), pixeles);
        // Each control must be a direct child of the central widget, otherwise its geometry would
        // be measured against some other parent.
        QCOMPARE(control->parentWidget(), v.ventana.centralWidget());
    }

    void ventanaFija()
    {
        VentanaDePrueba v;
        // The size is fixed: minimum equals maximum and the window sits at that size, with
        // minimize allowed but not maximize, and the icon offers a single 32×32 image.
        QCOMPARE(v.ventana.windowTitle(), kNombreYVersion);
        QCOMPARE(v.ventana.centralWidget()->size(), QSize(435, 345));
        QCOMPARE(v.ventana.minimumSize(), v.ventana.maximumSize());
        QCOMPARE(v.ventana.size(), v.ventana.minimumSize());
        QVERIFY(!v.ventana.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(v.ventana.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(v.ventana.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});

        const auto *about = v.ventana.findChild<QAction *>("about");
        QVERIFY(about);
        QCOMPARE(about->text(), "Acerca de..");
        // The about entry is a plain action with no submenu; acercaDe triggers it directly.
        QVERIFY(!about->menu());
    }

    void controlesAlAbrir()
    {
        VentanaDePrueba v;
        // Captions and drop-downs are looked up by names built from each characteristic's
        // position, so every entry of caracteristicas() needs both controls.
        for (const Caracteristica &c : caracteristicas()) {
            const auto *combo = v.control<QComboBox>(qPrintable(nombrescontroles::combo(c.posicion)));
            const auto *etiqueta = v.control<QLabel>(qPrintable(nombrescontroles::etiqueta(c.posicion)));
            QVERIFY(combo && etiqueta);
            QStringList respuestas;
            for (int i = 0; i < combo->count(); ++i)
                respuestas << combo->itemText(i);
            QCOMPARE(respuestas, c.respuestas);
            // This checks the window without abrir: every drop-down starts on "¿?", its first
            // answer, which is index 0 and counts as unanswered in the pattern.
            QCOMPARE(combo->currentText(), "¿?");
            QVERIFY(!combo->isEditable());

            QCOMPARE(etiqueta->text(), c.titulo);
            QCOMPARE(etiqueta->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QVERIFY(etiqueta->wordWrap());
            // The caption fits its label, wrapped where needed.
            QVERIFY2(etiqueta->heightForWidth(etiqueta->width()) <= etiqueta->height(),
                     qPrintable(c.titulo));
            QCOMPARE(colorDe(etiqueta, QPalette::WindowText), QColor(0, 64, 0));
            QVERIFY(!etiqueta->autoFillBackground());
            // Screen readers name the drop-down by its caption.
            QCOMPARE(etiqueta->buddy(), combo);
            // With a buddy set and no accessible name of its own, the drop-down's name comes from
            // its caption label.
            QVERIFY(combo->accessibleName().isEmpty());
        }

        const auto *label5 = v.control<QLabel>("Label5");
        // Before any press the summary is empty and the list has no rows.
        QCOMPARE(label5->text(), QString());
        QCOMPARE(label5->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(colorDe(label5, QPalette::WindowText), QColor(0, 64, 0));

        QCOMPARE(v.control<QPushButton>("Command1")->text(), "Determinar");

        const QListView *lista = v.lista();
        QCOMPARE(lista->model()->rowCount(), 0);
        QCOMPARE(lista->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(lista->uniformItemSizes());
        QCOMPARE(colorDe(lista, QPalette::Text), QColor(0, 0, 255));
    }

    // End landing on index 7 means Combo1 holds eight answers; every other row leaves the
    // drop-down on "¿?".
    void tecleo_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        QTest::newRow("a capital letter neither types nor searches")
            << int(Qt::Key_M) << "M" << 0;
        QTest::newRow("a small letter neither types nor searches") << int(Qt::Key_A) << "a" << 0;
        QTest::newRow("a digit is discarded") << int(Qt::Key_2) << "2" << 0;
        QTest::newRow("an accented letter is discarded") << int(Qt::Key_Eacute) << "é" << 0;
        QTest::newRow("Space neither types nor opens the list")
            << int(Qt::Key_Space) << " " << 0;
        QTest::newRow("Backspace is discarded") << int(Qt::Key_Backspace) << "\b" << 0;
        QTest::newRow("Enter is discarded") << int(Qt::Key_Return) << "\r" << 0;
        QTest::newRow("Down still moves to the next answer") << int(Qt::Key_Down) << "" << 1;
        QTest::newRow("End still moves to the last answer") << int(Qt::Key_End) << "" << 7;
    }
    void tecleo()
    {
        QFETCH(int, tecla);
        QFETCH(QString, texto);
        QFETCH(int, indice);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        auto *combo = v.control<QComboBox>("Combo1");
        combo->setFocus();
        // The press and the release are built by hand so that each one carries exactly the text of
        // its row, such as "é" or "\b", which is what a drop-down's keyboard search would read.
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(combo, &pulsada);
        QApplication::sendEvent(combo, &soltada);
        QCOMPARE(combo->currentIndex(), indice);
        QCOMPARE(combo->currentText(), caracteristicas()[0].respuestas[indice]);
        // None of these keys may open the drop-down's list either.
        QVERIFY(!combo->view()->isVisible());
    }

    void tecleoEnLaListaAbierta()
    {
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        auto *combo = v.control<QComboBox>("Combo1");
        // The popup is opened and waited for until it is exposed, so that the typed keys reach its
        // item view.
        combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
        QAbstractItemView *lista = combo->view();
        const QModelIndex antes = lista->currentIndex();
        // Type-ahead would jump to "Amarillo".
        QTest::keyClicks(lista, "Am");
        QCOMPARE(lista->currentIndex(), antes);
        // Choosing from the list by arrow and Enter still works.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        // Closing the popup is not immediate, so QTRY keeps polling until the view is hidden.
        QTRY_VERIFY(!lista->isVisible());
        QCOMPARE(combo->currentIndex(), 1);
    }

    // An answer wider than its drop-down is drawn cut at a whole letter with
    // "…"; the whole answer is the tooltip and the screen reader's description.
    void respuestaLarga_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<Dibujo>("dibujo");
        QTest::newRow("a greyish cap with violet tones is cut")
            << "Combo1" << 4 << "Gris amarillento o gris verdoso, con tonos rojo violáceos"
            << Dibujo::Recortado;
        QTest::newRow("a stem yellow, white or pink in the middle is cut")
            << "Combo2" << 7 << "Amarillo, blanco o rosa en el medio y rojo en la base"
            << Dibujo::Recortado;
        QTest::newRow("pores spotted with red are cut")
            << "Combo4" << 2 << "Amarillo manchado de rojo, rojo anaranjado o rojo"
            << Dibujo::Recortado;
        QTest::newRow("a yellow stem red or pink at the base fits whole")
            << "Combo2" << 5 << "Amarillo y rojo o rosa en la base" << Dibujo::Entero;
        QTest::newRow("the unanswered ¿? is drawn as it is")
            << "Combo1" << 0 << "¿?" << Dibujo::Entero;
        QTest::newRow("the flesh colour fits whole")
            << "Combo7" << 2 << "Amarillento o amarillo" << Dibujo::Entero;
    }
    void respuestaLarga()
    {
        QFETCH(QString, combo);
        QFETCH(int, indice);
        QFETCH(QString, respuesta);
        QFETCH(Dibujo, dibujo);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        // Cast to ComboRespuestas for textoDibujado; the geometry is kept to show that a cut
        // answer does not resize the control.
        auto *desplegable = v.control<ComboRespuestas>(qPrintable(combo));
        QVERIFY(desplegable);
        const QRect geometria = desplegable->geometry();
        EstiloQueAnota estilo;
        // The style is set on this drop-down only. estilo is declared after v and so is destroyed
        // first, which is why setStyle(nullptr) at the end hands the drop-down back to the
        // application style.
        desplegable->setStyle(&estilo);
        desplegable->setFocus();
        // After abrir the drop-down is on index 0, so indice presses of Down reach the answer of
        // the row.
        for (int i = 0; i < indice; ++i)
            QTest::keyClick(desplegable, Qt::Key_Down);
        const QString entera = desplegable->currentText();
        QCOMPARE(entera, respuesta);

        estilo.etiquetas.clear();
        // grab paints the drop-down offscreen, and that paint records the label that was just
        // drawn.
        desplegable->grab();
        QVERIFY(!estilo.etiquetas.isEmpty());
        const QString dibujada = estilo.etiquetas.last();
        QCOMPARE(dibujada, desplegable->textoDibujado());
        if (dibujo == Dibujo::Entero) {
            QCOMPARE(dibujada, entera);
        } else {
            // A cut label is a prefix of the whole answer followed by "…", so the cut falls on a
            // whole letter.
            QVERIFY2(dibujada.endsWith(u'…') && entera.startsWith(dibujada.chopped(1)),
                     qPrintable(dibujada));
            QStyleOptionComboBox opcion;
            opcion.initFrom(desplegable);
            // The edit field rectangle is where the label is drawn; the cut text must fit it less
            // two pixels, and the whole answer must not, which proves the cut was needed.
            const QRect campo = desplegable->style()->subControlRect(
                QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, desplegable);
            QVERIFY(desplegable->fontMetrics().horizontalAdvance(dibujada) <= campo.width() - 2);
            QVERIFY(desplegable->fontMetrics().horizontalAdvance(entera) > campo.width() - 2);
        }
        // The tooltip, the widget's description and the description the accessibility interface
        // reports must all give the whole answer, even when the painted one is cut.
        QCOMPARE(desplegable->toolTip(), entera);
        QCOMPARE(desplegable->accessibleDescription(), entera);
        QAccessibleInterface *accesible = QAccessible::queryAccessibleInterface(desplegable);
        QVERIFY(accesible);
        QCOMPARE(accesible->text(QAccessible::Description), entera);
        QCOMPARE(desplegable->geometry(), geometria);
        desplegable->setStyle(nullptr);
    }

    // Return and keypad Enter press the focused "Determinar" as Space does;
    // in a closed drop-down Enter is still discarded.
    void teclaDePulsar_data()
    {
        QTest::addColumn<Foco>("foco");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
        QTest::addColumn<bool>("pulsa");
        QTest::newRow("Return on the button presses it")
            << Foco::Boton << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter on the button presses it")
            << Foco::Boton << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << true;
        QTest::newRow("Space on the button presses it")
            << Foco::Boton << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Return in a closed drop-down presses nothing")
            << Foco::Desplegable << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
        QTest::newRow("keypad Enter in a closed drop-down presses nothing")
            << Foco::Desplegable << int(Qt::Key_Enter)
            << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
    }
    void teclaDePulsar()
    {
        QFETCH(Foco, foco);
        QFETCH(int, tecla);
        QFETCH(Qt::KeyboardModifiers, modificadores);
        QFETCH(bool, pulsa);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        auto *boton = v.control<QPushButton>("Command1");
        auto *combo = v.control<QComboBox>("Combo1");
        // The cast gives the two branches a common type; without it a QPushButton pointer and a
        // QComboBox pointer cannot meet in the conditional.
        QWidget *enfocado = foco == Foco::Boton ? static_cast<QWidget *>(boton) : combo;
        enfocado->setFocus();
        QCOMPARE(QApplication::focusWidget(), enfocado);
        QSignalSpy pulsado(boton, &QPushButton::clicked);

        // The key goes to whichever widget has the focus, just as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla), modificadores);
        QCOMPARE(pulsado.count(), pulsa ? 1 : 0);
        // A press with every answer at "¿?" lists all three species of the default file; no press
        // leaves the list empty.
        QCOMPARE(v.entradas().size(), pulsa ? 3 : 0);
        QCOMPARE(combo->currentIndex(), 0);
        // Neither the drop-down's answer nor the focus may move because of the key.
        QCOMPARE(QApplication::focusWidget(), enfocado);
    }

    void ordenDelFoco()
    {
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        // Start-up focus is on the button, and Tab then runs through the drop-downs from the last
        // to the first and ends on the list.
        QCOMPARE(QApplication::focusWidget(), v.control("Command1"));
        for (const char *siguiente :
             {"Combo7", "Combo6", "Combo4", "Combo3", "Combo2", "Combo1", "List1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), siguiente);
        }
    }

    void determinar_data()
    {
        // Indexed by position minus one: {2, 2, 0, 0, 0, 0} sets the first two drop-downs to their
        // third answer and leaves the rest on "¿?".
        QTest::addColumn<QList<int>>("respuestas"); // answer index per drop-down, Patron order
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("resumen");
        QTest::newRow("every answer left unanswered lists every species")
            << QList<int>{0, 0, 0, 0, 0, 0}
            << QStringList{"Tarnelo alfa", "Tarnelo beta", "Tarnelo gamma"}
            << "Hay 3 especies con esas características : ";
        QTest::newRow("a brown cap keeps the species with that cap")
            << QList<int>{2, 0, 0, 0, 0, 0} << QStringList{"Tarnelo alfa", "Tarnelo beta"}
            << "Hay 2 especies con esas características : ";
        QTest::newRow("a brown cap and a red stem leave one species, in the singular")
            << QList<int>{2, 2, 0, 0, 0, 0} << QStringList{"Tarnelo beta"}
            << "Hay 1 sóla especie con esas características : ";
        QTest::newRow("a yellow cap matches none: the no-result entry and no summary")
            << QList<int>{6, 0, 0, 0, 0, 0}
            << QStringList{"!No existe ningún Tarnelo con esas características! "}
            << QString();
    }
    void determinar()
    {
        QFETCH(QList<int>, respuestas);
        QFETCH(QStringList, lista);
        QFETCH(QString, resumen);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        for (const Caracteristica &c : caracteristicas())
            v.control<QComboBox>(qPrintable(nombrescontroles::combo(c.posicion)))->setCurrentIndex(respuestas[c.posicion - 1]);

        // A second press gives the same: the list is rebuilt, not added to.
        for (int vez = 0; vez < 2; ++vez) {
            v.pulsarDeterminar();
            QCOMPARE(v.entradas(), lista);
            QCOMPARE(v.resumen(), resumen);
        }
    }

    // codigos.dat changes between start-up and a press. A press that cannot
    // open it says so, as at start-up, rather than list no species; one that
    // can lists what it reads then. Either way the program goes on.
    void pulsarConElFicheroCambiado_data()
    {
        QTest::addColumn<Codigos>("cambio");
        QTest::addColumn<QStringList>("lista"); // empty: the warning box instead
        QTest::addColumn<QString>("resumen");

        QTest::newRow("removed: the warning box, and list and summary empty")
            << Codigos::Borrado << QStringList() << QString();
        QTest::newRow("replaced by a folder: the warning box")
            << Codigos::Carpeta << QStringList() << QString();
        QTest::newRow("replaced by a dangling symbolic link: the warning box")
            << Codigos::EnlaceRoto << QStringList() << QString();
        QTest::newRow("made unreadable for the user: the warning box")
            << Codigos::SinPermiso << QStringList() << QString();
        QTest::newRow("replaced by another file: what the new one holds")
            << Codigos::Sustituido << QStringList{"Tarnelo nuevo"}
            << "Hay 1 sóla especie con esas características : ";
        QTest::newRow("truncated to nothing: the no-result entry and no summary")
            << Codigos::Vaciado
            << QStringList{"!No existe ningún Tarnelo con esas características! "} << QString();
        QTest::newRow("truncated inside a record: what is left, the last name cut short")
            << Codigos::Cortado << QStringList{"Tarnelo alfa", "Tarnelo beta", "Tarnelo ga"}
            << "Hay 3 especies con esas características : ";
    }
    void pulsarConElFicheroCambiado()
    {
        QFETCH(Codigos, cambio);
        QFETCH(QStringList, lista);
        QFETCH(QString, resumen);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        v.pulsarDeterminar();
        QCOMPARE(v.entradas().size(), 3);

        // kCorteEnUnNombre lies inside "gamma", so a cut file ends in the middle of the last
        // record and the list shows "Tarnelo ga".
        QVERIFY(cambiarCodigos(v.carpeta, cambio, kCorteEnUnNombre));
        CajasVistas vistas;
        {
            // The permission helper covers the press only; when valen() is false the permission
            // row cannot be tested and is skipped.
            const ConPermisosDeUsuario permisos;
            if (cambio == Codigos::SinPermiso && !permisos.valen())
                QSKIP("root here reads past permissions and cannot be kept from it");
            vistas = leerYCerrarCajas([&] { v.pulsarDeterminar(); });
        }
        QCOMPARE(v.entradas(), lista);
        QCOMPARE(v.resumen(), resumen);
        // An empty expected list stands for the warning box: exactly one box, with this title,
        // text and icon, and a single button.
        if (lista.isEmpty()) {
            QCOMPARE(vistas.cuantas, 1);
            QCOMPARE(vistas.titulo, " Atención");
            QCOMPARE(vistas.texto, kTextoSinFichero);
            QCOMPARE(vistas.icono, QMessageBox::Warning);
            QCOMPARE(vistas.numeroBotones, 1);
        } else {
            QCOMPARE(vistas.cuantas, 0);
        }

        // The program goes on: once the file is back, "Determinar" works again.
        QVERIFY(v.ventana.isVisible());
        // Only one of these calls can succeed: remove clears a file or a link, rmdir clears the
        // folder case. The file is then written again so that a further press can be checked.
        const QString codigos = v.carpeta.fichero(kFicheroCodigos);
        QFile::remove(codigos);
        QDir().rmdir(codigos);
        QVERIFY(v.carpeta.escribirCodigos(kTresEspecies));
        v.pulsarDeterminar();
        QCOMPARE(v.entradas().size(), 3);
    }

    void nombreEnorme()
    {
        // A broken code file can hold one line of megabytes.
        const QByteArray nombre(2'000'000, 'x');
        // The image is kept outside the block so that the first window is destroyed before the
        // second is built, and only the picture of its row is carried over.
        QImage fila;
        {
            VentanaDePrueba v;
            QVERIFY(v.abrir("000000 " + nombre + "\r\n"));
            v.pulsarDeterminar();
            QCOMPARE(v.entradas(), QStringList{QString::fromLatin1(nombre)});
            // Only a cut of it is measured and drawn.
            QVERIFY(v.lista()->sizeHintForColumn(0) < 5000);
            fila = filaPintada(*v.lista(), 0);
        }
        // Its row shows text, exactly as for the shortest name that is cut
        // the same way.
        QVERIFY(coloresDe(fila) > 1);
        VentanaDePrueba corto;
        // A name of kCaracteresMostrados + 1 characters is the shortest that is cut; its row must
        // match the huge one pixel for pixel.
        QVERIFY(corto.abrir("000000 " + nombre.first(texto::kCaracteresMostrados + 1) + "\r\n"));
        corto.pulsarDeterminar();
        QCOMPARE(fila, filaPintada(*corto.lista(), 0));
    }

    void eleccionEnLaLista_data()
    {
        QTest::addColumn<Accion>("accion");
        QTest::addColumn<int>("elecciones");
        QTest::newRow("a click on an entry is the user's choice") << Accion::Clic << 1;
        QTest::newRow("Down moves to the next entry: the user's choice") << Accion::Abajo << 1;
        QTest::newRow("Space selects the entry that has the focus: the user's choice")
            << Accion::Espacio << 1;
        QTest::newRow("Enter on the selected entry chooses it again") << Accion::Intro << 1;
        QTest::newRow("the program filling the list is not") << Accion::Rellenar << 0;
        QTest::newRow("the program emptying the list is not") << Accion::Vaciar << 0;
    }
    void eleccionEnLaLista()
    {
        QFETCH(Accion, accion);
        QFETCH(int, elecciones);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        v.pulsarDeterminar();
        auto *lista = v.control<ListaEspecies>("List1");
        // The spy counts only eleccionDelUsuario, the signal a user's choice emits and a refill or
        // emptying must not.
        QSignalSpy espia(lista, &ListaEspecies::eleccionDelUsuario);
        switch (accion) {
        case Accion::Clic: {
            const QRect entrada = lista->visualRect(lista->model()->index(1, 0));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, entrada.center());
            QCOMPARE(lista->selectionModel()->selectedRows(), {lista->model()->index(1, 0)});
            break;
        }
        case Accion::Abajo:
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Down);
            QCOMPARE(lista->selectionModel()->selectedRows().size(), 1);
            break;
        case Accion::Espacio:
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Space);
            // Focus alone makes the first row current without selecting it, so Space selects row
            // 0.
            QCOMPARE(lista->filaSeleccionada(), 0);
            break;
        case Accion::Intro:
            lista->setFocus();
            lista->setCurrentIndex(lista->model()->index(2, 0));
            // Making row 2 current may already count as a choice, so the spy is cleared and only
            // the Enter press is counted.
            espia.clear();
            QTest::keyClick(lista, Qt::Key_Return);
            break;
        case Accion::Rellenar:
            v.pulsarDeterminar();
            break;
        case Accion::Vaciar:
            // Removing the file makes the next press show the warning box, which leerYCerrarCajas
            // closes, and empty the list without emitting the signal.
            QVERIFY(cambiarCodigos(v.carpeta, Codigos::Borrado));
            leerYCerrarCajas([&] { v.pulsarDeterminar(); });
            QCOMPARE(lista->model()->rowCount(), 0);
            break;
        }
        QCOMPARE(espia.size(), elecciones);
    }

    void arranque_data()
    {
        QTest::addColumn<Codigos>("codigos"); // what lies at codigos.dat
        QTest::addColumn<bool>("arranca");
        QTest::newRow("a code file: the window opens with no message")
            << Codigos::Intacto << true;
        QTest::newRow("no code file: the file message, and the program ends")
            << Codigos::Borrado << false;
        QTest::newRow("a folder named codigos.dat cannot be opened either")
            << Codigos::Carpeta << false;
        QTest::newRow("nor can a dangling symbolic link") << Codigos::EnlaceRoto << false;
        QTest::newRow("nor a code file the user may not read") << Codigos::SinPermiso << false;
    }
    void arranque()
    {
        QFETCH(Codigos, codigos);
        QFETCH(bool, arranca);
        VentanaDePrueba v;
        QVERIFY(v.carpeta.escribirCodigos(kTresEspecies));
        QVERIFY(cambiarCodigos(v.carpeta, codigos));

        // Form1_Load gives no value when start-up goes on, and gives kSalidaArranqueRechazado when
        // it refuses.
        std::optional<int> salida;
        CajasVistas vistas;
        {
            const ConPermisosDeUsuario permisos;
            if (codigos == Codigos::SinPermiso && !permisos.valen())
                QSKIP("root here reads past permissions and cannot be kept from it");
            vistas = leerYCerrarCajas([&] { salida = v.ventana.Form1_Load(); });
        }
        // Form1_Load does not show the window in either outcome.
        QVERIFY(!v.ventana.isVisible());
        if (arranca) {
            QCOMPARE(vistas.cuantas, 0);
            QVERIFY(!salida);
        } else {
            QCOMPARE(salida, kSalidaArranqueRechazado);
            QCOMPARE(vistas.cuantas, 1);
            QCOMPARE(vistas.titulo, " Atención");
            QCOMPARE(vistas.texto, kTextoSinFichero);
            QCOMPARE(vistas.icono, QMessageBox::Warning);
            QCOMPARE(vistas.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        }

        // Centred and coloured before the file is checked.
        QCOMPARE(v.ventana.palette().color(QPalette::Window), QColor(225, 219, 209));
        const QRect pantalla = v.ventana.screen()->geometry();
        const QRect ventana = v.ventana.frameGeometry();
        // Twice the left margin must equal the free width within 2 pixels: on a 1920-pixel screen
        // with a 500-pixel window the free width is 1420, so the left edge sits at 710 and the
        // difference is 0.
        QVERIFY(qAbs((ventana.left() - pantalla.left()) * 2 - (pantalla.width() - ventana.width())) <= 2);
        QVERIFY(qAbs((ventana.top() - pantalla.top()) * 2 - (pantalla.height() - ventana.height())) <= 2);
    }

    void segundaCopia()
    {
        // The lock path is the executable's file name plus ".lock" in the runtime folder; the test
        // holds that lock itself to act as the first copy.
        const QString bloqueo = QDir(QStandardPaths::writableLocation(
                                         QStandardPaths::RuntimeLocation))
                                    .filePath(QFileInfo(QCoreApplication::applicationFilePath())
                                                  .fileName()
                                              + ".lock");
        QLockFile primeraCopia(bloqueo);
        // A timeout of 0 means tryLock does not wait; the test fails at once if the lock is
        // already held.
        QVERIFY(primeraCopia.tryLock(0));

        // No code file either: the file check must not run after the refusal.
        VentanaDePrueba v;
        // A refused second copy is neither centred nor moved, and its box title has no leading
        // space, unlike the file warning.
        const QPoint sinMover = v.ventana.pos();
        std::optional<int> salida;
        const CajasVistas vistas = leerYCerrarCajas([&] { salida = v.ventana.Form1_Load(); });
        QCOMPARE(salida, kSalidaArranqueRechazado);
        QCOMPARE(vistas.cuantas, 1);
        QCOMPARE(vistas.titulo, "Atención");
        QCOMPARE(vistas.texto, " ¡" + QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                   + " ya está en ejecución ! ");
        QCOMPARE(vistas.icono, QMessageBox::Warning);
        QCOMPARE(v.ventana.pos(), sinMover);
        QVERIFY(!v.ventana.isVisible());
    }

    void acercaDe()
    {
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        v.pulsarDeterminar();
        const QStringList antes = v.entradas();

        const CajasVistas vistas =
            leerYCerrarCajas([&] { v.ventana.findChild<QAction *>("about")->trigger(); });
        QCOMPARE(vistas.cuantas, 1);
        QCOMPARE(vistas.titulo, "  Acerca de..");
        QCOMPARE(vistas.icono, QMessageBox::Information);
        QCOMPARE(vistas.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The text splits into four lines: an empty first line, the name and version, the
        // dedication, and a final line that starts with a space and holds more than that space.
        const QStringList lineas = vistas.texto.split('\n');
        QCOMPARE(lineas.size(), 4);
        QCOMPARE(lineas[0], QString());
        QCOMPARE(lineas[1], kNombreYVersion);
        QVERIFY(lineas[2].startsWith(" Dedicado a los miembros del foro"));
        QVERIFY(lineas[2].contains("micología"));
        QVERIFY(lineas[3].startsWith(' '));
        QVERIFY(lineas[3].size() > 1);

        // Closing the about box leaves the window shown and the list just as it was.
        QVERIFY(v.ventana.isVisible());
        QCOMPARE(v.entradas(), antes);
    }
};

TARNELO_TEST_DE_VENTANAS(TestForm1)
#include "tst_form1.moc"
