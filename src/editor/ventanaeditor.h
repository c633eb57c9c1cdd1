#pragma once

#include "documento.h"
#include "fichas.h"

#include <QMainWindow>

#include <optional>

class DelegadoRespuestas;
class ImagenesRespuestas;
class ModeloRejilla;
class PanelApartadas;
class PanelCombinaciones;
class PanelComprobaciones;
class PanelFicha;
class PanelFoto;
class PanelProbar;
class PanelRespuestas;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QMenu;
class QTableView;

// The key editor's main window: the grid of species and answers in the
// middle, the photograph, the sheet, the answers' pictures, the combinations, the trial
// of the key, the lines
// kept aside and the checker's findings in docks around it. Every edit is an
// undo command on the document; the window only asks and shows.
class VentanaEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VentanaEditor(QWidget *padre = nullptr);
    ~VentanaEditor() override;

    // Opens a program folder, with a progress dialog for a large key. False,
    // after telling the user why, when it could not be read.
    // nueva: a folder without codigos.dat starts a new key without asking.
    bool abrirCarpeta(const QString &carpeta, bool nueva = false);
    // Saves codigos.dat and the photographs, asking first when codigos.dat
    // changed on disk. False when not saved.
    bool guardar();
    // Saves the key and its photographs in another folder, which becomes the
    // key's; asks before replacing a key there.
    bool guardarComoEn(const QString &carpeta);

    Documento &documento() { return m_documento; }
    QTableView *rejilla() const { return m_rejilla; }
    // The selected species' row, or -1.
    int filaElegida() const;
    void elegirFila(int fila);

    // The edits, as the menus and panels reach them; public for the tests.
    void anadirEspecie();
    void renombrarEspecie();
    void duplicarEspecie();
    void borrarEspecie();
    void moverEspecie(int desde, int hasta);
    void ordenarPorNombre();
    void cambiarRespuestas(int fila, int caracteristica, unsigned respuestas);
    void anadirCombinacion(const Combinacion &combinacion);
    void quitarCombinacion(const Combinacion &combinacion);
    void completarProducto();
    void corregirApartada(int indice);
    void borrarApartada(int indice);
    void ponerFotoDesde(const QString &ruta);
    void quitarFoto();
    void ponerFotoRespuestaDesde(int caracteristica, int codigo, const QString &ruta);
    void quitarFotoRespuesta(int caracteristica, int codigo);
    // The selected species' sheet as written in its panel; rafaga as the
    // panel numbers its bursts of typing.
    void escribirFicha(const motor::Ficha &ficha, int rafaga);
    void importarCsv(const QString &ruta);
    bool exportarA(const QString &ruta, bool sdd);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void crearAcciones();
    void restaurarDisposicion();
    void guardarDisposicion();
    void crearPaneles();
    QDockWidget *nuevoPanel(const QString &titulo, const QString &nombre, QWidget *contenido,
                            Qt::DockWidgetArea zona);
    void conectarDocumento();

    void nuevaClave();
    bool teclaEnCelda(const QKeyEvent &tecla);
    bool ofrecerClaveNueva(const QString &carpeta);
    bool trasGuardar(ArchivoClave::Resultado resultado);
    // False, after saying which species lack which answers and selecting the
    // first, when a species has a characteristic unanswered.
    bool todoRespondido(const QString &titulo, const QString &nada);
    void guardarComo();
    void recargar();
    void abrirCarpetaElegida();
    void exportar();
    void importar();
    void actualizarRecientes();
    void recordarCarpeta(const QString &carpeta);
    // Asks what to do with unsaved changes; false when the user cancelled.
    bool puedeDescartar();

    void alCambiarClave();
    void alCambiarSeleccion();
    void alRevisar();
    void mostrarFoto();
    void mostrarFicha();
    void actualizarProbar();
    void actualizarTitulo();
    void actualizarAcciones();
    void irALugar(const LugarEnClave &lugar);

    // A name for a species, checked as the checker checks names; nothing
    // when the user gave up.
    std::optional<QString> pedirNombre(const QString &titulo, const QString &inicial, int excepto);
    std::optional<QByteArray> pedirImagen(const QString &titulo, const QString &ruta,
                                          const QString &destino);
    void avisar(const QString &titulo, const QString &texto);
    bool confirmar(const QString &titulo, const QString &texto);
    void empujar(QUndoCommand *orden);

    Documento m_documento;
    ImagenesRespuestas *m_imagenes;
    ModeloRejilla *m_modelo;
    QTableView *m_rejilla;
    DelegadoRespuestas *m_delegado;
    PanelFoto *m_foto;
    PanelRespuestas *m_imagenesRespuestas;
    PanelFicha *m_ficha;
    PanelProbar *m_probar;
    PanelCombinaciones *m_combinaciones;
    PanelApartadas *m_apartadas;
    PanelComprobaciones *m_comprobaciones;
    QDockWidget *m_panelProbar = nullptr;
    QDockWidget *m_panelFicha = nullptr;
    QDockWidget *m_panelApartadas = nullptr;
    QLabel *m_cifras;
    QMenu *m_menuRecientes = nullptr;
    QMenu *m_menuVer = nullptr;
    QList<QAction *> m_accionesConClave;
    QList<QAction *> m_accionesConEspecie;
    bool m_tamanosPuestos = false;
};
