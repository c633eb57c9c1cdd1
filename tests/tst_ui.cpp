/*
 * Tests the window helpers with Qt Test's data-driven slots: each *_data slot fills named rows and
 * the slot of the same name fetches every row and compares the helper's result. The rows cover
 * twips-to-pixel rounding, centring a window's corner, line-break conversion and the contents of a
 * message box.
 */
#include "cajamodal.h"
#include "mensaje.h"
#include "pantalla.h"
#include "twips.h"
#include "principal.h"

#include <QTest>

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a test that leaves any top-level window open fails.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void twipsAPixeles_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixeles");
        QTest::newRow("15 twips are one pixel") << 15 << 1;
        QTest::newRow("the client width of the main window is 435 pixels") << 6525 << 435;
        // At 15 twips a pixel, 7 twips is 0.47 of a pixel and 8 is 0.53, so the conversion rounds
        // to the nearest pixel rather than down.
        QTest::newRow("7 twips round down to nothing") << 7 << 0;
        QTest::newRow("8 twips round up to a pixel") << 8 << 1;
        // -2737 / 15 is -182.47, which rounds to -182; rounding goes to the nearer pixel on both
        // sides of zero.
        QTest::newRow("negative twips round to the nearest pixel too") << -2737 << -182;
        QTest::newRow("-8 twips round away from zero") << -8 << -1;
    }
    void twipsAPixeles()
    {
        QFETCH(int, twips);
        QFETCH(int, pixeles);
        QCOMPARE(twips::aPixeles(twips), pixeles);
        // Converting pixels to twips and back must give the same pixel count in every row.
        QCOMPARE(twips::aPixeles(twips::desdePixeles(pixeles)), pixeles);
    }

    void esquinaCentrada_data()
    {
        QTest::addColumn<QSize>("pantalla");
        QTest::addColumn<QSize>("ventana");
        QTest::addColumn<QPoint>("esquina");
        QTest::newRow("an even difference is halved")
            << QSize(19200, 15360) << QSize(6600, 5760) << QPoint(6300, 4800);
        // (19200 - 6525) / 2 is 6337.5 and (15360 - 5175) / 2 is 5092.5; in both cases the half is
        // dropped.
        QTest::newRow("an odd difference drops its remainder")
            << QSize(19200, 15360) << QSize(6525, 5175) << QPoint(6337, 5092);
        // -901 / 2 is -450.5 and -301 / 2 is -150.5; the half is dropped toward zero, not toward
        // minus infinity.
        QTest::newRow("a window larger than the screen gets negative coordinates")
            << QSize(9000, 6000) << QSize(9901, 6301) << QPoint(-450, -150);
    }
    void esquinaCentrada()
    {
        QFETCH(QSize, pantalla);
        QFETCH(QSize, ventana);
        QFETCH(QPoint, esquina);
        QCOMPARE(::esquinaCentrada(pantalla, ventana), esquina);
    }

    void saltosDeLinea_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("CR LF starts one new line") << "a\r\nb" << "a\nb";
        QTest::newRow("a lone CR starts a new line") << "\ra\rb" << "\na\nb";
        // CR CR LF reads as a lone CR followed by a CR LF, which gives two breaks.
        QTest::newRow("CR CR LF starts two") << "a\r\r\nb" << "a\n\nb";
        QTest::newRow("spaces around the breaks are kept") << " a  \r\n b " << " a  \n b ";
    }
    void saltosDeLinea()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QCOMPARE(conSaltosDeLinea(texto), mostrado);
    }

    void mensaje_data()
    {
        QTest::addColumn<IconoMensaje>("icono");
        QTest::addColumn<QMessageBox::Icon>("iconoQt");
        QTest::newRow("a warning") << IconoMensaje::Aviso << QMessageBox::Warning;
        QTest::newRow("an information") << IconoMensaje::Informacion << QMessageBox::Information;
    }
    void mensaje()
    {
        QFETCH(IconoMensaje, icono);
        QFETCH(QMessageBox::Icon, iconoQt);
        const CajasVistas vistas = leerYCerrarCajas([&] {
            mostrarMensaje(nullptr, " Título ", "<b>uno</b>\r\n dos", icono);
        });
        QCOMPARE(vistas.cuantas, 1);
        QCOMPARE(vistas.titulo, " Título ");
        // Only the break changes; the tags and the space that opens the second line reach the box
        // as written.
        QCOMPARE(vistas.texto, "<b>uno</b>\n dos");
        QCOMPARE(vistas.icono, iconoQt);
        QCOMPARE(vistas.botones, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(vistas.numeroBotones, 1);
    }
};

TARNELO_TEST_DE_VENTANAS(TestUi)
#include "tst_ui.moc"
