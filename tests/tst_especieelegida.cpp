// Choosing a species in the main window's list opens its photograph in the
// picture window, and closing that brings the main window back as it was.

#include "cajamodal.h"
#include "determinacion.h"
#include "ventanadeprueba.h"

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
    return QDir(carpeta.ruta()).mkpath("imgs")
        && foto.save(carpeta.fichero("imgs/" + especie + ".jpg"), "JPEG");
}

// How the user closes the picture window.
enum class Cierre { BotonDeCerrar, Escape };

} // namespace

Q_DECLARE_METATYPE(Cierre)

class TestEspecieElegida : public QObject
{
    Q_OBJECT

    QTemporaryDir m_carpetaDeBloqueos;

private slots:
    void initTestCase()
    {
        QVERIFY(m_carpetaDeBloqueos.isValid());
        qputenv("XDG_RUNTIME_DIR", m_carpetaDeBloqueos.path().toLocal8Bit());
    }
    void cleanup()
    {
        cerrarVentanaDeFoto();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void eleccion_data()
    {
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("titulo"); // of the picture window; empty: none opens

        QTest::newRow("a click on a species opens its photograph")
            << kTresEspecies << "clic en la fila 1" << " Tarnelo beta";
        // Focus alone makes the first entry current, unselected; Down moves on.
        QTest::newRow("moving to a species with the Down arrow opens its photograph")
            << kTresEspecies << "abajo" << " Tarnelo beta";
        QTest::newRow("a click on the no-result entry does nothing")
            << QByteArray("300000 Tarnelo delta\r\n") << "clic en la fila 0" << "";
        QTest::newRow("a click below the entries, with none selected, does nothing")
            << kTresEspecies << "clic debajo" << "";
    }
    void eleccion()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QString, accion);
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
        if (accion == "abajo") {
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Down);
        } else {
            const QPoint punto = accion == "clic debajo"
                ? QPoint(5, lista->viewport()->height() - 3)
                : lista->visualRect(lista->model()->index(accion.back().digitValue(), 0)).center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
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

QTEST_MAIN(TestEspecieElegida)
#include "tst_especieelegida.moc"
