/*
 * Main window of the key editor: a grid of species by answers (`ModeloRejilla` over the
 * `Documento`) plus docked panels for the photograph, the answer pictures, the sheet, the trial,
 * combinations, set-aside entries and checks. Edits from the grid and the panels arrive as signals
 * handled by window methods, and `empujar` pushes commands onto the document's undo stack. The
 * document's signals (`abierto`, `claveCambiada`, `revisada`, `adjuntoCambiado`, `filaElegida`)
 * drive the panels' refresh. Actions are enabled by whether a key is open and whether a row is
 * current. The layout is restored from settings at start and saved on close, but only when closing
 * goes ahead.
 */
#include "ventanaeditor.h"

#include "ajusteseditor.h"
#include "delegadorespuestas.h"
#include "imagenesrespuestas.h"
#include "mensaje.h"
#include "modelorejilla.h"
#include "panelapartadas.h"
#include "panelcombinaciones.h"
#include "panelcomprobaciones.h"
#include "panelficha.h"
#include "panelfoto.h"
#include "panelprobar.h"
#include "panelrespuestas.h"
#include "probarclave.h"
#include "texto.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

VentanaEditor::VentanaEditor(QWidget *padre)
    : QMainWindow(padre)
    , m_imagenes(new ImagenesRespuestas(m_documento, this))
    , m_modelo(new ModeloRejilla(m_documento, this))
    , m_rejilla(new QTableView(this))
    , m_delegado(new DelegadoRespuestas(m_imagenes, this))
    , m_foto(new PanelFoto)
    , m_imagenesRespuestas(new PanelRespuestas(*m_imagenes))
    , m_ficha(new PanelFicha)
    , m_probar(new PanelProbar([this](const QString &patron) {
        // Reads the key at call time, so each trial runs over the key as it is now, not as it was
        // when the window was built.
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
    // The model gets the picture store before the grid first asks it for data.
    m_modelo->setImagenes(m_imagenes);
    m_rejilla->setModel(m_modelo);
    m_rejilla->setItemDelegate(m_delegado);
    m_rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell is edited by double click, by the platform's edit key, or by clicking a cell already
    // selected.
    m_rejilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::SelectedClicked);
    m_rejilla->setDragEnabled(true);
    m_rejilla->setAcceptDrops(true);
    m_rejilla->setDropIndicatorShown(true);
    m_rejilla->setDragDropMode(QAbstractItemView::DragDrop);
    // Rows are dragged to reorder species; the model reports this through `moverPedido`, which is
    // connected to `moverEspecie`.
    m_rejilla->setDefaultDropAction(Qt::MoveAction);
    m_rejilla->setWordWrap(false);
    // Tab leaves the grid for the next control, as everywhere else in the
    // window; the arrow keys move between cells.
    m_rejilla->setTabKeyNavigation(false);
    // An answer's code typed in a cell sets that single answer.
    m_rejilla->installEventFilter(this);
    // Every row one line high, and columns of a set width: measuring the
    // contents of a key of thousands of species would freeze the window.
    m_rejilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_rejilla->horizontalHeader()->setDefaultSectionSize(120);
    // The captions are long: two or three lines each, as in the main window.
    m_rejilla->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    // Room for four lines of the wrapped captions, plus a small margin.
    m_rejilla->horizontalHeader()->setMinimumHeight(m_rejilla->fontMetrics().lineSpacing() * 4 + 6);
    m_rejilla->horizontalHeader()->resizeSection(ModeloRejilla::kColumnaNombre, 210);
    // The answers share the width the names leave, whatever the window's size.
    m_rejilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Set after the stretch for all columns, so only the names' column keeps a width of its own,
    // which the author can drag.
    m_rejilla->horizontalHeader()->setSectionResizeMode(ModeloRejilla::kColumnaNombre,
                                                        QHeaderView::Interactive);
    setCentralWidget(m_rejilla);

    m_cifras->setObjectName(QStringLiteral("cifras"));
    statusBar()->addPermanentWidget(m_cifras, 1);

    crearAcciones();
    crearPaneles();
    conectarDocumento();
    actualizarTitulo();
    actualizarAcciones();
    // Runs last: `restoreState` can only place docks that `crearPaneles` has already created.
    restaurarDisposicion();
}

// The window as the author left it: size, docks, the names' column.
void VentanaEditor::restaurarDisposicion()
{
    const QSettings s = ajustesEditor();
    const bool geometria = restoreGeometry(s.value(kAjusteGeometria).toByteArray());
    // Both restore calls always run, since `geometria` is computed first. The flag is true only if
    // both succeed; otherwise `showEvent` gives the docks their first sizes.
    m_tamanosPuestos = restoreState(s.value(kAjustePaneles).toByteArray()) && geometria;
    const int anchoNombre = s.value(kAjusteAnchoNombre).toInt();
    // A missing or zero setting keeps the width set in the constructor.
    if (anchoNombre > 0)
        m_rejilla->horizontalHeader()->resizeSection(ModeloRejilla::kColumnaNombre, anchoNombre);
}

void VentanaEditor::guardarDisposicion()
{
    // Saves the same three values that `restaurarDisposicion` reads back.
    QSettings s = ajustesEditor();
    s.setValue(kAjusteGeometria, saveGeometry());
    s.setValue(kAjustePaneles, saveState());
    s.setValue(kAjusteAnchoNombre,
               m_rejilla->horizontalHeader()->sectionSize(ModeloRejilla::kColumnaNombre));
}

VentanaEditor::~VentanaEditor()
{
    // The views read the document, a member that is gone by the time
    // QWidget's own destructor closes the window and hides its children:
    // they are hidden now, while the document still exists.
    hide();
}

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
    QAction *guardarComo = archivo->addAction(QStringLiteral("Guardar &como…"), this,
                                              &VentanaEditor::guardarComo);
    guardarComo->setObjectName(QStringLiteral("guardarComo"));
    guardarComo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction *exportar = archivo->addAction(QStringLiteral("&Exportar…"), this, &VentanaEditor::exportar);
    QAction *importar = archivo->addAction(QStringLiteral("&Importar…"), this, &VentanaEditor::importar);
    archivo->addSeparator();
    QAction *salir = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // These four need an open key; `actualizarAcciones` switches them on and off.
    m_accionesConClave = {guardar, guardarComo, exportar, importar};

    QMenu *editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    // `QUndoStack` keeps these actions enabled and titled from its own state, so they are not in
    // either list.
    QAction *deshacer = m_documento.pila().createUndoAction(this, QStringLiteral("&Deshacer"));
    deshacer->setObjectName(QStringLiteral("deshacer"));
    deshacer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *rehacer = m_documento.pila().createRedoAction(this, QStringLiteral("&Rehacer"));
    rehacer->setObjectName(QStringLiteral("rehacer"));
    rehacer->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    editar->addAction(deshacer);
    editar->addAction(rehacer);
    editar->addSeparator();

    // Adds an Edit action and returns it for the enable lists.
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
    // Adding only needs a key; the list below needs a current row.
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
    // Fills the recent folders menu created above.
    actualizarRecientes();
}

void VentanaEditor::conectarDocumento()
{
    QUndoStack &pila = m_documento.pila();
    // The modified mark in the title follows the stack's clean state, so undoing back to the saved
    // point clears it.
    connect(&pila, &QUndoStack::cleanChanged, this, &VentanaEditor::actualizarTitulo);
    connect(&m_documento, &Documento::abierto, this, [this] {
        actualizarTitulo();
        actualizarAcciones();
        // Opening a key turns on the answer pictures panel and selects the first species, if the
        // key has any.
        m_imagenesRespuestas->setActivo(true);
        if (m_documento.clave().numEspecies() > 0)
            elegirFila(0);
    });
    connect(&m_documento, &Documento::claveCambiada, this, &VentanaEditor::alCambiarClave);
    connect(&m_documento, &Documento::filaElegida, this, &VentanaEditor::elegirFila);
    connect(&m_documento, &Documento::adjuntoCambiado, this, [this](TipoAdjunto tipo) {
        if (tipo == TipoAdjunto::Foto)
            mostrarFoto();
        else if (tipo == TipoAdjunto::Ficha)
            mostrarFicha();
    });
    connect(&m_documento, &Documento::revisada, this, &VentanaEditor::alRevisar);
    connect(&m_documento, &Documento::fotosAvanzadas, m_comprobaciones,
            &PanelComprobaciones::setFotosDecodificadas);
    // The selection model exists only after `setModel`; each change of current row refreshes the
    // panels.
    connect(m_rejilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VentanaEditor::alCambiarSeleccion);
    // A reset can drop the current index, so the panels are refreshed to match.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &VentanaEditor::alCambiarSeleccion);
    connect(m_modelo, &ModeloRejilla::moverPedido, this, &VentanaEditor::moverEspecie);
    connect(m_delegado, &DelegadoRespuestas::respuestasElegidas, this,
            [this](const QModelIndex &indice, unsigned respuestas) {
                // The column is turned into its characteristic before the change is made.
                cambiarRespuestas(indice.row(), ModeloRejilla::caracteristicaDe(indice.column()),
                                  respuestas);
            });
    connect(m_rejilla, &QTableView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (indice.column() == ModeloRejilla::kColumnaNombre)
            renombrarEspecie();
    });

    connect(m_foto, &PanelFoto::ficheroPropuesto, this, &VentanaEditor::ponerFotoDesde);
    connect(m_foto, &PanelFoto::quitarPedido, this, &VentanaEditor::quitarFoto);
    connect(m_ficha, &PanelFicha::fichaEditada, this,
            [this](const motor::Ficha &ficha, PanelFicha::Campo, int rafaga) { escribirFicha(ficha, rafaga); });
    connect(m_imagenesRespuestas, &PanelRespuestas::ficheroPropuesto, this,
            &VentanaEditor::ponerFotoRespuestaDesde);
    connect(m_imagenesRespuestas, &PanelRespuestas::quitarPedido, this, &VentanaEditor::quitarFotoRespuesta);
    connect(m_combinaciones, &PanelCombinaciones::anadirPedido, this, &VentanaEditor::anadirCombinacion);
    connect(m_combinaciones, &PanelCombinaciones::quitarPedido, this, &VentanaEditor::quitarCombinacion);
    connect(m_combinaciones, &PanelCombinaciones::completarPedido, this, &VentanaEditor::completarProducto);
    connect(m_apartadas, &PanelApartadas::corregirPedido, this, &VentanaEditor::corregirApartada);
    connect(m_apartadas, &PanelApartadas::borrarPedido, this, &VentanaEditor::borrarApartada);
    connect(m_comprobaciones, &PanelComprobaciones::lugarPedido, this, &VentanaEditor::irALugar);
}

bool VentanaEditor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_rejilla && evento->type() == QEvent::KeyPress)
        return teclaEnCelda(*static_cast<QKeyEvent *>(evento));
    return QMainWindow::eventFilter(objeto, evento);
}

// A digit sets the answer with that code as the cell's only one; Space opens
// the list of answers, where Space ticks and unticks each for a species with
// several.
bool VentanaEditor::teclaEnCelda(const QKeyEvent &tecla)
{
    const QModelIndex actual = m_rejilla->currentIndex();
    // The names' column and keys with modifiers other than keypad and Shift pass to the grid, so
    // Ctrl+1 keeps its usual meaning. Shift is allowed because some layouts need it to type
    // digits.
    if (!actual.isValid() || actual.column() == ModeloRejilla::kColumnaNombre
        || (tecla.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)))
        return false;
    if (tecla.key() == Qt::Key_Space) {
        m_rejilla->edit(actual);
        return true;
    }
    const QString texto = tecla.text();
    // Only a single typed digit is handled; anything else goes to the grid.
    if (texto.size() != 1 || !texto.at(0).isDigit())
        return false;
    const int caracteristica = ModeloRejilla::caracteristicaDe(actual.column());
    const int codigo = texto.at(0).digitValue();
    // With 4 answers, typing 7 beeps and is still consumed, so the grid does not start editing.
    if (codigo >= numRespuestas(caracteristica)) {
        QApplication::beep();
        return true;
    }
    // The answer becomes the cell's only one: typing 2 gives the set 0b100.
    cambiarRespuestas(actual.row(), caracteristica, 1u << codigo);
    return true;
}

void VentanaEditor::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Skipped when the saved layout was restored, and after the first show.
    if (m_tamanosPuestos)
        return;
    m_tamanosPuestos = true;
    // Docks take their sizes once the window has been laid out: the grid
    // gets most of the room, the photograph a quarter of the width.
    QTimer::singleShot(0, this, [this] {
        const QList<QDockWidget *> paneles = findChildren<QDockWidget *>();
        resizeDocks({paneles.first()}, {width() / 4}, Qt::Horizontal);
        resizeDocks({paneles.last()}, {height() / 4}, Qt::Vertical);
    });
}

void VentanaEditor::closeEvent(QCloseEvent *evento)
{
    // If discarding the changes is refused, the window stays open and its layout is not saved.
    if (!puedeDescartar()) {
        evento->ignore();
        return;
    }
    guardarDisposicion();
    evento->accept();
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
    // A row is current only when the grid has a valid current index.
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
    // A row outside the model is ignored.
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    // Keeps the current column, or uses column 0 when there is no current cell.
    const int columna = qMax(0, m_rejilla->currentIndex().column());
    const QModelIndex indice = m_modelo->index(fila, columna);
    m_rejilla->setCurrentIndex(indice);
    m_rejilla->scrollTo(indice);
}

void VentanaEditor::alCambiarClave()
{
    alCambiarSeleccion();
    // The trial is redone for the new key, but only if its panel can be seen.
    actualizarProbar();
    m_apartadas->mostrar(m_documento.clave(), m_documento.revision());
    const Clave &clave = m_documento.clave();
    // While the check runs, only counts are shown; `alRevisar` writes the full figures when it
    // ends.
    if (m_documento.revisando()) {
        m_comprobaciones->setComprobando(true);
        m_cifras->setText(QStringLiteral("%1 · %2 · comprobando…")
                              .arg(texto::cantidad(clave.numEspecies(), QStringLiteral("especie"),
                                                   QStringLiteral("especies")),
                                   texto::cantidad(clave.numRegistros(), QStringLiteral("registro"),
                                                   QStringLiteral("registros"))));
    }
}

void VentanaEditor::alCambiarSeleccion()
{
    const int fila = filaElegida();
    const Clave &clave = m_documento.clave();
    // The current row may lie past the key's end, and then no species is shown.
    m_combinaciones->mostrar(fila >= 0 && fila < clave.numEspecies() ? &clave.especie(fila) : nullptr);
    const QList<QString> &dobles = m_documento.revision().listadoDoble;
    // `listadoDoble` may hold fewer rows than the grid; a missing entry counts as empty and hides
    // the sentence.
    const QString doble = fila >= 0 && fila < dobles.size() ? dobles.at(fila) : QString();
    m_probar->setRepeticiones(doble.isEmpty() ? QString()
                                              : QStringLiteral("Tarnelo lista esta especie dos veces con: ") + doble);
    mostrarFoto();
    mostrarFicha();
    actualizarAcciones();
}

void VentanaEditor::alRevisar()
{
    const RevisionClave &revision = m_documento.revision();
    m_comprobaciones->mostrar(revision, m_documento.clave());
    m_apartadas->mostrar(m_documento.clave(), revision);
    const CifrasClave &c = revision.cifras;
    m_cifras->setText(
        QStringLiteral("%1 · %2 · %3 · %4 de media, %5 en el peor caso")
            .arg(texto::cantidad(c.especies, QStringLiteral("especie"), QStringLiteral("especies")),
                 texto::cantidad(c.registros, QStringLiteral("registro"), QStringLiteral("registros")),
                 texto::cantidad(c.paresSinSeparar, QStringLiteral("par sin separar"),
                                 QStringLiteral("pares sin separar")),
                 QStringLiteral("%1 preguntas")
                     .arg(QLocale(QLocale::Spanish).toString(c.preguntasEsperadas, 'f', 2)),
                 texto::cantidad(c.preguntasPeor, QStringLiteral("pregunta"), QStringLiteral("preguntas")))
        // The figures do not depend on the photographs; the panel's list does.
        + (m_documento.revisandoFotos() ? QStringLiteral(" · comprobando las fotografías…") : QString()));
    // The new check may change the repeated answers shown for the current species.
    alCambiarSeleccion();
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
        // Brings the dock to the front if it is tabbed behind others, before selecting the entry.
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
    preguntarMensaje(this, QMessageBox::Warning, titulo, texto,
                     {{QStringLiteral("&Aceptar"), QMessageBox::AcceptRole}}, 0);
}

bool VentanaEditor::confirmar(const QString &titulo, const QString &texto)
{
    // The default is button 1, "No", so Enter declines. The result is true only when "Sí", button
    // 0, is chosen.
    return preguntarMensaje(this, QMessageBox::Question, titulo, texto,
                            {{QStringLiteral("&Sí"), QMessageBox::YesRole},
                             {QStringLiteral("&No"), QMessageBox::NoRole}},
                            1)
        == 0;
}

void VentanaEditor::empujar(QUndoCommand *orden)
{
    // `QUndoStack::push` runs the command's `redo` at once, so the change takes effect here and
    // can be undone.
    m_documento.pila().push(orden);
}
