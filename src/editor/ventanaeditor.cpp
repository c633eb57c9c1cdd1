#include "ventanaeditor.h"

#include "ajusteseditor.h"
#include "csvclave.h"
#include "delegadorespuestas.h"
#include "exportacion.h"
#include "modelorejilla.h"
#include "panelapartadas.h"
#include "panelcombinaciones.h"
#include "panelcomprobaciones.h"
#include "panelfoto.h"
#include "panelprobar.h"
#include "probarclave.h"
#include "rutafoto.h"
#include "sddclave.h"
#include "texto.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

constexpr int kMaxRecientes = 8;

QString nombreVisible(const QString &carpeta)
{
    return QDir::toNativeSeparators(carpeta);
}

} // namespace

VentanaEditor::VentanaEditor(QWidget *padre)
    : QMainWindow(padre)
    , m_modelo(new ModeloRejilla(m_documento, this))
    , m_rejilla(new QTableView(this))
    , m_delegado(new DelegadoRespuestas(this))
    , m_foto(new PanelFoto)
    , m_probar(new PanelProbar([this](const QString &patron) {
        return determinarEnClaveConPatron(m_documento.clave(), patron);
    }))
    , m_combinaciones(new PanelCombinaciones)
    , m_apartadas(new PanelApartadas)
    , m_comprobaciones(new PanelComprobaciones)
    , m_cifras(new QLabel(this))
{
    setObjectName(QStringLiteral("VentanaEditor"));
    resize(1280, 800);

    m_rejilla->setObjectName(QStringLiteral("rejilla"));
    m_rejilla->setAccessibleName(QStringLiteral("Especies y respuestas"));
    m_rejilla->setModel(m_modelo);
    m_rejilla->setItemDelegate(m_delegado);
    m_rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rejilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::SelectedClicked);
    m_rejilla->setDragEnabled(true);
    m_rejilla->setAcceptDrops(true);
    m_rejilla->setDropIndicatorShown(true);
    m_rejilla->setDragDropMode(QAbstractItemView::DragDrop);
    m_rejilla->setDefaultDropAction(Qt::MoveAction);
    m_rejilla->setWordWrap(false);
    // Tab leaves the grid for the next control, as everywhere else in the
    // window; the arrow keys move between cells.
    m_rejilla->setTabKeyNavigation(false);
    // Every row one line high, and columns of a set width: measuring the
    // contents of a key of thousands of species would freeze the window.
    m_rejilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_rejilla->horizontalHeader()->setDefaultSectionSize(120);
    // The captions are long: two or three lines each, as in the main window.
    m_rejilla->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    m_rejilla->horizontalHeader()->setMinimumHeight(m_rejilla->fontMetrics().lineSpacing() * 4 + 6);
    m_rejilla->horizontalHeader()->resizeSection(ModeloRejilla::kColumnaNombre, 210);
    setCentralWidget(m_rejilla);

    m_cifras->setObjectName(QStringLiteral("cifras"));
    statusBar()->addPermanentWidget(m_cifras, 1);

    crearAcciones();
    crearPaneles();
    conectarDocumento();
    actualizarTitulo();
    actualizarAcciones();
}

VentanaEditor::~VentanaEditor() = default;

void VentanaEditor::crearAcciones()
{
    QMenu *archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction *nueva = archivo->addAction(QStringLiteral("&Nueva clave…"), this, &VentanaEditor::nuevaClave);
    nueva->setShortcut(QKeySequence::New);
    QAction *abrir = archivo->addAction(QStringLiteral("&Abrir carpeta…"), this,
                                        &VentanaEditor::abrirCarpetaElegida);
    abrir->setShortcut(QKeySequence::Open);
    m_menuRecientes = archivo->addMenu(QStringLiteral("Carpetas &recientes"));
    archivo->addSeparator();
    QAction *guardar = archivo->addAction(QStringLiteral("&Guardar"), this, [this] { this->guardar(); });
    guardar->setObjectName(QStringLiteral("guardar"));
    guardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *exportar = archivo->addAction(QStringLiteral("&Exportar…"), this, &VentanaEditor::exportar);
    QAction *importar = archivo->addAction(QStringLiteral("&Importar…"), this, &VentanaEditor::importar);
    archivo->addSeparator();
    QAction *salir = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_accionesConClave = {guardar, exportar, importar};

    QMenu *editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    QAction *deshacer = m_documento.pila().createUndoAction(this, QStringLiteral("&Deshacer"));
    deshacer->setObjectName(QStringLiteral("deshacer"));
    deshacer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *rehacer = m_documento.pila().createRedoAction(this, QStringLiteral("&Rehacer"));
    rehacer->setObjectName(QStringLiteral("rehacer"));
    rehacer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    editar->addAction(deshacer);
    editar->addAction(rehacer);
    editar->addSeparator();

    const auto accion = [this, editar](const QString &texto, const QString &nombre,
                                       const QKeySequence &atajo, auto metodo) {
        QAction *a = editar->addAction(texto, this, metodo);
        a->setObjectName(nombre);
        a->setShortcut(atajo);
        // Keys such as Supr act on the grid only, not on the panels' lists.
        if (!atajo.isEmpty() && atajo[0].keyboardModifiers() != Qt::ControlModifier) {
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            m_rejilla->addAction(a);
        }
        return a;
    };
    QAction *anadir = accion(QStringLiteral("&Añadir especie…"), QStringLiteral("anadirEspecie"),
                             QKeySequence(Qt::Key_Insert), &VentanaEditor::anadirEspecie);
    m_accionesConClave << anadir;
    m_accionesConEspecie = {
        accion(QStringLiteral("Re&nombrar especie…"), QStringLiteral("renombrarEspecie"),
               QKeySequence(Qt::Key_F2), &VentanaEditor::renombrarEspecie),
        accion(QStringLiteral("D&uplicar especie…"), QStringLiteral("duplicarEspecie"),
               QKeySequence(Qt::CTRL | Qt::Key_D), &VentanaEditor::duplicarEspecie),
        accion(QStringLiteral("&Borrar especie…"), QStringLiteral("borrarEspecie"),
               QKeySequence(QKeySequence::Delete), &VentanaEditor::borrarEspecie),
        accion(QStringLiteral("&Subir especie"), QStringLiteral("subirEspecie"),
               QKeySequence(Qt::CTRL | Qt::Key_Up),
               [this] { moverEspecie(filaElegida(), filaElegida() - 1); }),
        accion(QStringLiteral("Ba&jar especie"), QStringLiteral("bajarEspecie"),
               QKeySequence(Qt::CTRL | Qt::Key_Down),
               [this] { moverEspecie(filaElegida(), filaElegida() + 1); }),
    };
    editar->addSeparator();
    m_accionesConClave << accion(QStringLiteral("&Ordenar por nombre"), QStringLiteral("ordenarPorNombre"),
                                 QKeySequence(), &VentanaEditor::ordenarPorNombre);

    m_menuVer = menuBar()->addMenu(QStringLiteral("&Ver"));
    actualizarRecientes();
}

QDockWidget *VentanaEditor::nuevoPanel(const QString &titulo, const QString &nombre,
                                       QWidget *contenido, Qt::DockWidgetArea zona)
{
    auto *panel = new QDockWidget(titulo, this);
    panel->setObjectName(nombre);
    panel->setWidget(contenido);
    contenido->setAccessibleName(QString(titulo).remove(u'&'));
    addDockWidget(zona, panel);
    m_menuVer->addAction(panel->toggleViewAction());
    return panel;
}

void VentanaEditor::crearPaneles()
{
    QDockWidget *foto = nuevoPanel(QStringLiteral("Fotografía"), QStringLiteral("panelFotoDock"),
                                   m_foto, Qt::RightDockWidgetArea);
    QDockWidget *combinaciones = nuevoPanel(QStringLiteral("Combinaciones"),
                                            QStringLiteral("panelCombinacionesDock"),
                                            m_combinaciones, Qt::RightDockWidgetArea);
    m_panelProbar = nuevoPanel(QStringLiteral("Probar"), QStringLiteral("panelProbarDock"), m_probar,
                               Qt::RightDockWidgetArea);
    tabifyDockWidget(foto, combinaciones);
    tabifyDockWidget(combinaciones, m_panelProbar);
    foto->raise();
    QDockWidget *comprobaciones = nuevoPanel(QStringLiteral("Comprobaciones"),
                                             QStringLiteral("panelComprobacionesDock"),
                                             m_comprobaciones, Qt::BottomDockWidgetArea);
    m_panelApartadas = nuevoPanel(QStringLiteral("Líneas apartadas"),
                                  QStringLiteral("panelApartadasDock"), m_apartadas,
                                  Qt::BottomDockWidgetArea);
    tabifyDockWidget(comprobaciones, m_panelApartadas);
    comprobaciones->raise();
    // The grid has the room: the side panels run the window's full height.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    connect(m_panelProbar, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            actualizarProbar();
    });
}

void VentanaEditor::conectarDocumento()
{
    QUndoStack &pila = m_documento.pila();
    connect(&pila, &QUndoStack::cleanChanged, this, &VentanaEditor::actualizarTitulo);
    connect(&m_documento, &Documento::abierto, this, [this] {
        actualizarTitulo();
        actualizarAcciones();
        if (m_documento.clave().numEspecies() > 0)
            elegirFila(0);
    });
    connect(&m_documento, &Documento::claveCambiada, this, &VentanaEditor::alCambiarClave);
    connect(&m_documento, &Documento::filaElegida, this, &VentanaEditor::elegirFila);
    connect(&m_documento, &Documento::fotoCambiada, this, &VentanaEditor::mostrarFoto);
    connect(&m_documento, &Documento::revisada, this, &VentanaEditor::alRevisar);
    connect(&m_documento, &Documento::errorDeFotos, this, [this](const QString &mensaje) {
        avisar(QStringLiteral("Fotografías"), mensaje);
    });
    connect(m_rejilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VentanaEditor::alCambiarSeleccion);
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &VentanaEditor::alCambiarSeleccion);
    connect(m_modelo, &ModeloRejilla::moverPedido, this, &VentanaEditor::moverEspecie);
    connect(m_delegado, &DelegadoRespuestas::respuestasElegidas, this,
            [this](const QModelIndex &indice, unsigned respuestas) {
                cambiarRespuestas(indice.row(), ModeloRejilla::caracteristicaDe(indice.column()),
                                  respuestas);
            });
    connect(m_rejilla, &QTableView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (indice.column() == ModeloRejilla::kColumnaNombre)
            renombrarEspecie();
    });

    connect(m_foto, &PanelFoto::ficheroPropuesto, this, &VentanaEditor::ponerFotoDesde);
    connect(m_foto, &PanelFoto::quitarPedido, this, &VentanaEditor::quitarFoto);
    connect(m_combinaciones, &PanelCombinaciones::anadirPedido, this, &VentanaEditor::anadirCombinacion);
    connect(m_combinaciones, &PanelCombinaciones::quitarPedido, this, &VentanaEditor::quitarCombinacion);
    connect(m_combinaciones, &PanelCombinaciones::completarPedido, this, &VentanaEditor::completarProducto);
    connect(m_apartadas, &PanelApartadas::corregirPedido, this, &VentanaEditor::corregirApartada);
    connect(m_apartadas, &PanelApartadas::borrarPedido, this, &VentanaEditor::borrarApartada);
    connect(m_comprobaciones, &PanelComprobaciones::lugarPedido, this, &VentanaEditor::irALugar);
}

bool VentanaEditor::abrirCarpeta(const QString &carpeta)
{
    const QFileInfo info(carpeta);
    if (!info.isDir()) {
        avisar(QStringLiteral("Abrir carpeta"),
               QStringLiteral("«%1» no es una carpeta.").arg(nombreVisible(carpeta)));
        return false;
    }
    // Read away from the window, which meanwhile answers and shows how far
    // the reading is once it takes longer than half a second: a key of
    // millions of records, or a name of megabytes, takes seconds.
    std::atomic<qint64> hecho = 0;
    std::atomic<qint64> total = 0;
    std::atomic<bool> cancelado = false;
    QFutureWatcher<Documento::Lectura> vigilante;
    QEventLoop espera;
    connect(&vigilante, &QFutureWatcherBase::finished, &espera, &QEventLoop::quit);
    vigilante.setFuture(QtConcurrent::run([&, ruta = info.absoluteFilePath()] {
        return Documento::leer(ruta, [&](qint64 h, qint64 t) {
            hecho = h;
            total = t;
            return !cancelado.load();
        });
    }));
    QProgressDialog progreso(QStringLiteral("Leyendo codigos.dat…"), QStringLiteral("Cancelar"), 0,
                             1000, this);
    progreso.setWindowTitle(QStringLiteral("Abrir carpeta"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    progreso.setValue(0);
    QTimer latido;
    latido.setInterval(50);
    connect(&latido, &QTimer::timeout, &progreso, [&] {
        progreso.setValue(total > 0 ? int(hecho * 1000 / total) : 0);
        if (progreso.wasCanceled())
            cancelado = true;
    });
    latido.start();
    if (!vigilante.isFinished())
        espera.exec();
    latido.stop();
    progreso.reset();
    const Documento::Lectura lectura = vigilante.result();
    const ArchivoClave::Resultado resultado = lectura.resultado;
    if (resultado == ArchivoClave::Resultado::Hecho || resultado == ArchivoClave::Resultado::SinFichero)
        m_documento.adoptar(lectura);
    switch (resultado) {
    case ArchivoClave::Resultado::Hecho:
    case ArchivoClave::Resultado::SinFichero:
        recordarCarpeta(info.absoluteFilePath());
        return true;
    case ArchivoClave::Resultado::Cancelado:
        return false;
    default:
        avisar(QStringLiteral("Abrir carpeta"),
               QStringLiteral("No se puede abrir la clave de «%1».").arg(nombreVisible(carpeta)));
        return false;
    }
}

bool VentanaEditor::guardar()
{
    ArchivoClave *archivo = m_documento.archivo();
    if (!archivo)
        return false;
    if (archivo->cambioEnDisco() != ArchivoClave::CambioEnDisco::Ninguno
        && !confirmar(QStringLiteral("Guardar"),
                      QStringLiteral("codigos.dat ha cambiado en el disco desde que se abrió. "
                                     "¿Sustituirlo por la clave del editor?")))
        return false;
    if (m_documento.guardar() != ArchivoClave::Resultado::Hecho) {
        avisar(QStringLiteral("Guardar"),
               QStringLiteral("No se ha guardado la clave: %1").arg(archivo->error()));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Clave guardada."), 3000);
    return true;
}

void VentanaEditor::nuevaClave()
{
    if (!puedeDescartar())
        return;
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Nueva clave: elija una carpeta vacía"));
    if (carpeta.isEmpty())
        return;
    if (QFileInfo::exists(QDir(carpeta).filePath(kFicheroCodigos))) {
        avisar(QStringLiteral("Nueva clave"),
               QStringLiteral("Esa carpeta ya tiene una clave (codigos.dat). Ábrala con "
                              "«Abrir carpeta…» o elija otra."));
        return;
    }
    abrirCarpeta(carpeta);
}

void VentanaEditor::abrirCarpetaElegida()
{
    if (!puedeDescartar())
        return;
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Abrir la carpeta de una clave"), m_documento.carpeta());
    if (!carpeta.isEmpty())
        abrirCarpeta(carpeta);
}

void VentanaEditor::exportar()
{
    const QString csv = QStringLiteral("Hoja de cálculo CSV (*.csv)");
    const QString sdd = QStringLiteral("SDD 1.1, para otros programas de claves (*.xml)");
    QString filtro;
    const QString ruta = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar la clave"),
                                                      m_documento.carpeta(), csv + QStringLiteral(";;") + sdd, &filtro);
    if (!ruta.isEmpty())
        exportarA(ruta, filtro == sdd);
}

bool VentanaEditor::exportarA(const QString &ruta, bool sdd)
{
    const Exportacion exportacion =
        exportarClave(m_documento.clave(), m_documento.carpeta(),
                      sdd ? FormatoExportacion::Sdd : FormatoExportacion::Csv, ruta);
    if (!exportacion.escrita) {
        avisar(QStringLiteral("Exportar"),
               QStringLiteral("No se ha podido escribir «%1»: %2").arg(nombreVisible(ruta), exportacion.error));
        return false;
    }
    // What the exchange file leaves out is said, as the command line says it.
    if (!exportacion.apartadasSinExportar.isEmpty())
        avisar(QStringLiteral("Exportar"),
               QStringLiteral("La clave se ha exportado sin sus líneas apartadas:\n%1")
                   .arg(exportacion.apartadasSinExportar.join(u'\n')));
    return true;
}

void VentanaEditor::importar()
{
    const QString ruta = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importar una hoja de cálculo"), m_documento.carpeta(),
        QStringLiteral("Hoja de cálculo CSV (*.csv);;Todos los ficheros (*)"));
    if (!ruta.isEmpty())
        importarCsv(ruta);
}

void VentanaEditor::actualizarRecientes()
{
    m_menuRecientes->clear();
    const QStringList recientes = ajustesEditor().value(kAjusteCarpetasRecientes).toStringList();
    for (const QString &carpeta : recientes) {
        m_menuRecientes->addAction(texto::paraMostrar(nombreVisible(carpeta)), this, [this, carpeta] {
            if (puedeDescartar())
                abrirCarpeta(carpeta);
        });
    }
    m_menuRecientes->setEnabled(!recientes.isEmpty());
}

void VentanaEditor::recordarCarpeta(const QString &carpeta)
{
    QSettings s = ajustesEditor();
    QStringList recientes = s.value(kAjusteCarpetasRecientes).toStringList();
    recientes.removeAll(carpeta);
    recientes.prepend(carpeta);
    s.setValue(kAjusteCarpetasRecientes, recientes.mid(0, kMaxRecientes));
    s.setValue(kAjusteUltimaCarpeta, carpeta);
    actualizarRecientes();
}

bool VentanaEditor::puedeDescartar()
{
    if (!m_documento.modificado())
        return true;
    QMessageBox caja(QMessageBox::Warning, QStringLiteral("Cambios sin guardar"),
                     QStringLiteral("La clave tiene cambios sin guardar. ¿Guardarlos?"),
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    caja.button(QMessageBox::Save)->setText(QStringLiteral("&Guardar"));
    caja.button(QMessageBox::Discard)->setText(QStringLiteral("&No guardar"));
    caja.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    caja.setDefaultButton(QMessageBox::Save);
    switch (caja.exec()) {
    case QMessageBox::Save:
        return guardar();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void VentanaEditor::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    if (m_tamanosPuestos)
        return;
    m_tamanosPuestos = true;
    // Docks take their sizes once the window has been laid out: the grid
    // gets most of the room, the photograph a quarter of the width.
    QTimer::singleShot(0, this, [this] {
        const QList<QDockWidget *> paneles = findChildren<QDockWidget *>();
        resizeDocks({paneles.first()}, {width() / 4}, Qt::Horizontal);
        resizeDocks({paneles.last()}, {height() / 5}, Qt::Vertical);
    });
}

void VentanaEditor::closeEvent(QCloseEvent *evento)
{
    if (puedeDescartar())
        evento->accept();
    else
        evento->ignore();
}

void VentanaEditor::actualizarTitulo()
{
    const QString carpeta = m_documento.hayCarpeta()
        ? texto::paraMostrar(nombreVisible(m_documento.carpeta()))
        : QStringLiteral("sin clave");
    // "[*]" in a folder name would be taken for the modified mark.
    setWindowTitle(QString(carpeta).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"))
                   + QStringLiteral("[*] — Editor de claves Tarnelo"));
    setWindowModified(m_documento.modificado());
}

void VentanaEditor::actualizarAcciones()
{
    const bool hayClave = m_documento.hayCarpeta();
    const bool hayEspecie = filaElegida() >= 0;
    for (QAction *a : std::as_const(m_accionesConClave))
        a->setEnabled(hayClave);
    for (QAction *a : std::as_const(m_accionesConEspecie))
        a->setEnabled(hayEspecie);
}

int VentanaEditor::filaElegida() const
{
    const QModelIndex actual = m_rejilla->currentIndex();
    return actual.isValid() ? actual.row() : -1;
}

void VentanaEditor::elegirFila(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    const int columna = qMax(0, m_rejilla->currentIndex().column());
    const QModelIndex indice = m_modelo->index(fila, columna);
    m_rejilla->setCurrentIndex(indice);
    m_rejilla->scrollTo(indice);
}

void VentanaEditor::alCambiarClave()
{
    alCambiarSeleccion();
    actualizarProbar();
    m_apartadas->mostrar(m_documento.clave(), m_documento.revision());
    const Clave &clave = m_documento.clave();
    if (m_documento.revisando())
        m_cifras->setText(QStringLiteral("%1 especies, %2 registros; comprobando…")
                              .arg(clave.numEspecies())
                              .arg(clave.numRegistros()));
}

void VentanaEditor::alCambiarSeleccion()
{
    const int fila = filaElegida();
    const Clave &clave = m_documento.clave();
    m_combinaciones->mostrar(fila >= 0 && fila < clave.numEspecies() ? &clave.especie(fila) : nullptr);
    const QList<QString> &dobles = m_documento.revision().listadoDoble;
    const QString doble = fila >= 0 && fila < dobles.size() ? dobles.at(fila) : QString();
    m_probar->setRepeticiones(doble.isEmpty() ? QString()
                                              : QStringLiteral("Tarnelo lista esta especie dos veces con: ") + doble);
    mostrarFoto();
    actualizarAcciones();
}

void VentanaEditor::alRevisar()
{
    const RevisionClave &revision = m_documento.revision();
    m_comprobaciones->mostrar(revision);
    m_apartadas->mostrar(m_documento.clave(), revision);
    const CifrasClave &c = revision.cifras;
    m_cifras->setText(QStringLiteral("%1 especies · %2 registros · %3 pares sin separar · "
                                     "%4 preguntas de media, %5 en el peor caso")
                          .arg(c.especies)
                          .arg(c.registros)
                          .arg(c.paresSinSeparar)
                          .arg(QLocale(QLocale::Spanish).toString(c.preguntasEsperadas, 'f', 2))
                          .arg(c.preguntasPeor));
    alCambiarSeleccion();
}

void VentanaEditor::mostrarFoto()
{
    const int fila = filaElegida();
    const Clave &clave = m_documento.clave();
    if (fila < 0 || fila >= clave.numEspecies()) {
        m_foto->vaciar();
        return;
    }
    const QString &nombre = clave.especie(fila).nombre;
    m_foto->mostrar(nombre, m_documento.fotos().cargar(nombre));
}

void VentanaEditor::actualizarProbar()
{
    // A trial costs one determination over the whole key: only while shown.
    if (m_panelProbar && !m_panelProbar->visibleRegion().isEmpty())
        m_probar->actualizar();
}

void VentanaEditor::irALugar(const LugarEnClave &lugar)
{
    switch (lugar.tipo) {
    case LugarEnClave::Tipo::Especie:
        elegirFila(lugar.indice);
        m_rejilla->setFocus();
        break;
    case LugarEnClave::Tipo::Apartada:
        m_panelApartadas->raise();
        m_apartadas->elegir(lugar.indice);
        m_apartadas->tabla()->setFocus();
        break;
    default:
        break;
    }
}

void VentanaEditor::avisar(const QString &titulo, const QString &texto)
{
    QMessageBox caja(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, this);
    caja.button(QMessageBox::Ok)->setText(QStringLiteral("&Aceptar"));
    caja.exec();
}

bool VentanaEditor::confirmar(const QString &titulo, const QString &texto)
{
    QMessageBox caja(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, this);
    caja.button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    caja.setDefaultButton(QMessageBox::No);
    return caja.exec() == QMessageBox::Yes;
}

void VentanaEditor::empujar(QUndoCommand *orden)
{
    m_documento.pila().push(orden);
}
