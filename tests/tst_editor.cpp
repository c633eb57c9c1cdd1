// The key editor's windows, on real widgets offscreen: every kind of edit with
// its undo and redo, cell editing, species that are no full product,
// photographs and answers' pictures, the trial pane, the live checks and the
// unsaved-changes prompt.

#include "fixtures.h"
#include "fotosdeprueba.h"
#include "principal.h"
#include "respuestasmodales.h"

#include "caracteristicas.h"
#include "cargarfoto.h"
#include "escrituraconjunta.h"
#include "permisos.h"
#include "traducciones.h"
#include "csvclave.h"
#include "modelorejilla.h"
#include "panelapartadas.h"
#include "panelcombinaciones.h"
#include "panelcomprobaciones.h"
#include "lecturaficha.h"
#include "panelficha.h"
#include "panelfoto.h"
#include "panelprobar.h"
#include "panelrespuestas.h"
#include "selectorrespuestas.h"
#include "ventanaeditor.h"

#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QMimeData>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// beta (a full product of two caps), alfa, gamma (two of the four
// combinations of its answers), and a line too short to be a record.
const QByteArray kClave = "110000 Tarnelo beta\r\n"
                          "210000 Tarnelo beta\r\n"
                          "100000 Tarnelo alfa\r\n"
                          "300000 Tarnelo gamma\r\n"
                          "410000 Tarnelo gamma\r\n"
                          "12\r\n";

// Appends CRLF after every line, the last included, as the key is stored; {"a", "b"} gives
// "a\r\nb\r\n".
QByteArray conLineas(std::initializer_list<const char *> lineas)
{
    QByteArray bytes;
    for (const char *l : lineas)
        bytes += QByteArray(l) + "\r\n";
    return bytes;
}

// A 16 by 16 solid-colour JPEG; each colour gives different bytes, so the folder and trash
// comparisons can tell which picture ended where.
QByteArray jpegDeColor(QColor color)
{
    QImage imagen(16, 16, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPEG");
    return bytes;
}

// A 40 by 30 picture with an inner rectangle, encoded in the given format, so JPEG and PNG rows
// start from the same picture.
QByteArray codificada(const char *formato)
{
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(QColor(150, 102, 58));
    QPainter(&imagen).fillRect(10, 10, 20, 10, QColor(236, 204, 64));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

QByteArray contenidoDe(const QString &ruta)
{
    QFile fichero(ruta);
    // An unreadable file yields a marker text rather than empty bytes, so a comparison cannot take
    // it for an empty file.
    return fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray("(no se lee)");
}

// Every file under a folder, hidden ones too, by relative path.
using Ficheros = QMap<QString, QByteArray>;
Ficheros ficherosDe(const QString &carpeta)
{
    Ficheros ficheros;
    // Hidden and system files are listed too, so anything a save leaves behind shows up in a
    // comparison.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // Keys are relative paths such as "imgs/Tarnelo alfa.jpg"; the map keeps them sorted, so
        // two snapshots compare entry by entry.
        ficheros.insert(QDir(carpeta).relativeFilePath(ruta), contenidoDe(ruta));
    }
    return ficheros;
}

// An editor window on a folder of the test's own holding a key.
struct Editor {
    // Declared before the window, so the window is destroyed first and the folder outlives it.
    CarpetaPrograma carpeta;
    VentanaEditor ventana;

    bool abrir(const QByteArray &codigos = kClave)
    {
        // Fails before showing anything when the key cannot be written or the folder cannot be
        // opened.
        if (!carpeta.escribirCodigos(codigos) || !ventana.abrirCarpeta(carpeta.ruta()))
            return false;
        ventana.show();
        // True only once the window is on screen and the checks of the opened key have finished.
        return QTest::qWaitForWindowExposed(&ventana) && esperarRevision();
    }
    // The findings of the key as it is now, its photographs' too unless
    // their decoding is held back.
    bool esperarRevision()
    {
        const Documento &documento = ventana.documento();
        // A finished stage emits revisada while the next may still be running, hence the loop;
        // photographs held back would never finish, so they are not waited for.
        while (documento.revisando() || (documento.revisandoFotos() && !fotosRetenidas)) {
            // Each stage gets up to ten seconds before the wait gives up.
            if (!QSignalSpy(&documento, &Documento::revisada).wait(10000))
                return false;
        }
        return true;
    }
    void retenerFotos(bool retener)
    {
        // The flag must match the document's setting, or esperarRevision would wait for decoding
        // that is held back.
        fotosRetenidas = retener;
        ventana.documento().retenerFotos(retener);
    }
    bool fotosRetenidas = false;
    // The key as held in memory, unsaved edits included; the file on disk is read with contenidoDe
    // instead.
    QByteArray bytes() { return ventana.documento().clave().bytes(); }
    QUndoStack &pila() { return ventana.documento().pila(); }
    template <typename T>
    T *hijo(const char *nombre) { return ventana.findChild<T *>(QLatin1StringView(nombre)); }
    // A photograph on disk before the key is opened, as an author left it.
    bool fotoEnDisco(const QString &especie, const QByteArray &jpeg)
    {
        // The subfolder is made first; the file is then written before any window has opened the
        // folder.
        QDir(carpeta.ruta()).mkpath(QStringLiteral("imgs"));
        return carpeta.escribir(QStringLiteral("imgs/%1.jpg").arg(especie), jpeg);
    }
    // An answer's picture on disk before the key is opened.
    bool respuestaEnDisco(const QString &fichero, const QByteArray &bytes)
    {
        QDir(carpeta.ruta()).mkpath(QStringLiteral("respuestas"));
        return carpeta.escribir(QStringLiteral("respuestas/") + fichero, bytes);
    }
    // A panel behind another's tab brought forward, as the Ver menu does.
    bool verPanel(const char *nombre)
    {
        // Docks share tabs, so showing is not enough: raise brings this one's tab forward, and the
        // wait ends once part of it is painted.
        auto *panel = hijo<QDockWidget>(nombre);
        panel->show();
        panel->raise();
        return QTest::qWaitFor([panel] { return !panel->visibleRegion().isEmpty(); });
    }
    // A species' sheet on disk before the key is opened.
    bool fichaEnDisco(const QString &especie, const QByteArray &bytes)
    {
        QDir(carpeta.ruta()).mkpath(QStringLiteral("fichas"));
        return carpeta.escribir(QStringLiteral("fichas/%1.txt").arg(especie), bytes);
    }
    // The cell editor of an answer column, opened on the first species.
    SelectorRespuestas *selector(int caracteristica)
    {
        QTableView *rejilla = ventana.rejilla();
        // An editor left open by an earlier call is closed with Escape and its deferred deletion
        // run at once, so findChild below cannot return the dying one.
        if (auto *abierto = rejilla->findChild<SelectorRespuestas *>()) {
            QTest::keyClick(abierto, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Row 0 is the first species; columnaDe maps a characteristic to its grid column, past the
        // name column.
        const QModelIndex celda = rejilla->model()->index(0, ModeloRejilla::columnaDe(caracteristica));
        rejilla->setCurrentIndex(celda);
        rejilla->edit(celda);
        return rejilla->findChild<SelectorRespuestas *>();
    }
    QString tituloConImagenes(int caracteristica)
    {
        // The header's tooltip, where answers' pictures are embedded; tests look for
        // "data:image/png" in it.
        return ventana.rejilla()->model()->headerData(ModeloRejilla::columnaDe(caracteristica),
                                                        Qt::Horizontal, Qt::ToolTipRole).toString();
    }
    QStringList fotos() const
    {
        // File names in imgs/ on disk, which change only when the key is saved.
        return QDir(carpeta.fichero(QStringLiteral("imgs"))).entryList(QDir::Files);
    }
};

// How a photograph reaches the photo pane: the path a file dialog hands on, or a file dropped on
// the pane.
enum class Via { Dialogo, Arrastre };
// How an answer's picture comes to the editor.
enum class Llegada { Elegida, Arrastrada, EnDisco };

// An edit of a file beside the key (a photograph, an answer's picture), and
// how the session ends.
enum class EdicionFoto {
    // Edits of species' photographs; renaming or deleting a species also carries its sheet along.
    Poner, Sustituir, Quitar, Renombrar, BorrarConEspecie,
    PonerRespuesta, SustituirRespuesta, QuitarRespuesta,
    // Typing a sheet for a species that has none, and changing an existing sheet's edibility.
    EscribirFicha, CambiarFicha,
};

// A sheet as the engine writes it, for comparing with what lands on disk.
QByteArray bytesDe(const motor::Ficha &ficha)
{
    return QByteArray::fromStdString(motor::escribirFicha(ficha));
}
// An edit the checks must see before it is saved.
enum class EdicionAdjuntoRevisado { FichaConExtrana, FichaCorregida, SustituirRespuesta, QuitarRespuesta };

// How a session with one edit ends; the last three make the save fail, and guardado relies on them
// being declared last.
enum class Desenlace { Guardar, NoGuardar, DeshacerYCerrar, CarpetaDeSoloLectura, DiscoLleno, FalloAlColocar };

// One value per row of ediciones, each a single kind of edit on the key.
enum class Edicion {
    Anadir, Renombrar, Duplicar, Borrar, Subir, Bajar, Arrastrar, Ordenar, Celda,
    AnadirCombinacion, QuitarCombinacion, Completar, CorregirApartada, BorrarApartada, Importar,
};

// How a test spaces a burst of edits.
enum class PausaEntreEdiciones { Ninguna, Eventos, Milisegundos };
// Whether an edit comes before the photographs' stage is released, or while that stage runs.
enum class EdicionEntreEtapas { Ninguna, AntesDeLasFotos, DuranteLasFotos };

// Drops a file on a widget as a file manager does; Qt delivers the drop to
// the widget that accepted the drag's entry. False when the entry is refused.
bool soltarFichero(QWidget *destino, const QString &ruta)
{
    // The data lives on the stack; the events are sent synchronously, so it outlives both.
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(ruta)});
    const QPoint centro = destino->rect().center();
    // The entry is sent to the widget's centre, where a real drag would arrive.
    QDragEnterEvent entrar(centro, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &entrar);
    if (!entrar.isAccepted())
        return false;
    // The drop follows only an accepted entry, as Qt delivers a real drag.
    QDropEvent soltar(QPointF(centro), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &soltar);
    return true;
}

// What a checks panel shows: its summary, then each finding.
QStringList textosDelPanel(const QLabel *resumen, const QListWidget *lista)
{
    // The summary comes first, then the findings in list order.
    QStringList textos{resumen->text()};
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}

// What a checks panel shows after a fresh check of the document's key.
QStringList textosDeUnaRevisionNueva(const Documento &documento)
{
    // A panel built here from a synchronous revisarClave on the document's current key and folder:
    // the reference the live panel must equal.
    PanelComprobaciones panel;
    const Clave &clave = documento.clave();
    panel.mostrar(revisarClave(clave, documento.carpeta()), clave);
    return textosDelPanel(panel.findChild<QLabel *>(), panel.lista());
}

} // namespace

// Each test builds its own Editor on a temporary folder, and RespuestasModales answers its modal
// dialogs.
class TestEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ajustes;
    // The trash folder under XDG_DATA_HOME, where the files a save replaced or removed are looked
    // for.
    QString m_papelera;

private slots:
    void initTestCase()
    {
        // The recent folders go to settings of this test's own.
        QVERIFY(m_ajustes.isValid());
        // Qt keeps settings under XDG_CONFIG_HOME on freedesktop systems, so remembered folders
        // and window layout stay within this temporary directory.
        qputenv("XDG_CONFIG_HOME", m_ajustes.path().toLocal8Bit());
        // The desktop's trash, too.
        qputenv("XDG_DATA_HOME", m_ajustes.filePath(QStringLiteral("datos")).toLocal8Bit());
        m_papelera = m_ajustes.filePath(QStringLiteral("datos/Trash"));
        QVERIFY(QDir().mkpath(m_papelera));
        // Needed by castellano, which checks Qt's own texts in Spanish.
        instalarTraduccionesDeQt(*qApp);
    }
    void init()
    {
        // Each test starts with an empty trash, so guardado sees only what its own save threw
        // away.
        QDir(m_papelera).removeRecursively();
    }
    void cleanup()
    {
        // A dialog still open here means a test left a modal unanswered.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Grid rows 0, 1 and 2 are beta, alfa and gamma: one row per species, not per record.
    void ediciones_data()
    {
        QTest::addColumn<Edicion>("edicion");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QByteArray>("esperado");
        // Delta goes after alfa's record with every code 0; the short line "12" stays last.
        QTest::newRow("add after the selected species") << Edicion::Anadir << 1 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alfa",
            "000000 Tarnelo delta", "300000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        QTest::newRow("rename") << Edicion::Renombrar << 1 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alba",
            "300000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        // Every record of beta is copied under the new name, right after beta's own.
        QTest::newRow("duplicate right after it") << Edicion::Duplicar << 0 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "110000 Tarnelo beta (copia)",
            "210000 Tarnelo beta (copia)", "100000 Tarnelo alfa", "300000 Tarnelo gamma",
            "410000 Tarnelo gamma", "12"});
        QTest::newRow("delete, confirmed") << Edicion::Borrar << 1 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "300000 Tarnelo gamma",
            "410000 Tarnelo gamma", "12"});
        QTest::newRow("move up") << Edicion::Subir << 1 << conLineas({
            "100000 Tarnelo alfa", "110000 Tarnelo beta", "210000 Tarnelo beta",
            "300000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        QTest::newRow("move down") << Edicion::Bajar << 1 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "300000 Tarnelo gamma",
            "410000 Tarnelo gamma", "100000 Tarnelo alfa", "12"});
        // Beta's two records move past gamma's, still before the short line.
        QTest::newRow("drag onto the last row") << Edicion::Arrastrar << 0 << conLineas({
            "100000 Tarnelo alfa", "300000 Tarnelo gamma", "410000 Tarnelo gamma",
            "110000 Tarnelo beta", "210000 Tarnelo beta", "12"});
        // Sorting beta, alfa, gamma puts alfa first; the short line stays last.
        QTest::newRow("sort by name") << Edicion::Ordenar << 0 << conLineas({
            "100000 Tarnelo alfa", "110000 Tarnelo beta", "210000 Tarnelo beta",
            "300000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        // cambiarRespuestas(1, 2, 0b11) gives alfa's third characteristic answers 0 and 1, so
        // 100000 becomes 100000 and 101000.
        QTest::newRow("cell: a second net answer") << Edicion::Celda << 1 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alfa",
            "101000 Tarnelo alfa", "300000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        // Chosen on gamma, 310000 lands between gamma's two records.
        QTest::newRow("add a combination") << Edicion::AnadirCombinacion << 2 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alfa",
            "300000 Tarnelo gamma", "310000 Tarnelo gamma", "410000 Tarnelo gamma", "12"});
        // Row 1 of beta's combinations is 210000.
        QTest::newRow("remove a combination") << Edicion::QuitarCombinacion << 0 << conLineas({
            "110000 Tarnelo beta", "100000 Tarnelo alfa", "300000 Tarnelo gamma",
            "410000 Tarnelo gamma", "12"});
        // Gamma's 300000 and 410000 complete to {3, 4} × {0, 1}; the two missing records, 310000
        // and 400000, are appended after gamma's.
        QTest::newRow("complete the product") << Edicion::Completar << 2 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alfa",
            "300000 Tarnelo gamma", "410000 Tarnelo gamma", "310000 Tarnelo gamma",
            "400000 Tarnelo gamma", "12"});
        // The aside line "12", rewritten as a full record, joins beta's records between 110000 and
        // 210000 and is no longer kept aside.
        QTest::newRow("fix a line kept aside") << Edicion::CorregirApartada << 0 << conLineas({
            "110000 Tarnelo beta", "200000 Tarnelo beta", "210000 Tarnelo beta",
            "100000 Tarnelo alfa", "300000 Tarnelo gamma", "410000 Tarnelo gamma"});
        QTest::newRow("delete a line kept aside") << Edicion::BorrarApartada << 0 << conLineas({
            "110000 Tarnelo beta", "210000 Tarnelo beta", "100000 Tarnelo alfa",
            "300000 Tarnelo gamma", "410000 Tarnelo gamma"});
        // The whole key is replaced by the spreadsheet's: one species, and the short line gone.
        QTest::newRow("import a spreadsheet") << Edicion::Importar << 0
                                              << conLineas({"000000 Tarnelo uno"});
    }
    // Each edit must be exactly one undo step, and undo must give back the opened bytes and clear
    // the modified mark.
    void ediciones()
    {
        QFETCH(Edicion, edicion);
        QFETCH(int, fila);
        QFETCH(QByteArray, esperado);
        Editor e;
        QVERIFY(e.abrir());
        QCOMPARE(e.bytes(), kClave);
        VentanaEditor &v = e.ventana;
        v.elegirFila(fila);
        // Texts fill input dialogs and roles answer message boxes, each in the order they come.
        RespuestasModales respuestas;
        respuestas.durante([&] {
            switch (edicion) {
            case Edicion::Anadir:
                respuestas.textos = {QStringLiteral("Tarnelo delta")};
                v.anadirEspecie();
                break;
            case Edicion::Renombrar:
                respuestas.textos = {QStringLiteral("Tarnelo alba")};
                v.renombrarEspecie();
                break;
            case Edicion::Duplicar:
                respuestas.textos = {QStringLiteral("Tarnelo beta (copia)")};
                v.duplicarEspecie();
                break;
            case Edicion::Borrar:
                respuestas.roles = {QMessageBox::AcceptRole};
                v.borrarEspecie();
                break;
            case Edicion::Subir:
                e.hijo<QAction>("subirEspecie")->trigger();
                break;
            case Edicion::Bajar:
                e.hijo<QAction>("bajarEspecie")->trigger();
                break;
            case Edicion::Arrastrar: {
                QAbstractItemModel *modelo = v.rejilla()->model();
                std::unique_ptr<QMimeData> datos(modelo->mimeData({modelo->index(fila, 0)}));
                // Row and column -1 drop onto the item itself, row 2, gamma.
                modelo->dropMimeData(datos.get(), Qt::MoveAction, -1, -1, modelo->index(2, 0));
                break;
            }
            case Edicion::Ordenar:
                e.hijo<QAction>("ordenarPorNombre")->trigger();
                break;
            case Edicion::Celda:
                v.cambiarRespuestas(fila, 2, 0b11);
                break;
            case Edicion::AnadirCombinacion: {
                auto *panel = e.hijo<PanelCombinaciones>("panelCombinaciones");
                panel->elegirCombinacion(*Combinacion::deTexto("310000"));
                e.hijo<QPushButton>("anadirCombinacion")->click();
                break;
            }
            case Edicion::QuitarCombinacion:
                e.hijo<QListWidget>("listaCombinaciones")->setCurrentRow(1);
                e.hijo<QPushButton>("quitarCombinacion")->click();
                break;
            case Edicion::Completar:
                e.hijo<QPushButton>("completarProducto")->click();
                break;
            case Edicion::CorregirApartada:
                respuestas.textos = {QStringLiteral("200000 Tarnelo beta")};
                e.hijo<PanelApartadas>("panelApartadas")->elegir(0);
                e.hijo<QPushButton>("corregirApartada")->click();
                break;
            case Edicion::BorrarApartada:
                e.hijo<PanelApartadas>("panelApartadas")->elegir(0);
                e.hijo<QPushButton>("borrarApartada")->click();
                break;
            case Edicion::Importar:
                // The spreadsheet is made from the expected key itself, so a faithful import
                // reproduces its bytes.
                QVERIFY(e.carpeta.escribir("hoja.csv", csvDeClave(Clave::deBytes(esperado))));
                v.importarCsv(e.carpeta.fichero("hoja.csv"));
                break;
            }
        });
        QCOMPARE(e.bytes(), esperado);
        // The grid must follow the key's species count after the edit.
        QCOMPARE(v.rejilla()->model()->rowCount(), e.ventana.documento().clave().numEspecies());
        QVERIFY(v.isWindowModified());
        QCOMPARE(e.pila().count(), 1);
        e.pila().undo();
        QCOMPARE(e.bytes(), kClave);
        QVERIFY(!v.isWindowModified());
        e.pila().redo();
        QCOMPARE(e.bytes(), esperado);
        // Waits so that no check is still running when the window is destroyed.
        QVERIFY(e.esperarRevision());
    }

    // The cell editor: a check box per answer, "¿?" not among them, the last
    // checked one kept; Enter makes the edit.
    void celda()
    {
        Editor e;
        QVERIFY(e.abrir());
        QTableView *rejilla = e.ventana.rejilla();
        // Alfa's third characteristic, whose code is 0.
        const QModelIndex celda = rejilla->model()->index(1, ModeloRejilla::columnaDe(2));
        rejilla->setCurrentIndex(celda);
        rejilla->edit(celda);
        auto *selector = rejilla->findChild<SelectorRespuestas *>();
        QVERIFY(selector);
        QCOMPARE(selector->count(), 3); // Enteramente, Sólo en alguna parte, Sin retículo
        // Bit n stands for answer n; alfa's code 0 gives 0b001.
        QCOMPARE(selector->marcadas(), 0b001u);
        selector->item(0)->setCheckState(Qt::Unchecked);
        // Unchecking the only checked answer is undone: a cell always keeps at least one answer.
        QCOMPARE(selector->marcadas(), 0b001u);
        selector->item(2)->setCheckState(Qt::Checked);
        selector->item(0)->setCheckState(Qt::Unchecked);
        // Checking answer 2 first lets answer 0 go, leaving 0b100.
        QCOMPARE(selector->marcadas(), 0b100u);
        QTest::keyClick(selector, Qt::Key_Return);
        // Retried, since the edit may land after the key press returns.
        QTRY_COMPARE(e.bytes(), conLineas({"110000 Tarnelo beta", "210000 Tarnelo beta",
                                           "102000 Tarnelo alfa", "300000 Tarnelo gamma",
                                           "410000 Tarnelo gamma", "12"}));
        // A cell shows the code followed by its answer's text.
        QCOMPARE(celda.data().toString(), QStringLiteral("2 Sin retículo"));
    }

    // A species that is no full product is marked, and a cell edit on it
    // writes the full product only once the author agrees.
    void noProducto_data()
    {
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<QByteArray>("gamma");
        // Accepted: the sixth characteristic gets answers 0 and 1 and gamma becomes the full
        // product {3, 4} × {0, 1} × {0, 1}, eight records.
        QTest::newRow("extended") << QMessageBox::YesRole
                                  << conLineas({"300000 Tarnelo gamma", "300001 Tarnelo gamma",
                                                "310000 Tarnelo gamma", "310001 Tarnelo gamma",
                                                "400000 Tarnelo gamma", "400001 Tarnelo gamma",
                                                "410000 Tarnelo gamma", "410001 Tarnelo gamma"});
        // Declined: no edit is made and gamma keeps its two records.
        QTest::newRow("left as it was") << QMessageBox::NoRole
                                        << conLineas({"300000 Tarnelo gamma", "410000 Tarnelo gamma"});
    }
    void noProducto()
    {
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(QByteArray, gamma);
        Editor e;
        QVERIFY(e.abrir());
        const QAbstractItemModel *modelo = e.ventana.rejilla()->model();
        // Gamma's 300000 and 410000 are no product, since 310000 and 400000 are missing; beta's
        // are.
        QVERIFY(!modelo->index(2, 0).data(ModeloRejilla::kRolEsProducto).toBool());
        // A species that is no product shows its name after a '≠'.
        QVERIFY(modelo->index(2, 0).data().toString().startsWith(u'≠'));
        QVERIFY(modelo->index(0, 0).data(ModeloRejilla::kRolEsProducto).toBool());
        e.ventana.elegirFila(2);
        QCOMPARE(e.hijo<QListWidget>("listaCombinaciones")->count(), 2);

        RespuestasModales respuestas;
        respuestas.roles = {respuesta};
        respuestas.durante([&] { e.ventana.cambiarRespuestas(2, 5, 0b11); });
        // One question is asked before anything is written into the key.
        QCOMPARE(respuestas.mensajes.size(), 1);
        QVERIFY(e.bytes().endsWith(gamma + "12\r\n"));
    }

    void fotos_data()
    {
        QTest::addColumn<Via>("via");
        QTest::addColumn<QByteArray>("origen");
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<bool>("guardada");
        QTest::newRow("a JPEG is copied as it is") << Via::Dialogo << codificada("JPEG") << QMessageBox::NoRole << true;
        QTest::newRow("a JPEG dropped on the pane") << Via::Arrastre << codificada("JPEG")
                                                    << QMessageBox::NoRole << true;
        // A PNG is offered for conversion; YesRole accepts it, NoRole declines and leaves no
        // photograph.
        QTest::newRow("a PNG converted when accepted") << Via::Dialogo << codificada("PNG") << QMessageBox::YesRole << true;
        QTest::newRow("a PNG left when declined") << Via::Dialogo << codificada("PNG") << QMessageBox::NoRole << false;
        // Refused files raise a message, which AcceptRole dismisses.
        QTest::newRow("text refused") << Via::Dialogo << QByteArray("no soy una imagen") << QMessageBox::AcceptRole << false;
        QTest::newRow("a JPEG cut short refused") << Via::Dialogo << codificada("JPEG").left(200) << QMessageBox::AcceptRole << false;
    }
    void fotos()
    {
        QFETCH(Via, via);
        QFETCH(QByteArray, origen);
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(bool, guardada);
        Editor e;
        QVERIFY(e.abrir());
        // Row 1 is alfa, which has no photograph yet.
        e.ventana.elegirFila(1);
        auto *panel = e.hijo<PanelFoto>("panelFoto");
        QVERIFY(!panel->hayFoto());
        QTemporaryDir fuera;
        // No extension, so the format must come from the file's contents.
        const QString ruta = fuera.filePath(QStringLiteral("elegida"));
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::WriteOnly) && fichero.write(origen) == origen.size());
        fichero.close();

        RespuestasModales respuestas;
        respuestas.roles = {respuesta};
        respuestas.durante([&] {
            if (via == Via::Dialogo) {
                e.ventana.ponerFotoDesde(ruta); // what the file dialog hands on
                return;
            }
            QVERIFY(soltarFichero(panel, ruta));
        });
        // Shown at once, written only by saving.
        const QString foto = e.carpeta.fichero(QStringLiteral("imgs/Tarnelo alfa.jpg"));
        QCOMPARE(panel->hayFoto(), guardada);
        // Not yet on disk: the document holds the photograph until saving.
        QVERIFY(!QFile::exists(foto));
        if (!guardada) {
            // A refused or declined file leaves no undo step.
            QCOMPARE(e.pila().count(), 0);
            return;
        }
        const QImage mostrada = panel->imagen();
        e.pila().undo();
        QVERIFY(!panel->hayFoto());
        e.pila().redo();
        // Redo shows the same picture as before the undo.
        QCOMPARE(panel->imagen(), mostrada);
        QVERIFY(e.ventana.guardar());
        QVERIFY(!cargarFoto(foto).isNull());
        // A JPEG's bytes start with FF D8 and are copied unchanged; a converted PNG is only
        // checked to load.
        if (origen.startsWith("\xFF\xD8"))
            QCOMPARE(contenidoDe(foto), origen);
    }

    // Renaming a species renames its photograph; deleting one deletes it only
    // when asked to. Undo puts everything back.
    void fotoDeEspecie_data()
    {
        QTest::addColumn<bool>("borrar");
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<QStringList>("despues");
        QTest::newRow("renamed") << false << QMessageBox::NoRole << QStringList{"Tarnelo alba.jpg"};
        // DestructiveRole deletes the photograph with the species; AcceptRole keeps it on disk.
        QTest::newRow("deleted with the species") << true << QMessageBox::DestructiveRole << QStringList{};
        QTest::newRow("kept without the species") << true << QMessageBox::AcceptRole
                                                  << QStringList{"Tarnelo alfa.jpg"};
    }
    void fotoDeEspecie()
    {
        QFETCH(bool, borrar);
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(QStringList, despues);
        Editor e;
        const QByteArray jpeg = codificada("JPEG");
        // Written before opening, as an author would have left it.
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo alfa"), jpeg));
        QVERIFY(e.abrir());
        e.ventana.elegirFila(1);
        QVERIFY(e.hijo<PanelFoto>("panelFoto")->hayFoto());

        RespuestasModales respuestas;
        // One text for the rename dialog and one role for the deletion question; each path uses
        // only its own.
        respuestas.textos = {QStringLiteral("Tarnelo alba")};
        respuestas.roles = {respuesta};
        respuestas.durante([&] {
            if (borrar)
                e.ventana.borrarEspecie();
            else
                e.ventana.renombrarEspecie();
        });
        // The folder changes only when saved; an undo after a save is saved
        // back as any other edit.
        QCOMPARE(e.fotos(), QStringList{"Tarnelo alfa.jpg"});
        if (!borrar)
            QVERIFY(e.hijo<PanelFoto>("panelFoto")->hayFoto());
        // The checks see the photographs as they will be saved: a renamed one
        // is neither missing nor left without its species.
        QVERIFY(e.esperarRevision());
        int sinEspecie = 0;
        for (const HallazgoEnClave &h : e.ventana.documento().revision().hallazgos) {
            sinEspecie += h.hallazgo.tipo == TipoHallazgo::FotoSinEspecie;
            QVERIFY2(!h.hallazgo.mensaje.contains(QStringLiteral("Tarnelo alba")), qPrintable(h.hallazgo.mensaje));
        }
        // Only a photograph kept after its species was deleted is reported as without species.
        QCOMPARE(sinEspecie, borrar && respuesta == QMessageBox::AcceptRole ? 1 : 0);
        // The save carries out the rename or removal on disk.
        QVERIFY(e.ventana.guardar());
        QCOMPARE(e.fotos(), despues);
        // Undoing after a save leaves the key unsaved again; the second save writes the photograph
        // back under its first name with its first bytes.
        e.pila().undo();
        QVERIFY(e.ventana.guardar());
        QCOMPARE(e.fotos(), QStringList{"Tarnelo alfa.jpg"});
        QCOMPARE(contenidoDe(e.carpeta.fichero(QStringLiteral("imgs/Tarnelo alfa.jpg"))), jpeg);
    }

    // An answer's picture, set from the panel (a file chosen or dropped) or
    // found on disk: a picture the program would not show is refused where
    // it is set and drawn as none where it is read, in the panel, the cell
    // editor and the caption's tooltip alike.
    void imagenesRespuestas_data()
    {
        QTest::addColumn<Llegada>("llegada");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<bool>("mostrada");
        // A well-formed picture; each bad one in the list is tried twice below.
        const QByteArray bueno = jpeg({64, 48});
        const QList<std::pair<const char *, QByteArray>> malos = {
            {"text", "no soy una imagen"},
            {"a JPEG cut short", cortadoEnElBarrido(jpeg({64, 48}))},
            {"an enormous JPEG", cabeceraGigante()}};
        QTest::newRow("a JPEG chosen") << Llegada::Elegida << bueno << QMessageBox::NoRole << true;
        QTest::newRow("a JPEG dropped") << Llegada::Arrastrada << bueno << QMessageBox::NoRole << true;
        QTest::newRow("a PNG converted when accepted")
            << Llegada::Elegida << codificada("PNG") << QMessageBox::YesRole << true;
        QTest::newRow("a JPEG on disk") << Llegada::EnDisco << bueno << QMessageBox::NoRole << true;
        // Each bad picture is tried twice: chosen, where it must be refused, and on disk, where it
        // must be drawn as absent.
        for (const auto &[nombre, bytes] : malos) {
            QTest::addRow("%s chosen: refused", nombre) << Llegada::Elegida << bytes << QMessageBox::AcceptRole << false;
            QTest::addRow("%s on disk: none", nombre) << Llegada::EnDisco << bytes << QMessageBox::NoRole << false;
        }
    }
    void imagenesRespuestas()
    {
        QFETCH(Llegada, llegada);
        QFETCH(QByteArray, bytes);
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(bool, mostrada);
        Editor e;
        // «Pie reticulado: Sólo en alguna parte», the second answer of the third question.
        const QString relativa = QStringLiteral("respuestas/3-1.jpg");
        if (llegada == Llegada::EnDisco)
            QVERIFY(e.respuestaEnDisco(QStringLiteral("3-1.jpg"), bytes));
        QVERIFY(e.abrir());
        auto *panel = e.hijo<PanelRespuestas>("panelRespuestas");
        QVERIFY(panel);
        // Reached with the keyboard: the question's list, then its answers.
        auto *preguntas = e.hijo<QComboBox>("caracteristicaImagenes");
        // Two Down keys move the question list from the first characteristic to the third, index
        // 2.
        preguntas->setFocus();
        QTest::keyClick(preguntas, Qt::Key_Down);
        QTest::keyClick(preguntas, Qt::Key_Down);
        auto *respuestas = e.hijo<QListWidget>("respuestasImagenes");
        respuestas->setFocus();
        // One Down moves the answer list to answer 1.
        QTest::keyClick(respuestas, Qt::Key_Down);
        QCOMPARE(std::pair(panel->caracteristica(), panel->codigo()), std::pair(2, 1));
        // The answer's item has its text before any picture is set.
        QVERIFY(!respuestas->item(1)->text().isEmpty());

        if (llegada != Llegada::EnDisco) {
            QTemporaryDir fuera;
            const QString ruta = fuera.filePath(QStringLiteral("elegida"));
            QFile fichero(ruta);
            QVERIFY(fichero.open(QIODevice::WriteOnly) && fichero.write(bytes) == bytes.size());
            fichero.close();
            RespuestasModales modales;
            modales.roles = {respuesta};
            modales.durante([&] {
                if (llegada == Llegada::Elegida) {
                    e.ventana.ponerFotoRespuestaDesde(panel->caracteristica(), panel->codigo(), ruta);
                    return;
                }
                QVERIFY(soltarFichero(panel, ruta));
            });
            // An accepted picture is one undo step; a refused one leaves none.
            QCOMPARE(e.pila().count(), mostrada ? 1 : 0);
            if (!mostrada) {
                QCOMPARE(modales.mensajes.size(), 1);
                QVERIFY2(modales.mensajes.first().startsWith(QStringLiteral("No se puede usar «elegida»")),
                         qPrintable(modales.mensajes.first()));
            }
            // Never written before saving, whichever way it came.
            QVERIFY(!QFile::exists(e.carpeta.fichero(relativa)));
        }
        // The panel, its remove button, the cell editor's icon for answer 1 and the header tooltip
        // must agree on whether the picture is there; answer 0 and characteristic 1 never have
        // one.
        const auto comprobar = [&](bool hay) {
            QCOMPARE(panel->hayImagen(), hay);
            QCOMPARE(e.hijo<QPushButton>("quitarImagenRespuesta")->isEnabled(), hay);
            SelectorRespuestas *selector = e.selector(2);
            QVERIFY(selector);
            QCOMPARE(selector->item(1)->icon().isNull(), !hay);
            QVERIFY(selector->item(0)->icon().isNull());
            QCOMPARE(e.tituloConImagenes(2).contains(QStringLiteral("data:image/png")), hay);
            QVERIFY(!e.tituloConImagenes(1).contains(QStringLiteral("data:image/png")));
        };
        comprobar(mostrada);
        // Pictures found on disk and refused ones leave no undo step to test.
        if (llegada == Llegada::EnDisco || !mostrada)
            return;
        const QImage mostradaAntes = panel->imagen();
        e.pila().undo();
        comprobar(false);
        e.pila().redo();
        comprobar(true);
        QCOMPARE(panel->imagen(), mostradaAntes);
        QVERIFY(e.ventana.guardar());
        // After saving the file loads; a JPEG is kept byte for byte.
        QVERIFY(!cargarFoto(e.carpeta.fichero(relativa)).isNull());
        if (bytes.startsWith("\xFF\xD8"))
            QCOMPARE(contenidoDe(e.carpeta.fichero(relativa)), bytes);
    }

    // A sheet found on disk is shown as the engine reads it, whatever it
    // holds, and showing it changes nothing: words in another encoding, a
    // file past the reader's limit, markup (the characters it is), the
    // species itself and one outside the key among its look-alikes.
    void fichaLeida_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<motor::Comestibilidad>("comestibilidad");
        QTest::addColumn<QStringList>("marcadas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("avisos");
        // A sheet is an optional "Comestibilidad:" line, an optional "Se confunde con:" line of
        // names split by semicolons, a blank line and the text.
        QTest::newRow("as written") << QByteArray("Comestibilidad: tóxica\nSe confunde con: Tarnelo beta\n\nPie grueso.\n")
                                    << motor::Comestibilidad::Toxica << QStringList{"Tarnelo beta"}
                                    << QStringLiteral("Pie grueso.") << false;
        // Bytes F3 and E1 are no valid UTF-8 here, so the sheet is read as Windows-1252 and a
        // warning is shown.
        QTest::newRow("Windows-1252") << QByteArray("Comestibilidad: t\xf3xica\n\nP\xe1lido.\n")
                                      << motor::Comestibilidad::Toxica << QStringList{}
                                      << QStringLiteral("Pálido.") << true;
        // Shown as plain text, tags included.
        QTest::newRow("markup") << QByteArray("<b>Negrita</b> <script>alert(1)</script>\n")
                                << motor::Comestibilidad::NoIndicada << QStringList{}
                                << QStringLiteral("<b>Negrita</b> <script>alert(1)</script>") << false;
        // A look-alike not in the key is listed with a note after its name; the species itself is
        // kept as written.
        QTest::newRow("itself and a stranger as look-alikes")
            << QByteArray("Se confunde con: Tarnelo alfa; Tarnelo omega\n") << motor::Comestibilidad::NoIndicada
            << QStringList{"Tarnelo alfa", "Tarnelo omega (no está en la clave)"} << QString() << false;
        QTest::newRow("an unknown edibility") << QByteArray("Comestibilidad: sabrosa\n")
                                              << motor::Comestibilidad::NoIndicada << QStringList{} << QString()
                                              << true;
        // The header "Comestibilidad: comestible\n\n" is 28 bytes, so the text keeps kLimiteFicha
        // − 28 x's and a warning is shown.
        QTest::newRow("past the reader's limit")
            << QByteArray("Comestibilidad: comestible\n\n") + QByteArray(200 * 1024, 'x')
            << motor::Comestibilidad::Comestible << QStringList{}
            << QString(qsizetype(motor::kLimiteFicha) - 28, u'x') << true;
    }
    void fichaLeida()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(motor::Comestibilidad, comestibilidad);
        QFETCH(QStringList, marcadas);
        QFETCH(QString, texto);
        QFETCH(bool, avisos);
        Editor e;
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), bytes));
        QVERIFY(e.abrir());
        // The panel is filled only when visible, so it is shown before the species is chosen.
        QVERIFY(e.verPanel("panelFichaDock"));
        e.ventana.elegirFila(1);
        QCOMPARE(e.hijo<QComboBox>("comestibilidad")->currentData().toInt(), int(comestibilidad));
        QStringList vistas;
        const auto *parecidas = e.hijo<QListWidget>("parecidas");
        // Only checked look-alikes count; the list offers the key's other names too.
        for (int i = 0; i < parecidas->count(); ++i) {
            if (parecidas->item(i)->checkState() == Qt::Checked)
                vistas << parecidas->item(i)->text();
        }
        QCOMPARE(vistas, marcadas);
        QCOMPARE(e.hijo<QPlainTextEdit>("textoFicha")->toPlainText(), texto);
        QCOMPARE(e.hijo<QLabel>("avisosFicha")->isVisibleTo(&e.ventana), avisos);
        // Showing a sheet adds no undo step.
        QCOMPARE(e.pila().count(), 0);
    }

    // Typing in the sheet is undone a burst at a time; a choice is a step of
    // its own. A blank line typed to start a paragraph stays while it is typed.
    void fichaPorRafagas()
    {
        Editor e;
        const QByteArray original = "Comestibilidad: comestible\n\nSombrero pardo.\n";
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), original));
        QVERIFY(e.abrir());
        // With the photo pane raised over it the sheet panel is not visible, and its text stays
        // empty.
        QVERIFY(e.verPanel("panelFotoDock"));
        e.ventana.elegirFila(1);
        // Filled only once shown: a large key's species are many to list.
        QVERIFY(e.hijo<QPlainTextEdit>("textoFicha")->toPlainText().isEmpty());
        QVERIFY(e.verPanel("panelFichaDock"));
        auto *texto = e.hijo<QPlainTextEdit>("textoFicha");
        auto *comestibilidad = e.hijo<QComboBox>("comestibilidad");
        auto *parecidas = e.hijo<QListWidget>("parecidas");
        // Losing and regaining focus ends a burst of typing, so the next keys start a new undo
        // step.
        const auto salirYVolver = [texto] {
            QFocusEvent salir(QEvent::FocusOut);
            QApplication::sendEvent(texto, &salir);
            QFocusEvent volver(QEvent::FocusIn);
            QApplication::sendEvent(texto, &volver);
        };
        salirYVolver();
        texto->moveCursor(QTextCursor::End);
        QTest::keyClick(texto, Qt::Key_Return);
        QTest::keyClick(texto, Qt::Key_Return);
        QTest::keyClicks(texto, QStringLiteral("Pie blanco."));
        // Two Returns and the typed words make one step.
        QCOMPARE(e.pila().count(), 1);
        QCOMPARE(texto->toPlainText(), QStringLiteral("Sombrero pardo.\n\nPie blanco."));
        salirYVolver();
        texto->moveCursor(QTextCursor::End);
        QTest::keyClicks(texto, QStringLiteral(" Anillo."));
        // Typing after refocusing opens a second step.
        QCOMPARE(e.pila().count(), 2);
        comestibilidad->setCurrentIndex(comestibilidad->findData(int(motor::Comestibilidad::Mortal)));
        parecidas->item(0)->setCheckState(Qt::Checked);
        // The edibility choice and the ticked look-alike are a step each, four in all.
        QCOMPARE(e.pila().count(), 4);
        // Paragraphs are split at blank lines; " Anillo." joins the paragraph it was typed into.
        QCOMPARE(e.hijo<PanelFicha>("panelFicha")->ficha(),
                 (motor::Ficha{motor::Comestibilidad::Mortal, {"Tarnelo beta"}, {"Sombrero pardo.", "Pie blanco. Anillo."}}));

        e.pila().undo();
        QCOMPARE(parecidas->item(0)->checkState(), Qt::Unchecked);
        e.pila().undo();
        QCOMPARE(comestibilidad->currentData().toInt(), int(motor::Comestibilidad::Comestible));
        e.pila().undo();
        QCOMPARE(texto->toPlainText(), QStringLiteral("Sombrero pardo.\n\nPie blanco."));
        e.pila().undo();
        // Undoing the first burst also removes the blank line typed to start the paragraph.
        QCOMPARE(texto->toPlainText(), QStringLiteral("Sombrero pardo."));
        // Nothing was written to disk while editing.
        QCOMPARE(contenidoDe(e.carpeta.fichero(QStringLiteral("fichas/Tarnelo alfa.txt"))), original);
        // Back to all four edits before saving.
        for (int i = 0; i < 4; ++i)
            e.pila().redo();
        QVERIFY(e.ventana.guardar());
        QCOMPARE(contenidoDe(e.carpeta.fichero(QStringLiteral("fichas/Tarnelo alfa.txt"))),
                 bytesDe({motor::Comestibilidad::Mortal, {"Tarnelo beta"}, {"Sombrero pardo.", "Pie blanco. Anillo."}}));
    }

    // Every panel is reached from the Ver menu: one behind another's tab
    // comes forward with the keyboard in it; one in front is hidden, and
    // shown again.
    void panelesDesdeVer()
    {
        Editor e;
        QVERIFY(e.abrir());
        e.ventana.activateWindow();
        auto *ficha = e.hijo<QDockWidget>("panelFichaDock");
        // The Ver menu's action for a panel is named after its dock with "Ver" appended.
        auto *ver = e.hijo<QAction>("panelFichaDockVer");
        QVERIFY(ficha && ver);
        // Raising the photo dock hides the sheet dock behind its tab.
        e.hijo<QDockWidget>("panelFotoDock")->raise();
        QTRY_VERIFY(ficha->visibleRegion().isEmpty());
        ver->trigger();
        QTRY_VERIFY(!ficha->visibleRegion().isEmpty());
        QVERIFY(ver->isChecked());
        // The keyboard focus moves into the panel brought forward.
        QTRY_VERIFY(ficha->isAncestorOf(QApplication::focusWidget()));
        // Triggered on a panel already in front, the action hides it.
        ver->trigger();
        QTRY_VERIFY(ficha->isHidden());
        QVERIFY(!ver->isChecked());
        ver->trigger();
        QTRY_VERIFY(!ficha->visibleRegion().isEmpty());
    }

    // A species renamed is named anew where another's sheet calls it a
    // look-alike, and its own sheet follows it; undo puts both back.
    void parecidaRenombrada()
    {
        Editor e;
        const QByteArray beta = "Comestibilidad: tóxica\nSe confunde con: Tarnelo gamma; Tarnelo alfa\n\nPie rojo.\n";
        const QByteArray alfa = "Se confunde con: Tarnelo beta\n";
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo beta"), beta));
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), alfa));
        QVERIFY(e.abrir());
        // Alfa, row 1, is renamed to alba.
        e.ventana.elegirFila(1);
        RespuestasModales respuestas;
        respuestas.textos = {QStringLiteral("Tarnelo alba")};
        respuestas.durante([&] { e.ventana.renombrarEspecie(); });
        QCOMPARE(e.pila().count(), 1);
        QVERIFY(e.ventana.guardar());
        const auto ficha = [&](const char *especie) {
            return contenidoDe(e.carpeta.fichero(QStringLiteral("fichas/%1.txt").arg(QLatin1StringView(especie))));
        };
        // Beta's sheet is rewritten with the new name in the same place among its look-alikes.
        QCOMPARE(ficha("Tarnelo beta"),
                 bytesDe({motor::Comestibilidad::Toxica, {"Tarnelo gamma", "Tarnelo alba"}, {"Pie rojo."}}));
        // Alfa's own sheet moves to the new name with its bytes unchanged.
        QCOMPARE(ficha("Tarnelo alba"), alfa);
        QVERIFY(!QFile::exists(e.carpeta.fichero(QStringLiteral("fichas/Tarnelo alfa.txt"))));
        e.pila().undo();
        QVERIFY(e.ventana.guardar());
        // After undo and save, beta's sheet holds its original bytes again.
        QCOMPARE(ficha("Tarnelo beta"), beta);
        QCOMPARE(ficha("Tarnelo alfa"), alfa);
        QVERIFY(!QFile::exists(e.carpeta.fichero(QStringLiteral("fichas/Tarnelo alba.txt"))));
    }

    // A spreadsheet carries the sheets' edibility and look-alikes both ways:
    // exported as the document holds them, saved or not; imported into the
    // sheets as one edit with the key, their text kept.
    void fichasEnHoja()
    {
        Editor e;
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), "Comestibilidad: tóxica\n\nTexto.\n"));
        QVERIFY(e.abrir());
        QVERIFY(e.verPanel("panelFichaDock"));
        e.ventana.elegirFila(0);
        // Beta, row 0, gets typed text that is not saved before the export.
        QTest::keyClicks(e.hijo<QPlainTextEdit>("textoFicha"), QStringLiteral("Pie rojo."));
        const QString hoja = e.carpeta.fichero(QStringLiteral("hoja.csv"));
        // The line kept aside is said to be left out: accepted.
        RespuestasModales avisos;
        avisos.roles = {QMessageBox::AcceptRole, QMessageBox::AcceptRole};
        avisos.durante([&] { QVERIFY(e.ventana.exportarA(hoja, false)); });
        QByteArray csv = contenidoDe(hoja);
        // A row is the name, one code column per characteristic, an empty column, the edibility
        // and the look-alikes; beta's first code column reads "1|2" for its codes 1 and 2.
        QVERIFY2(csv.contains("\r\nTarnelo alfa,1,0,0,0,0,0,,tóxica,\r\n"), csv.constData());
        // Alfa becomes mortal with gamma as look-alike, and beta gains an edibility.
        csv.replace(",tóxica,", ",mortal,Tarnelo gamma").replace("Tarnelo beta,1|2,1,0,0,0,0,,,", "Tarnelo beta,1|2,1,0,0,0,0,,comestible,");
        QVERIFY(e.carpeta.escribir(QStringLiteral("hoja.csv"), csv));
        const int antes = e.pila().count();
        avisos.durante([&] { e.ventana.importarCsv(hoja); });
        QCOMPARE(e.pila().count(), antes + 1);
        const auto ficha = [&](const char *especie) {
            // Read from the document's sheets in memory, not from disk.
            return leerFichaDe(e.ventana.documento().adjuntos(TipoAdjunto::Ficha), QString::fromUtf8(especie)).ficha;
        };
        QCOMPARE(ficha("Tarnelo alfa"), (motor::Ficha{motor::Comestibilidad::Mortal, {"Tarnelo gamma"}, {"Texto."}}));
        // The import sets edibility and look-alikes but keeps beta's typed text.
        QCOMPARE(ficha("Tarnelo beta"), (motor::Ficha{motor::Comestibilidad::Comestible, {}, {"Pie rojo."}}));
        e.pila().undo();
        QCOMPARE(ficha("Tarnelo alfa").comestibilidad, motor::Comestibilidad::Toxica);
        // Undo takes back only the import; the typed text was an earlier step.
        QCOMPARE(ficha("Tarnelo beta"), (motor::Ficha{motor::Comestibilidad::NoIndicada, {}, {"Pie rojo."}}));
        e.pila().redo();
        QVERIFY(e.ventana.guardar());
        QCOMPARE(contenidoDe(e.carpeta.fichero(QStringLiteral("fichas/Tarnelo alfa.txt"))),
                 bytesDe({motor::Comestibilidad::Mortal, {"Tarnelo gamma"}, {"Texto."}}));
    }

    // Photographs are part of the document: whatever happens, the folder
    // holds, file for file and byte for byte, either the key as last saved
    // or the key as saved now; what a save replaced or removed is in the
    // trash.
    void guardado_data()
    {
        QTest::addColumn<EdicionFoto>("edicion");
        QTest::addColumn<Desenlace>("desenlace");
        // Ten edits by six outcomes, sixty rows in all.
        const QList<std::pair<const char *, EdicionFoto>> ediciones = {
            {"set", EdicionFoto::Poner}, {"replaced", EdicionFoto::Sustituir},
            {"removed", EdicionFoto::Quitar}, {"renamed", EdicionFoto::Renombrar},
            {"deleted with its species", EdicionFoto::BorrarConEspecie},
            {"answer's picture set", EdicionFoto::PonerRespuesta},
            {"answer's picture replaced", EdicionFoto::SustituirRespuesta},
            {"answer's picture removed", EdicionFoto::QuitarRespuesta},
            {"sheet written", EdicionFoto::EscribirFicha},
            {"sheet changed", EdicionFoto::CambiarFicha}};
        const QList<std::pair<const char *, Desenlace>> desenlaces = {
            {"saved", Desenlace::Guardar}, {"closed without saving", Desenlace::NoGuardar},
            {"undone, then closed", Desenlace::DeshacerYCerrar},
            {"read-only folder", Desenlace::CarpetaDeSoloLectura},
            {"disk full while writing", Desenlace::DiscoLleno},
            {"failure while moving into place", Desenlace::FalloAlColocar}};
        for (const auto &[nombreEdicion, edicion] : ediciones) {
            for (const auto &[nombreDesenlace, desenlace] : desenlaces)
                QTest::addRow("%s, %s", nombreEdicion, nombreDesenlace) << edicion << desenlace;
        }
    }
    void guardado()
    {
        QFETCH(EdicionFoto, edicion);
        QFETCH(Desenlace, desenlace);
        Editor e;
        const QByteArray alfa = codificada("JPEG");
        const QByteArray beta = jpegDeColor(Qt::darkRed);
        const QByteArray nueva = jpegDeColor(Qt::darkGreen);
        const QByteArray azul = jpegDeColor(Qt::darkBlue);
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo alfa"), alfa));
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo beta"), beta));
        QVERIFY(e.respuestaEnDisco(QStringLiteral("3-1.jpg"), azul));
        const motor::Ficha ficha{motor::Comestibilidad::Comestible, {"Tarnelo beta"}, {"Sombrero pardo."}};
        const QByteArray fichaAlfa = bytesDe(ficha);
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), fichaAlfa));
        QVERIFY(e.abrir());
        // The folder as opened: what every failure and discard must leave.
        const Ficheros antes = ficherosDe(e.carpeta.ruta());
        QTemporaryDir fuera;
        const QString elegida = fuera.filePath(QStringLiteral("nueva.jpg"));
        QFile fichero(elegida);
        QVERIFY(fichero.open(QIODevice::WriteOnly) && fichero.write(nueva) == nueva.size());
        fichero.close();

        Ficheros guardados = antes;
        // A save keeps the previous key beside the new one as codigos.dat.bak.
        guardados.insert(QStringLiteral("codigos.dat.bak"), kClave);
        QByteArrayList enPapelera;
        RespuestasModales respuestas;
        respuestas.textos = {QStringLiteral("Tarnelo alba")};
        // YesRole answers any question an edit asks; deletion sets its own role below.
        respuestas.roles = {QMessageBox::YesRole};
        respuestas.durante([&] {
            switch (edicion) {
            case EdicionFoto::Poner:
                e.ventana.elegirFila(2);
                e.ventana.ponerFotoDesde(elegida);
                guardados.insert(QStringLiteral("imgs/Tarnelo gamma.jpg"), nueva);
                break;
            case EdicionFoto::Sustituir:
                e.ventana.elegirFila(0);
                e.ventana.ponerFotoDesde(elegida);
                guardados.insert(QStringLiteral("imgs/Tarnelo beta.jpg"), nueva);
                // The replaced photograph must end in the trash.
                enPapelera = {beta};
                break;
            case EdicionFoto::Quitar:
                e.ventana.elegirFila(0);
                e.ventana.quitarFoto();
                guardados.remove(QStringLiteral("imgs/Tarnelo beta.jpg"));
                enPapelera = {beta};
                break;
            case EdicionFoto::Renombrar:
                e.ventana.elegirFila(1);
                e.ventana.rejilla()->setCurrentIndex(e.ventana.rejilla()->model()->index(1, 0));
                e.ventana.renombrarEspecie();
                guardados.remove(QStringLiteral("imgs/Tarnelo alfa.jpg"));
                guardados.insert(QStringLiteral("imgs/Tarnelo alba.jpg"), alfa);
                guardados.remove(QStringLiteral("fichas/Tarnelo alfa.txt"));
                guardados.insert(QStringLiteral("fichas/Tarnelo alba.txt"), fichaAlfa);
                // A rename moves both the photograph and the sheet; the trash gets their old
                // copies.
                enPapelera = {alfa, fichaAlfa};
                break;
            case EdicionFoto::BorrarConEspecie:
                respuestas.roles = {QMessageBox::DestructiveRole};
                e.ventana.elegirFila(1);
                e.ventana.borrarEspecie();
                guardados.remove(QStringLiteral("imgs/Tarnelo alfa.jpg"));
                guardados.remove(QStringLiteral("fichas/Tarnelo alfa.txt"));
                enPapelera = {alfa, fichaAlfa};
                break;
            case EdicionFoto::PonerRespuesta:
                // Characteristic 0, code 0, saved as respuestas/1-0.jpg.
                e.ventana.ponerFotoRespuestaDesde(0, 0, elegida);
                guardados.insert(QStringLiteral("respuestas/1-0.jpg"), nueva);
                break;
            case EdicionFoto::SustituirRespuesta:
                e.ventana.ponerFotoRespuestaDesde(2, 1, elegida);
                guardados.insert(QStringLiteral("respuestas/3-1.jpg"), nueva);
                enPapelera = {azul};
                break;
            case EdicionFoto::QuitarRespuesta:
                e.ventana.quitarFotoRespuesta(2, 1);
                guardados.remove(QStringLiteral("respuestas/3-1.jpg"));
                enPapelera = {azul};
                break;
            case EdicionFoto::EscribirFicha:
                QVERIFY(e.verPanel("panelFichaDock"));
                e.ventana.elegirFila(2);
                QTest::keyClicks(e.hijo<QPlainTextEdit>("textoFicha"), QStringLiteral("Crece bajo hayas."));
                guardados.insert(QStringLiteral("fichas/Tarnelo gamma.txt"),
                                 bytesDe({motor::Comestibilidad::NoIndicada, {}, {"Crece bajo hayas."}}));
                break;
            case EdicionFoto::CambiarFicha: {
                QVERIFY(e.verPanel("panelFichaDock"));
                e.ventana.elegirFila(1);
                auto *comestibilidad = e.hijo<QComboBox>("comestibilidad");
                comestibilidad->setCurrentIndex(comestibilidad->findData(int(motor::Comestibilidad::Mortal)));
                motor::Ficha mortal = ficha;
                mortal.comestibilidad = motor::Comestibilidad::Mortal;
                guardados.insert(QStringLiteral("fichas/Tarnelo alfa.txt"), bytesDe(mortal));
                enPapelera = {fichaAlfa};
                break;
            }
            }
        });
        // Every edit is a single step, and until the outcome the folder is as opened.
        QCOMPARE(e.pila().count(), 1);
        QCOMPARE(ficherosDe(e.carpeta.ruta()), antes);
        // A completed save writes exactly the key in memory.
        guardados.insert(QStringLiteral("codigos.dat"), e.bytes());

        const QString codigos = QDir(e.carpeta.ruta()).filePath(QStringLiteral("codigos.dat"));
        bool guardada = false;
        std::optional<ConPermisosDeUsuario> permisos;
        RespuestasModales alCerrar;
        switch (desenlace) {
        case Desenlace::Guardar:
            guardada = e.ventana.guardar();
            QVERIFY(guardada);
            break;
        case Desenlace::NoGuardar:
            alCerrar.roles = {QMessageBox::DestructiveRole};
            alCerrar.durante([&] { QVERIFY(e.ventana.close()); });
            break;
        case Desenlace::DeshacerYCerrar:
            e.pila().undo();
            QVERIFY(e.ventana.close());
            break;
        case Desenlace::CarpetaDeSoloLectura:
            permisos.emplace();
            if (!permisos->valen())
                QSKIP("root writes anywhere here");
            // Read and search only, for imgs/ and for the folder itself.
            QVERIFY(QFile::setPermissions(e.carpeta.fichero(QStringLiteral("imgs")), QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(QFile::setPermissions(e.carpeta.ruta(), QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Desenlace::DiscoLleno:
        case Desenlace::FalloAlColocar:
            EscrituraConjunta::setFalloDePrueba(
                [codigos, colocando = desenlace == Desenlace::FalloAlColocar](const QString &ruta, bool fase) {
                    return ruta == codigos && fase == colocando;
                });
            break;
        }
        // Relies on the three failing outcomes being declared last in Desenlace.
        if (desenlace >= Desenlace::CarpetaDeSoloLectura) {
            // The error message is dismissed, and the save must report failure.
            alCerrar.roles = {QMessageBox::AcceptRole};
            alCerrar.durante([&] { QVERIFY(!e.ventana.guardar()); });
            // The hook and permissions are restored before comparing, so later saves work and the
            // temporary folder can be removed.
            EscrituraConjunta::setFalloDePrueba({});
            QFile::setPermissions(e.carpeta.ruta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(e.carpeta.fichero(QStringLiteral("imgs")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            permisos.reset();
            QCOMPARE(alCerrar.mensajes.size(), 1);
            // The error message names the folder.
            QVERIFY2(alCerrar.mensajes.first().contains(e.ventana.documento().carpeta()),
                     qPrintable(alCerrar.mensajes.first()));
            // A failed save leaves the key unsaved.
            QVERIFY(e.ventana.isWindowModified());
        }
        // Only a completed save changes the folder, and then to exactly guardados.
        QCOMPARE(ficherosDe(e.carpeta.ruta()), guardada ? guardados : antes);
        QByteArrayList tirados = ficherosDe(m_papelera).values();
        // Trash info records are dropped, leaving the thrown-away files' contents in path order.
        tirados.removeIf([](const QByteArray &b) { return b.startsWith("[Trash Info]"); });
        // Nothing reaches the trash unless the save completed.
        QCOMPARE(tirados, guardada ? enPapelera : QByteArrayList{});
    }

    // Saving over a file someone else changed: reload it, keep it as the
    // copy, or leave everything as it is.
    void cambiadoEnDisco_data()
    {
        QTest::addColumn<QList<QMessageBox::ButtonRole>>("roles");
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<bool>("recargada");
        // DestructiveRole on the first question leads to a second, about reloading; YesRole
        // reloads.
        QTest::newRow("reloaded") << QList{QMessageBox::DestructiveRole, QMessageBox::YesRole} << false << true;
        QTest::newRow("reload declined") << QList{QMessageBox::DestructiveRole, QMessageBox::NoRole} << false << false;
        // AcceptRole saves over the other program's file.
        QTest::newRow("saved anyway") << QList{QMessageBox::AcceptRole} << true << false;
        // RejectRole leaves memory and disk as they were.
        QTest::newRow("cancelled") << QList{QMessageBox::RejectRole} << false << false;
    }
    void cambiadoEnDisco()
    {
        QFETCH(QList<QMessageBox::ButtonRole>, roles);
        QFETCH(bool, guardada);
        QFETCH(bool, recargada);
        Editor e;
        QVERIFY(e.abrir());
        // An edit, so there is something to save.
        e.ventana.cambiarRespuestas(0, 5, 0b11);
        const QByteArray editada = e.bytes();
        const QByteArray deOtro = "000000 Tarnelo ajeno\r\n";
        // Another writer replaces the key after it was opened.
        QVERIFY(e.carpeta.escribirCodigos(deOtro));
        RespuestasModales respuestas;
        respuestas.roles = roles;
        respuestas.durante([&] { QCOMPARE(e.ventana.guardar(), guardada); });
        QCOMPARE(respuestas.mensajes.size(), roles.size());
        const QString codigos = e.carpeta.fichero(QStringLiteral("codigos.dat"));
        QCOMPARE(contenidoDe(codigos), guardada ? editada : deOtro);
        // A backup is made only when saving, and then holds the other writer's version.
        QCOMPARE(QFile::exists(codigos + QStringLiteral(".bak")), guardada);
        if (guardada)
            QCOMPARE(contenidoDe(codigos + QStringLiteral(".bak")), deOtro);
        QCOMPARE(e.bytes(), recargada ? deOtro : editada);
        // The key stays modified unless it was saved or replaced by the reload.
        QCOMPARE(e.ventana.isWindowModified(), !guardada && !recargada);
    }

    // Guardar como writes the key and the files beside it, edited or not, to
    // another folder, which becomes the key's; the first is left as it was.
    void guardarComo_data()
    {
        QTest::addColumn<bool>("conClave");
        QTest::addColumn<bool>("fotoIlegible");
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<bool>("guardada");
        QTest::newRow("an empty folder") << false << false << QMessageBox::NoRole << true;
        QTest::newRow("a key replaced when confirmed") << true << false << QMessageBox::YesRole << true;
        QTest::newRow("a key kept") << true << false << QMessageBox::NoRole << false;
        // One unreadable photograph makes the whole save refused.
        QTest::newRow("a photograph that cannot be read") << false << true << QMessageBox::AcceptRole << false;
    }
    void guardarComo()
    {
        QFETCH(bool, conClave);
        QFETCH(bool, fotoIlegible);
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(bool, guardada);
        Editor e;
        const QByteArray alfa = codificada("JPEG");
        const QByteArray respuesta31 = jpegDeColor(Qt::darkBlue);
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo alfa"), alfa));
        QVERIFY(e.respuestaEnDisco(QStringLiteral("3-1.jpg"), respuesta31));
        const QByteArray fichaAlfa = "Comestibilidad: desconocida\n";
        QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), fichaAlfa));
        QVERIFY(e.abrir());
        const Ficheros antes = ficherosDe(e.carpeta.ruta());
        RespuestasModales renombrar;
        renombrar.textos = {QStringLiteral("Tarnelo alba")};
        e.ventana.elegirFila(1);
        // A rename first, so the new folder must get files under the new names.
        renombrar.durante([&] { e.ventana.renombrarEspecie(); });
        CarpetaPrograma otra;
        if (conClave)
            QVERIFY(otra.escribirCodigos("000000 Otra\r\n"));
        const Ficheros otraAntes = ficherosDe(otra.ruta());

        std::optional<ConPermisosDeUsuario> permisos;
        const QString beta = e.carpeta.fichero(QStringLiteral("imgs/Tarnelo beta.jpg"));
        if (fotoIlegible) {
            // Written after opening and left write-only, so the save has to read a photograph it
            // cannot.
            QVERIFY(e.carpeta.escribir(QStringLiteral("imgs/Tarnelo beta.jpg"), alfa));
            QVERIFY(QFile::setPermissions(beta, QFile::WriteOwner));
            permisos.emplace();
            if (!permisos->valen())
                QSKIP("root reads anything here");
        }
        RespuestasModales respuestas;
        respuestas.roles = {respuesta};
        respuestas.durante([&] { QCOMPARE(e.ventana.guardarComoEn(otra.ruta()), guardada); });
        permisos.reset();
        if (fotoIlegible) {
            QCOMPARE(respuestas.mensajes.size(), 1);
            // The message names the photograph with the platform's separators.
            QVERIFY2(respuestas.mensajes.first().contains(QDir::toNativeSeparators(beta)),
                     qPrintable(respuestas.mensajes.first()));
            QFile::setPermissions(beta, QFile::ReadOwner | QFile::WriteOwner);
            // Removed so the first folder compares equal to its snapshot.
            QFile::remove(beta);
        }
        // The first folder never changes, whatever happens.
        QCOMPARE(ficherosDe(e.carpeta.ruta()), antes);
        if (!guardada) {
            QCOMPARE(ficherosDe(otra.ruta()), otraAntes);
            QVERIFY(e.ventana.isWindowModified());
            return;
        }
        // The new folder gets the key and each file beside it under its current name, renamed ones
        // included.
        Ficheros esperados{{QStringLiteral("codigos.dat"), e.bytes()},
                           {QStringLiteral("imgs/Tarnelo alba.jpg"), alfa},
                           {QStringLiteral("respuestas/3-1.jpg"), respuesta31},
                           {QStringLiteral("fichas/Tarnelo alba.txt"), fichaAlfa}};
        if (conClave)
            esperados.insert(QStringLiteral("codigos.dat.bak"), "000000 Otra\r\n");
        QCOMPARE(ficherosDe(otra.ruta()), esperados);
        // The document now belongs to the new folder, held as an absolute path.
        QCOMPARE(e.ventana.documento().carpeta(), QDir(otra.ruta()).absolutePath());
        QVERIFY(!e.ventana.isWindowModified());
    }

    // A new species starts unanswered; saving refuses it, and a code typed in
    // each cell answers it.
    void sinResponder()
    {
        Editor e;
        QVERIFY(e.abrir());
        // Gamma, row 2, is chosen, so delta becomes row 3.
        e.ventana.elegirFila(2);
        RespuestasModales respuestas;
        respuestas.textos = {QStringLiteral("Tarnelo delta")};
        respuestas.durante([&] { e.ventana.anadirEspecie(); });
        // The checks say they are of the key before the edit until they are renewed.
        auto *resumen = e.hijo<QLabel>("resumenComprobaciones");
        QVERIFY(e.ventana.documento().revisando());
        // The label reads as a check in progress until the first check of the edited key ends.
        QVERIFY2(resumen->text().startsWith(QStringLiteral("&Comprobando…")), qPrintable(resumen->text()));
        QVERIFY(e.esperarRevision());
        QVERIFY2(resumen->text().startsWith(QStringLiteral("&Comprobaciones: ")), qPrintable(resumen->text()));
        // Column 0 holds names; column 1 is the first characteristic.
        const QModelIndex celda = e.ventana.rejilla()->model()->index(3, 1);
        QCOMPARE(celda.data().toString(), QStringLiteral("(sin responder)"));
        // Another row is chosen first, so the jump below can be seen.
        e.ventana.elegirFila(0);

        RespuestasModales aviso;
        // The save is refused with one message naming the species and the first unanswered
        // characteristic.
        aviso.durante([&] { QVERIFY(!e.ventana.guardar()); });
        QCOMPARE(aviso.mensajes.size(), 1);
        QVERIFY(aviso.mensajes.first().contains(QStringLiteral("«Tarnelo delta»: ")
                                                + caracteristicas()[0].titulo.simplified()));
        // Nothing was written.
        QCOMPARE(contenidoDe(e.carpeta.fichero(QStringLiteral("codigos.dat"))), kClave);
        // The grid moves to the unanswered cell.
        QCOMPARE(e.ventana.rejilla()->currentIndex(), celda);
        QVERIFY(e.ventana.isWindowModified());

        const QByteArray codigos = "210120";
        for (int c = 0; c < kNumCaracteristicas; ++c) {
            e.ventana.rejilla()->setCurrentIndex(e.ventana.rejilla()->model()->index(3, c + 1));
            // Typing a code into a cell answers it with that single code.
            QTest::keyClick(e.ventana.rejilla(), codigos.at(c));
        }
        QVERIFY(e.ventana.guardar());
        QVERIFY(contenidoDe(e.carpeta.fichero(QStringLiteral("codigos.dat"))).contains("210120 Tarnelo delta\r\n"));
    }

    // A species' name is shown as written in a message box, never as markup.
    void nombreEnTextoPlano()
    {
        Editor e;
        QVERIFY(e.abrir(conLineas({"000000 <u>Tarnelo</u>"})));
        e.ventana.elegirFila(0);
        QMessageBox *vista = nullptr;
        Qt::TextFormat formato = Qt::RichText;
        // The message box runs modally inside borrarEspecie, so a timer polling every 5 ms reads
        // it from within that call.
        QTimer sondeo;
        sondeo.setInterval(5);
        connect(&sondeo, &QTimer::timeout, [&] {
            if (auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                vista = caja;
                formato = caja->textFormat();
                QVERIFY(caja->text().contains(QStringLiteral("«<u>Tarnelo</u>»")));
                // Rejecting cancels the deletion.
                caja->reject();
            }
        });
        sondeo.start();
        e.ventana.borrarEspecie();
        QVERIFY(vista);
        QCOMPARE(formato, Qt::PlainText);
        // Cancelled, so no step was made.
        QCOMPARE(e.pila().count(), 0);
    }

    // The window opens as it was closed.
    void disposicionRecordada()
    {
        QSize tamano;
        QByteArray paneles;
        {
            VentanaEditor ventana;
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            ventana.resize(1000, 760);
            ventana.findChild<QDockWidget *>(QStringLiteral("panelApartadasDock"))->hide();
            tamano = ventana.size();
            paneles = ventana.saveState();
            // Closing stores the size and dock layout in the settings set up in initTestCase.
            QVERIFY(ventana.close());
        }
        // A new window reads them back without any folder being opened.
        VentanaEditor otra;
        QCOMPARE(otra.size(), tamano);
        QCOMPARE(otra.saveState(), paneles);
        QVERIFY(otra.findChild<QDockWidget *>(QStringLiteral("panelApartadasDock"))->isHidden());
    }

    // A folder without codigos.dat is not shown as an empty key.
    void carpetaSinClave_data()
    {
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<bool>("abierta");
        QTest::newRow("a new key started there") << QMessageBox::AcceptRole << true;
        QTest::newRow("cancelled") << QMessageBox::RejectRole << false;
    }
    void carpetaSinClave()
    {
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(bool, abierta);
        Editor e;
        QVERIFY(e.abrir());
        QTemporaryDir vacia;
        RespuestasModales respuestas;
        respuestas.roles = {respuesta};
        // The message is the only dialog; acceptance starts an empty key in that folder.
        respuestas.durante([&] { QCOMPARE(e.ventana.abrirCarpeta(vacia.path()), abierta); });
        QCOMPARE(respuestas.mensajes.size(), 1);
        QVERIFY(respuestas.mensajes.first().contains(QStringLiteral("no tiene codigos.dat")));
        QCOMPARE(e.ventana.documento().carpeta() == QFileInfo(vacia.path()).absoluteFilePath(), abierta);
        // A cancelled open keeps the key already open, with its three species.
        QCOMPARE(e.ventana.documento().clave().numEspecies(), abierta ? 0 : 3);
    }

    // Qt's own texts come in Spanish: a file dialog, a standard button, a
    // key's name.
    void castellano()
    {
        QFileDialog dialogo(nullptr, QStringLiteral("Abrir"));
        // Qt's own dialog, whose texts come from the translations installed in initTestCase.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        QStringList botones;
        for (const QPushButton *boton : dialogo.findChildren<QPushButton *>())
            botones << boton->text();
        // Accepted with or without the mnemonic marker.
        QVERIFY2(botones.contains(QStringLiteral("&Cancelar")) || botones.contains(QStringLiteral("Cancelar")),
                 qPrintable(botones.join(u',')));
        QMessageBox caja(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("t"),
                         QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(caja.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));
        QCOMPARE(caja.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sí"));
        // Key names come translated too.
        QCOMPARE(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Suprimir"));
    }

    // The trial lists what the program would list for the unsaved key.
    void probar_data()
    {
        QTest::addColumn<QList<int>>("respuestas"); // answer index per drop-down
        QTest::addColumn<QStringList>("lista");
        const QString sin = kEntradaSinResultados;
        // Index 0 in every drop-down is unanswered; index n picks code n − 1.
        QTest::newRow("all unanswered") << QList<int>{0, 0, 0, 0, 0, 0}
                                        << QStringList{"Tarnelo beta", "Tarnelo alba", "Tarnelo gamma"};
        // Index 2 picks code 1 for the cap: beta's 110000 and alba's 100000 match, gamma's do not.
        QTest::newRow("brown cap") << QList<int>{2, 0, 0, 0, 0, 0}
                                   << QStringList{"Tarnelo beta", "Tarnelo alba"};
        // Indices 5, 2, 1, 1, 1, 1 give codes 410000, gamma's second record.
        QTest::newRow("red stem, answered fully") << QList<int>{5, 2, 1, 1, 1, 1} << QStringList{"Tarnelo gamma"};
        // Code 5 for the first characteristic matches no record.
        QTest::newRow("nobody") << QList<int>{6, 0, 0, 0, 0, 0} << QStringList{sin};
    }
    void probar()
    {
        QFETCH(QList<int>, respuestas);
        QFETCH(QStringList, lista);
        Editor e;
        QVERIFY(e.abrir());
        RespuestasModales modales;
        modales.textos = {QStringLiteral("Tarnelo alba")};
        e.ventana.elegirFila(1);
        // The trial must show the unsaved new name.
        modales.durante([&] { e.ventana.renombrarEspecie(); });
        // Raised so the trial panel is shown.
        e.hijo<QDockWidget>("panelProbarDock")->raise();
        auto *probar = e.hijo<PanelProbar>("panelProbar");
        for (int i = 0; i < kNumCaracteristicas; ++i)
            probar->desplegable(i)->setCurrentIndex(respuestas.at(i));
        QCOMPARE(probar->entradas(), lista);
    }

    // The checks follow the key in memory, and lead to what they are about.
    void comprobaciones()
    {
        Editor e;
        QVERIFY(e.abrir());
        const auto indiceDe = [&e](TipoHallazgo tipo) {
            const QList<HallazgoEnClave> &hallazgos = e.ventana.documento().revision().hallazgos;
            for (int i = 0; i < hallazgos.size(); ++i) {
                if (hallazgos.at(i).hallazgo.tipo == tipo)
                    return i;
            }
            return -1;
        };
        auto *lista = e.hijo<QListWidget>("listaHallazgos");
        QCOMPARE(lista->count(), e.ventana.documento().revision().hallazgos.size());
        // The short line "12" yields a short-record finding.
        const int corto = indiceDe(TipoHallazgo::RegistroCorto);
        QVERIFY(corto >= 0);
        QVERIFY(indiceDe(TipoHallazgo::CaracterNoAdmitidoEnWindows) < 0);
        lista->setCurrentRow(corto);
        // Enter on a finding leads to the aside line it is about.
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(e.hijo<PanelApartadas>("panelApartadas")->elegida(), 0);

        e.ventana.elegirFila(0);
        RespuestasModales respuestas;
        // A colon is a character Windows refuses in file names.
        respuestas.textos = {QStringLiteral("Tarnelo beta: la roja")};
        respuestas.durante([&] { e.ventana.renombrarEspecie(); });
        // Deleting the aside line takes its finding away.
        e.ventana.borrarApartada(0);
        QVERIFY(e.esperarRevision());
        QCOMPARE(indiceDe(TipoHallazgo::RegistroCorto), -1);
        const int dosPuntos = indiceDe(TipoHallazgo::CaracterNoAdmitidoEnWindows);
        QVERIFY(dosPuntos >= 0);
        // Row 2 first, so landing on row 0 shows the jump.
        e.ventana.elegirFila(2);
        lista->setCurrentRow(dosPuntos);
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(e.ventana.filaElegida(), 0);
    }

    // A burst of edits: a check finishing after a later edit is of a key no
    // longer there, and the panel ends up showing the findings of the key
    // after the last edit, whether the edits come in one go, between events,
    // or spaced over the checks as they finish.
    void comprobacionesTrasRafaga_data()
    {
        QTest::addColumn<PausaEntreEdiciones>("pausa");
        QTest::newRow("de una vez") << PausaEntreEdiciones::Ninguna;
        QTest::newRow("entre eventos") << PausaEntreEdiciones::Eventos;
        QTest::newRow("espaciadas") << PausaEntreEdiciones::Milisegundos;
    }
    void comprobacionesTrasRafaga()
    {
        QFETCH(PausaEntreEdiciones, pausa);
        Editor e;
        QVERIFY(e.abrir());
        auto *resumen = e.hijo<QLabel>("resumenComprobaciones");
        auto *lista = e.hijo<QListWidget>("listaHallazgos");
        const QStringList alAbrir = textosDelPanel(resumen, lista);
        auto *cifras = e.hijo<QLabel>("cifras");
        // The statistics label, compared again after the burst.
        QVERIFY2(cifras->text().contains(QStringLiteral("1,50 preguntas de media")), qPrintable(cifras->text()));
        // A name the checker finds fault with, then alfa's second
        // characteristic through several answers, ending on beta's first
        // combination: alfa then holds nothing beta lacks.
        e.ventana.elegirFila(0);
        RespuestasModales respuestas;
        respuestas.textos = {QStringLiteral("Tarnelo beta: la roja")};
        respuestas.durante([&] { e.ventana.renombrarEspecie(); });
        // Each mask is a set of answers, bit n for answer n; the last, 0b10, leaves alfa's second
        // characteristic at code 1.
        for (const unsigned respuestas : {0b100u, 0b11u, 0b1000u, 0b110u, 0b10u}) {
            e.ventana.cambiarRespuestas(1, 1, respuestas);
            if (pausa == PausaEntreEdiciones::Eventos)
                QCoreApplication::processEvents();
            else if (pausa == PausaEntreEdiciones::Milisegundos)
                QTest::qWait(2);
        }
        // Alfa now holds beta's first combination.
        QVERIFY(e.bytes().contains("110000 Tarnelo alfa\r\n"));
        QVERIFY(e.esperarRevision());
        QVERIFY2(cifras->text().contains(QStringLiteral("1,00 preguntas de media")), qPrintable(cifras->text()));

        const QStringList esperado = textosDeUnaRevisionNueva(e.ventana.documento());
        QCOMPARE(textosDelPanel(resumen, lista), esperado);
        // The edits must have changed what the panel shows.
        QVERIFY(esperado != alAbrir);
    }

    // Photographs not decoded before are judged after everything else: the
    // first findings come without theirs and say so, the last are those of a
    // fresh check of the key as it is then, also when an edit comes between
    // the stages or stops the photographs' decoding.
    void comprobacionesEnDosEtapas_data()
    {
        QTest::addColumn<EdicionEntreEtapas>("edicion");
        QTest::newRow("sin editar") << EdicionEntreEtapas::Ninguna;
        QTest::newRow("editada antes de las fotos") << EdicionEntreEtapas::AntesDeLasFotos;
        QTest::newRow("editada durante las fotos") << EdicionEntreEtapas::DuranteLasFotos;
    }
    void comprobacionesEnDosEtapas()
    {
        QFETCH(EdicionEntreEtapas, edicion);
        Editor e;
        Documento &documento = e.ventana.documento();
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo alfa"), jpegDeColor(Qt::darkRed)));
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo beta"), jpegDeColor(Qt::darkGreen)));
        // Gamma's photograph is no image, so its finding appears only once photographs are
        // decoded.
        QVERIFY(e.fotoEnDisco(QStringLiteral("Tarnelo gamma"), "no es una foto"));
        // Held before opening, so the first findings come without the photographs'.
        e.retenerFotos(true);
        QVERIFY(e.abrir());
        auto *resumen = e.hijo<QLabel>("resumenComprobaciones");
        auto *lista = e.hijo<QListWidget>("listaHallazgos");
        auto *cifras = e.hijo<QLabel>("cifras");
        const QString fotoMala = QStringLiteral("imgs/Tarnelo gamma.jpg: error: ");
        const auto conFotoMala = [&] {
            return !lista->findItems(fotoMala, Qt::MatchStartsWith).isEmpty();
        };

        QVERIFY(documento.revisandoFotos());
        QVERIFY(!conFotoMala());
        // Three photographs, none decoded yet.
        QVERIFY2(resumen->text().endsWith(QStringLiteral(" por ahora; comprobando las fotografías… (0 de 3)")),
                 qPrintable(resumen->text()));
        QAccessibleInterface *accesible = QAccessible::queryAccessibleInterface(resumen);
        QVERIFY(accesible);
        // The accessible name is the label's text without the mnemonic '&'.
        QCOMPARE(accesible->text(QAccessible::Name), resumen->text().remove(QLatin1Char('&')));
        QVERIFY2(cifras->text().endsWith(QStringLiteral(" · comprobando las fotografías…")),
                 qPrintable(cifras->text()));

        // alfa ends up answered as beta's first combination.
        const auto editar = [&] { e.ventana.cambiarRespuestas(1, 1, 0b10); };
        if (edicion == EdicionEntreEtapas::AntesDeLasFotos) {
            editar();
            QVERIFY(e.esperarRevision());
            QVERIFY(documento.revisandoFotos());
            QVERIFY(!conFotoMala());
        }
        e.retenerFotos(false);
        if (edicion == EdicionEntreEtapas::DuranteLasFotos) {
            // Busy, yet not in the main check: the photographs' stage alone runs, and an edit
            // restarts the main check.
            QVERIFY(documento.trabajando() && !documento.revisando());
            editar();
            QVERIFY(documento.revisando());
        }
        QVERIFY(e.esperarRevision());
        QVERIFY(!documento.revisandoFotos());
        QVERIFY(conFotoMala());
        QVERIFY(!cifras->text().contains(QStringLiteral("fotografías")));
        // Only a row with an edit changed alfa.
        QCOMPARE(e.bytes().contains("110000 Tarnelo alfa\r\n"), edicion != EdicionEntreEtapas::Ninguna);

        // The panel's final text equals a fresh check of the key as it stands.
        QCOMPARE(textosDelPanel(resumen, lista), textosDeUnaRevisionNueva(documento));
    }

    // The checks see the sheets and answers' pictures as they will be saved:
    // an edit shows or clears its finding before saving, and undo brings
    // back what the folder holds.
    void comprobacionesSinGuardar_data()
    {
        QTest::addColumn<EdicionAdjuntoRevisado>("edicion");
        QTest::addColumn<TipoHallazgo>("tipo");
        QTest::addColumn<bool>("antes");
        QTest::newRow("a sheet names a stranger") << EdicionAdjuntoRevisado::FichaConExtrana
                                                  << TipoHallazgo::ParecidaDesconocida << false;
        QTest::newRow("a stranger in a sheet on disk mended")
            << EdicionAdjuntoRevisado::FichaCorregida << TipoHallazgo::ParecidaDesconocida << true;
        QTest::newRow("an unreadable answer's picture replaced")
            << EdicionAdjuntoRevisado::SustituirRespuesta << TipoHallazgo::FotoDeRespuestaIlegible << true;
        QTest::newRow("an unreadable answer's picture removed")
            << EdicionAdjuntoRevisado::QuitarRespuesta << TipoHallazgo::FotoDeRespuestaIlegible << true;
    }
    void comprobacionesSinGuardar()
    {
        QFETCH(EdicionAdjuntoRevisado, edicion);
        QFETCH(TipoHallazgo, tipo);
        QFETCH(bool, antes);
        Editor e;
        // A sheet's finding where the folder has no fichas/ yet, or a sheet
        // naming a stranger; a text file saved as an answer's picture.
        if (edicion == EdicionAdjuntoRevisado::FichaCorregida)
            QVERIFY(e.fichaEnDisco(QStringLiteral("Tarnelo alfa"), "Se confunde con: Tarnelo omega\n"));
        if (tipo == TipoHallazgo::FotoDeRespuestaIlegible)
            QVERIFY(e.respuestaEnDisco(QStringLiteral("3-1.jpg"), "no soy una imagen"));
        QVERIFY(e.abrir());
        // Snapshot to show nothing is written before saving.
        const Ficheros enDisco = ficherosDe(e.carpeta.ruta());
        // The finding in the document's checks and the panel's list, tied
        // to the species for a sheet.
        const auto hay = [&] {
            const auto *lista = e.hijo<QListWidget>("listaHallazgos");
            const auto enLaLista = [lista](const QString &mensaje) {
                for (int i = 0; i < lista->count(); ++i) {
                    if (lista->item(i)->text().contains(mensaje))
                        return true;
                }
                return false;
            };
            bool visto = false;
            for (const HallazgoEnClave &h : e.ventana.documento().revision().hallazgos) {
                if (h.hallazgo.tipo != tipo)
                    continue;
                // A sheet's finding must be tied to alfa, species index 1; a picture's finding is
                // not tied to a species here.
                const bool deAlfa = tipo != TipoHallazgo::ParecidaDesconocida
                    || (h.lugar.tipo == LugarEnClave::Tipo::Especie && h.lugar.indice == 1);
                // Any finding of the type that is misplaced or not shown makes the answer false.
                if (!deAlfa || !enLaLista(h.hallazgo.mensaje))
                    return false;
                visto = true;
            }
            // False also when no finding of the type exists.
            return visto;
        };
        QCOMPARE(hay(), antes);

        QTemporaryDir fuera;
        const QString elegida = fuera.filePath(QStringLiteral("nueva.jpg"));
        QFile fichero(elegida);
        QVERIFY(fichero.open(QIODevice::WriteOnly) && fichero.write(jpegDeColor(Qt::red)) > 0);
        fichero.close();
        RespuestasModales respuestas;
        respuestas.roles = {QMessageBox::YesRole};
        respuestas.durante([&] {
            switch (edicion) {
            case EdicionAdjuntoRevisado::FichaConExtrana:
                e.ventana.elegirFila(1);
                // Omega is not in the key.
                e.ventana.escribirFicha({motor::Comestibilidad::NoIndicada, {"Tarnelo omega"}, {}}, 0);
                break;
            case EdicionAdjuntoRevisado::FichaCorregida:
                e.ventana.elegirFila(1);
                // Beta replaces omega, mending the sheet.
                e.ventana.escribirFicha({motor::Comestibilidad::NoIndicada, {"Tarnelo beta"}, {}}, 0);
                break;
            case EdicionAdjuntoRevisado::SustituirRespuesta:
                e.ventana.ponerFotoRespuestaDesde(2, 1, elegida);
                break;
            case EdicionAdjuntoRevisado::QuitarRespuesta:
                e.ventana.quitarFotoRespuesta(2, 1);
                break;
            }
        });
        QCOMPARE(e.pila().count(), 1);
        QVERIFY(e.esperarRevision());
        QCOMPARE(hay(), !antes);
        // The edit shows in the checks but not on disk.
        QCOMPARE(ficherosDe(e.carpeta.ruta()), enDisco);
        e.pila().undo();
        QVERIFY(e.esperarRevision());
        QCOMPARE(hay(), antes);
    }

    // A name the checker refuses is asked again; the dialog's Cancel gives up.
    void nombreRechazado()
    {
        Editor e;
        QVERIFY(e.abrir());
        RespuestasModales respuestas;
        // A name with "/" is refused first, then one already taken.
        respuestas.textos = {QStringLiteral("Tarnelo/alfa"), QStringLiteral("Tarnelo alfa")};
        respuestas.roles = {QMessageBox::AcceptRole, QMessageBox::AcceptRole};
        respuestas.durante([&] { e.ventana.anadirEspecie(); });
        QCOMPARE(respuestas.mensajes.size(), 2); // a "/" and a name taken
        // Both refusals bring the dialog back, three in all, and no species is added.
        QCOMPARE(respuestas.dialogos, 3);
        QCOMPARE(e.pila().count(), 0);

        // Spaces at either end are kept once the author confirms them; the
        // new species goes after the selected one, the first.
        RespuestasModales espacios;
        // A trailing space needs the author's confirmation, here YesRole, and is then kept.
        espacios.textos = {QStringLiteral("Tarnelo delta ")};
        espacios.roles = {QMessageBox::YesRole};
        espacios.durante([&] { e.ventana.anadirEspecie(); });
        QCOMPARE(espacios.mensajes.size(), 1);
        QCOMPARE(e.ventana.documento().clave().indiceDe(QStringLiteral("Tarnelo delta ")), 1);
    }

    void cambiosSinGuardar_data()
    {
        QTest::addColumn<QMessageBox::ButtonRole>("respuesta");
        QTest::addColumn<bool>("cerrada");
        QTest::addColumn<bool>("guardada");
        QTest::newRow("cancel") << QMessageBox::RejectRole << false << false;
        QTest::newRow("discard") << QMessageBox::DestructiveRole << true << false;
        QTest::newRow("save") << QMessageBox::AcceptRole << true << true;
    }
    void cambiosSinGuardar()
    {
        QFETCH(QMessageBox::ButtonRole, respuesta);
        QFETCH(bool, cerrada);
        QFETCH(bool, guardada);
        Editor e;
        QVERIFY(e.abrir());
        e.ventana.cambiarRespuestas(0, 5, 0b11);
        // The title holds Qt's "[*]" placeholder, shown as a mark while modified.
        QVERIFY(e.ventana.windowTitle().contains(QStringLiteral("[*]")));
        QVERIFY(e.ventana.isWindowModified());
        const QByteArray editada = e.bytes();
        RespuestasModales respuestas;
        respuestas.roles = {respuesta};
        // Closing with unsaved changes asks one question.
        respuestas.durante([&] { e.ventana.close(); });
        QCOMPARE(respuestas.mensajes.size(), 1);
        // Cancel keeps the window open.
        QCOMPARE(e.ventana.isVisible(), !cerrada);
        QFile codigos(e.carpeta.fichero(QStringLiteral("codigos.dat")));
        QVERIFY(codigos.open(QIODevice::ReadOnly));
        // Only "save" writes the edit.
        QCOMPARE(codigos.readAll(), guardada ? editada : kClave);
        QCOMPARE(e.ventana.isWindowModified(), !guardada);
    }

    // A huge name and binary bytes open; the grid draws the name cut, the key
    // keeps it whole, and the binary line waits aside.
    void entradaMala()
    {
        Editor e;
        // A name of 1 MiB.
        const QByteArray nombre(1 << 20, 'n');
        // The second line is four binary bytes, a NUL among them.
        QVERIFY(e.abrir("000000 " + nombre + "\r\n" + QByteArray("\x01\x00\xFF\xFE", 4) + "\r\n"));
        const QModelIndex celda = e.ventana.rejilla()->model()->index(0, 0);
        // The grid shows a cut name.
        QCOMPARE(celda.data().toString().size(), 301);
        // Editing gets the whole name.
        QCOMPARE(celda.data(Qt::EditRole).toString().size(), nombre.size());
        // The binary line is held in the aside table.
        QCOMPARE(e.hijo<QTableWidget>("tablaApartadas")->rowCount(), 1);
        // Opening changes no byte of the key.
        QCOMPARE(e.bytes(), "000000 " + nombre + "\r\n" + QByteArray("\x01\x00\xFF\xFE", 4) + "\r\n");
    }
};

TARNELO_TEST_DE_VENTANAS(TestEditor)

#include "tst_editor.moc"
