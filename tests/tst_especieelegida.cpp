// Choosing a species in the main window's list opens its photograph in the
// picture window, and closing that brings the main window back as it was.

#include "cajamodal.h"
#include "determinacion.h"
#include "rutafoto.h"
#include "ventanadeprueba.h"
#include "principal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace {

bool escribirFoto(const CarpetaPrograma &carpeta, const QString &especie, QSize tamano)
{
    QImage foto(tamano, QImage::Format_RGB32);
    foto.fill(QColor(140, 90, 40));
    return QDir(carpeta.ruta()).mkpath(kCarpetaFotos)
        && foto.save(carpeta.fichero(rutaRelativaFoto(especie)), "JPEG");
}

// How the user picks in the list.
enum class Accion {
    ClicEnLaFila, // a click on the entry of the row given
    Abajo,        // the Down arrow, with the focus in the list
    ClicDebajo,   // a click below the entries
};

// How the user closes the picture window.
enum class Cierre { BotonDeCerrar, Escape };

} // namespace

Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(Cierre)

class TestEspecieElegida : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        cerrarVentanaDeFoto();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void eleccion_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<Accion>("accion");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("titulo"); // of the picture window; empty: none opens

        QTest::newRow("a click on a species opens its photograph")
            << kTresEspecies << Accion::ClicEnLaFila << 1 << " Tarnelo beta";
        // Focus alone makes the first entry current, unselected; Down moves on.
        QTest::newRow("moving to a species with the Down arrow opens its photograph")
            << kTresEspecies << Accion::Abajo << 0 << " Tarnelo beta";
        QTest::newRow("a click on the no-result entry does nothing")
            << QByteArray("300000 Tarnelo delta\r\n") << Accion::ClicEnLaFila << 0 << "";
        QTest::newRow("a click below the entries, with none selected, does nothing")
            << kTresEspecies << Accion::ClicDebajo << 0 << "";
    }
    void eleccion()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(Accion, accion);
        QFETCH(int, fila);
        QFETCH(QString, titulo);

        VentanaDePrueba v;
        QVERIFY(escribirFoto(v.carpeta, "Tarnelo alfa", QSize(40, 30)));
        QVERIFY(escribirFoto(v.carpeta, "Tarnelo beta", QSize(40, 30)));
        QVERIFY(v.abrir(codigos));
        // Everything "Marrón, pardo u ocre": the three-species file lists
        // alfa and beta, the other file nothing.
        v.ventana.findChild<QComboBox *>("Combo1")->setCurrentIndex(2);
        v.pulsarDeterminar();

        QListView *lista = v.lista();
        switch (accion) {
        case Accion::ClicEnLaFila:
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualRect(lista->model()->index(fila, 0)).center());
            break;
        case Accion::Abajo:
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Down);
            break;
        case Accion::ClicDebajo:
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              QPoint(5, lista->viewport()->height() - 3));
            break;
        }

        QWidget *foto = ventanaDeFoto();
        if (titulo.isEmpty()) {
            QVERIFY(!foto);
            QVERIFY(v.ventana.isVisible());
            return;
        }
        QVERIFY(foto);
        QCOMPARE(foto->windowTitle(), titulo);
        QVERIFY(!v.ventana.isVisible());
        QCOMPARE(foto->findChild<QWidget *>("Image1")->size(), QSize(40, 30));
    }

    void alCerrarVuelveLaVentanaPrincipalIntacta_data()
    {
        QTest::addColumn<Cierre>("cierre");
        QTest::newRow("closed by its close button") << Cierre::BotonDeCerrar;
        QTest::newRow("closed by Escape") << Cierre::Escape;
    }
    void alCerrarVuelveLaVentanaPrincipalIntacta()
    {
        QFETCH(Cierre, cierre);
        VentanaDePrueba v;
        QVERIFY(v.abrir());
        v.pulsarDeterminar();
        const QStringList entradas = v.entradas();
        const QString resumen = v.resumen();
        QListView *lista = v.lista();
        const QModelIndex segunda = lista->model()->index(1, 0);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(segunda).center());

        // No photograph there: the window opens all the same, empty.
        QPointer<QWidget> foto = ventanaDeFoto();
        QVERIFY(foto);
        QCOMPARE(foto->windowTitle(), " Tarnelo beta");
        if (cierre == Cierre::Escape)
            QTest::keyClick(foto, Qt::Key_Escape);
        else
            QVERIFY(foto->close());
        QVERIFY(!foto->isVisible());

        QVERIFY(v.ventana.isVisible());
        QCOMPARE(v.entradas(), entradas);
        QCOMPARE(v.resumen(), resumen);
        QCOMPARE(lista->selectionModel()->selectedRows(), {segunda});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(foto.isNull());
        QVERIFY(!ventanaDeFoto());
    }
};

TARNELO_TEST_DE_VENTANAS(TestEspecieElegida)
#include "tst_especieelegida.moc"
