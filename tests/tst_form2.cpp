#include "form2.h"

#include "fixtures.h"
#include "fotosdeprueba.h"
#include "principal.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Image1 as designed, 6615 x 4815 twips, and the window around it with the
// margins of 100 and 400 twips: 6715 x 5215 twips.
const QSize kImagenDisenada(441, 321);
const QSize kExteriorDisenado(448, 348);

// What the program did in a folder tree, as the kernel reports it (inotify):
// the files and folders it opened, relative to the tree (a folder ends with
// "/", the tree itself is "./"), and every entry it created, wrote, moved,
// deleted or changed the attributes of. A path that was looked up and not
// found leaves no trace: look-alike files in the tree stand for those.
class VigiaDeCarpeta
{
public:
    explicit VigiaDeCarpeta(const QString &raiz) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        vigilar(raiz, QStringLiteral("./"));
        QDirIterator subcarpetas(raiz, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                 QDirIterator::Subdirectories);
        while (subcarpetas.hasNext()) {
            const QString carpeta = subcarpetas.next();
            vigilar(carpeta, QDir(raiz).relativeFilePath(carpeta) + u'/');
        }
        // Listing the tree opened its folders: that was the watch, not the program.
        QStringList listados, nada;
        leer(listados, nada);
    }
    ~VigiaDeCarpeta()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    VigiaDeCarpeta(const VigiaDeCarpeta &) = delete;
    VigiaDeCarpeta &operator=(const VigiaDeCarpeta &) = delete;

    bool valido() const { return m_fd >= 0 && m_fallos == 0; }

    // What happened since the watch began or was last read.
    void leer(QStringList &abiertos, QStringList &cambiados)
    {
        alignas(inotify_event) char eventos[64 * 1024];
        qsizetype leidos;
        while ((leidos = ::read(m_fd, eventos, sizeof eventos)) > 0) {
            for (qsizetype i = 0; i < leidos;) {
                const auto *evento = reinterpret_cast<const inotify_event *>(eventos + i);
                QString ruta = m_carpetas.value(evento->wd);
                if (evento->len > 0) {
                    ruta = (ruta == u"./" ? QString() : ruta) + QFile::decodeName(evento->name);
                    if (evento->mask & IN_ISDIR)
                        ruta += u'/';
                }
                (evento->mask & IN_OPEN ? abiertos : cambiados) << ruta;
                i += qsizetype(sizeof(inotify_event)) + evento->len;
            }
        }
    }

private:
    void vigilar(const QString &carpeta, const QString &relativa)
    {
        const int id = ::inotify_add_watch(m_fd, QFile::encodeName(carpeta).constData(),
                                           IN_OPEN | IN_CREATE | IN_MODIFY | IN_ATTRIB
                                               | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
        if (id < 0)
            ++m_fallos;
        m_carpetas.insert(id, relativa);
    }

    int m_fd;
    int m_fallos = 0;
    QHash<int, QString> m_carpetas;
};

QLabel *image1(const Form2 &form2)
{
    return form2.findChild<QLabel *>(QStringLiteral("Image1"));
}

// Closes the window as the user does and lets Qt carry out its deletion.
void cerrar(QPointer<Form2> &form2)
{
    if (form2)
        form2->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace


class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QPixmap icono(32, 32);
        icono.fill(Qt::darkRed);
        QApplication::setWindowIcon(QIcon(icono));
    }

    void cleanup()
    {
        const QWidgetList quedan = QApplication::topLevelWidgets();
        qDeleteAll(quedan);
        // A failed check leaves its window open; that is no second fault.
        if (!QTest::currentTestFailed())
            QVERIFY2(quedan.isEmpty(), "the test left a window behind");
    }

    void disenoAntesDeAbrir()
    {
        QPointer<Form2> form2 = new Form2;
        QCOMPARE(form2->windowTitle(), QStringLiteral("Form2"));
        QCOMPARE(form2->size(), QSize(453, 338)); // 6795 x 5070 twips
        QCOMPARE(image1(*form2)->geometry(), QRect(QPoint(0, 0), kImagenDisenada));
        QVERIFY(!image1(*form2)->hasScaledContents());
        QCOMPARE(form2->minimumSize(), form2->maximumSize());
        QVERIFY(!(form2->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form2->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form2->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        delete form2;
    }

    // The window shows what the photograph loading gives (tst_fotos holds
    // each way a file can fail to be a photograph): a picture where a plain
    // image reader would show one cut short or of another format is not shown.
    void abrir_data()
    {
        QTest::addColumn<QString>("especie");
        QTest::addColumn<Clase>("clase");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("senuelo");
        QTest::addColumn<QSize>("imagen");
        QTest::addColumn<QSize>("exterior");

        const QString especie = QStringLiteral("Tarnelo aurivelus");
        // 40 x 30 px = 600 x 450 twips; outer 700 x 850 twips = 47 x 57 px.
        const QSize foto(40, 30);
        const QSize exteriorFoto(47, 57);
        const QByteArray bueno = jpeg(foto);

        QTest::newRow("a photograph present opens at its natural size")
            << especie << Clase::Fichero << bueno << QString() << foto << exteriorFoto;
        QTest::newRow("a missing photograph leaves the designed picture area")
            << especie << Clase::Ninguna << QByteArray() << QString()
            << kImagenDisenada << kExteriorDisenado;
        QTest::newRow("a photograph cut short in its scan shows no picture")
            << especie << Clase::Fichero << cortadoEnElBarrido(jpeg({120, 90})) << QString()
            << kImagenDisenada << kExteriorDisenado;
        QTest::newRow("a PNG named .jpg shows no picture")
            << especie << Clase::Fichero << codificar(dibujo(foto), "PNG") << QString()
            << kImagenDisenada << kExteriorDisenado;
        QTest::newRow("a pipe named like the photograph is not waited on")
            << especie << Clase::Tuberia << QByteArray() << QString()
            << kImagenDisenada << kExteriorDisenado;
        QTest::newRow("a name with spaces finds the file with the same spaces")
            << QStringLiteral("Tarnelo aurivelus var. pallens") << Clase::Fichero << bueno
            << QString() << foto << exteriorFoto;
        QTest::newRow("an accented name finds the accented file")
            << QStringLiteral("Tarnelo rubróñez Güell") << Clase::Fichero << bueno << QString()
            << foto << exteriorFoto;
        QTest::newRow("trailing spaces are part of the file name")
            << QStringLiteral("Tarnelo albofumatus  ") << Clase::Fichero << bueno
            << QStringLiteral("Tarnelo albofumatus") << foto << exteriorFoto;
        QTest::newRow("a name holding [*] is captioned as written")
            << QStringLiteral("Tarnelo [*] dudoso") << Clase::Fichero << bueno << QString()
            << foto << exteriorFoto;
    }

    void abrir()
    {
        QFETCH(QString, especie);
        QFETCH(Clase, clase);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, senuelo);
        QFETCH(QSize, imagen);
        QFETCH(QSize, exterior);

        CarpetaPrograma carpeta;
        QVERIFY(carpeta.esValida());
        QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("imgs")));
        QVERIFY(crear(carpeta, especie, clase, bytes));
        // A look-alike name holding a photograph of another size.
        if (!senuelo.isEmpty())
            QVERIFY(crear(carpeta, senuelo, Clase::Fichero, jpeg({20, 20})));

        QPointer<Form2> form2 = new Form2;
        form2->abrir(especie, carpeta.ruta());

        QVERIFY(form2->isVisible());
        QCOMPARE(form2->windowModality(), Qt::NonModal);
        QCOMPARE(form2->windowHandle()->title(), u' ' + especie);
        QCOMPARE(image1(*form2)->geometry(), QRect(QPoint(0, 0), imagen));
        QCOMPARE(image1(*form2)->pixmap().isNull(), imagen == kImagenDisenada);
        QCOMPARE(form2->frameGeometry().size(), exterior);
        // The offscreen platform draws a frame: the client area is smaller.
        QVERIFY(form2->size() != exterior);
        cerrar(form2);
    }

    // The path is the program folder, "imgs/", the name and ".jpg", whatever
    // the name holds: nothing is cleaned, cut or tried instead. Where nothing
    // lies at that path the window opens as for a missing photograph. The
    // look-alikes are where a cleaned or cut name would lead.
    void nombreQueNoEsUnNombreDeFichero_data()
    {
        QTest::addColumn<QString>("especie");
        QTest::addColumn<QString>("foto"); // where the photograph lies; empty: nowhere
        QTest::addColumn<QStringList>("parecidas");
        QTest::addColumn<QString>("titulo");

        const QString barra = QStringLiteral("Tarnelo a/b");
        const QString fuera = QStringLiteral("../Tarnelo fuera");
        const QString largo300(300, u'n');
        const QString conNul = QStringLiteral("Tarnelo c") + QChar(u'\0') + QStringLiteral("d");
        const QString enorme(100'000, u'n');

        QTest::newRow("a slash in the name leads into the folder it spells")
            << barra << "imgs/Tarnelo a/b.jpg"
            << QStringList{"imgs/b.jpg", "imgs/Tarnelo a.jpg", "imgs/Tarnelo ab.jpg"}
            << u' ' + barra;
        QTest::newRow("a slash in the name with nothing where it leads opens empty")
            << barra << ""
            << QStringList{"imgs/b.jpg", "imgs/Tarnelo a.jpg", "imgs/Tarnelo ab.jpg"}
            << u' ' + barra;
        QTest::newRow("a name starting with .. leads out of imgs, as it spells")
            << fuera << "Tarnelo fuera.jpg" << QStringList{"imgs/Tarnelo fuera.jpg"}
            << u' ' + fuera;
        QTest::newRow("a name starting with .. with nothing where it leads opens empty")
            << fuera << "" << QStringList{"imgs/Tarnelo fuera.jpg", "imgs/..Tarnelo fuera.jpg"}
            << u' ' + fuera;
        QTest::newRow("a name of 300 characters is too long for a file and opens empty, "
                      "captioned whole")
            << largo300 << "" << QStringList{"imgs/" + largo300.first(251) + ".jpg"}
            << u' ' + largo300;
        QTest::newRow("a NUL in the name ends no path early")
            << conNul << "" << QStringList{"imgs/Tarnelo c", "imgs/Tarnelo c.jpg"} << u' ' + conNul;
        QTest::newRow("a name of 100000 characters is captioned with its first 300 and an "
                      "ellipsis")
            << enorme << "" << QStringList{} << u' ' + enorme.first(300) + u'…';
        QTest::newRow("the cut never splits a character outside the Basic Multilingual Plane")
            << QString(299, u'n') + QStringLiteral("\U0001D538nn") << "" << QStringList{}
            << u' ' + QString(299, u'n') + u'…';
    }
    void nombreQueNoEsUnNombreDeFichero()
    {
        QFETCH(QString, especie);
        QFETCH(QString, foto);
        QFETCH(QStringList, parecidas);
        QFETCH(QString, titulo);

        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkpath(QStringLiteral("imgs/Tarnelo a")));
        const QSize tamano(40, 30);
        for (const QString &ruta : parecidas + QStringList{foto}) {
            if (!ruta.isEmpty())
                QVERIFY(carpeta.escribir(ruta, ruta == foto ? jpeg(tamano) : jpeg({20, 20})));
        }
        if (especie.contains(QChar(u'\0')))
            QTest::ignoreMessage(QtWarningMsg, "Broken filename passed to function");

        VigiaDeCarpeta vigia(carpeta.ruta());
        QVERIFY(vigia.valido());
        QPointer<Form2> form2 = new Form2;
        form2->abrir(especie, carpeta.ruta());

        QStringList abiertos, cambiados;
        vigia.leer(abiertos, cambiados);
        QCOMPARE(abiertos, foto.isEmpty() ? QStringList{} : QStringList{foto});
        QCOMPARE(cambiados, QStringList{});
        QCOMPARE(form2->windowHandle()->title(), titulo);
        QCOMPARE(image1(*form2)->size(), foto.isEmpty() ? kImagenDisenada : tamano);
        QCOMPARE(form2->frameGeometry().size(),
                 foto.isEmpty() ? kExteriorDisenado : QSize(47, 57));
        cerrar(form2);
    }

    void abreEnElCentroDeLaPantalla()
    {
        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("imgs")));
        QVERIFY(carpeta.escribir(QStringLiteral("imgs/Tarnelo amaroides.jpg"), jpeg({200, 100})));

        QPointer<Form2> form2 = new Form2;
        form2->abrir(QStringLiteral("Tarnelo amaroides"), carpeta.ruta());

        const QPoint desvio = form2->frameGeometry().center() - form2->screen()->geometry().center();
        QVERIFY2(desvio.manhattanLength() <= 2, qPrintable(QString::number(desvio.x()) + u','
                                                           + QString::number(desvio.y())));
        cerrar(form2);
    }

    void fotoMayorQueLaPantallaDejaLaBarraDeTituloEnPantalla()
    {
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize grande = disponible.size() + QSize(200, 100);
        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("imgs")));
        QVERIFY(carpeta.escribir(QStringLiteral("imgs/Tarnelo grande.jpg"), jpeg(grande)));

        QPointer<Form2> form2 = new Form2;
        form2->abrir(QStringLiteral("Tarnelo grande"), carpeta.ruta());

        QCOMPARE(image1(*form2)->size(), grande);
        QCOMPARE(form2->frameGeometry().topLeft(), disponible.topLeft());
        cerrar(form2);
    }

    void cerrarVuelveSinTerminarElPrograma()
    {
        CarpetaPrograma carpeta;
        QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("imgs")));
        QVERIFY(carpeta.escribir(QStringLiteral("imgs/Tarnelo amaroides.jpg"), jpeg({40, 30})));
        QPointer<Form2> form2 = new Form2;
        form2->abrir(QStringLiteral("Tarnelo amaroides"), carpeta.ruta());

        bool ocultaAlAvisar = false;
        bool vaciaAlAvisar = false;
        connect(form2, &Form2::cerrado, this, [&] {
            ocultaAlAvisar = !form2->isVisible();
            vaciaAlAvisar = image1(*form2)->pixmap().isNull();
        });
        QSignalSpy cerrado(form2.data(), &Form2::cerrado);
        // Qt reports the last window closed only inside the event loop, so
        // close from within it: with the main window hidden, the picture
        // window is the only one shown.
        QSignalSpy ultimaVentana(qApp, &QGuiApplication::lastWindowClosed);
        QTimer::singleShot(0, form2.data(), &QWidget::close);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();

        QCOMPARE(cerrado.count(), 1);
        QVERIFY(ocultaAlAvisar);
        QVERIFY(vaciaAlAvisar);
        QCOMPARE(ultimaVentana.count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form2.isNull());
    }
};

TARNELO_TEST_DE_VENTANAS(TestForm2)
#include "tst_form2.moc"
