// The editor window's files: opening a folder, saving (also elsewhere),
// reloading, exporting and importing, the recent folders and the question
// about unsaved edits.

#include "ventanaeditor.h"

#include "lecturaficha.h"

#include "ajusteseditor.h"
#include "caracteristicas.h"
#include "csvclave.h"
#include "exportacion.h"
#include "mensaje.h"
#include "modelorejilla.h"
#include "panelapartadas.h"
#include "rutafoto.h"
#include "texto.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QProgressDialog>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

// The recent folders menu never lists more than this; older entries drop off the end in
// recordarCarpeta().
constexpr int kMaxRecientes = 8;

} // namespace

// With nueva false a folder lacking codigos.dat leads to the question in ofrecerClaveNueva(); with
// nueva true the empty reading is adopted as a new key.
bool VentanaEditor::abrirCarpeta(const QString &carpeta, bool nueva)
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
    // Atomics because the reading thread writes progress and the window's timer reads it and
    // writes the cancel flag.
    std::atomic<qint64> total = 0;
    std::atomic<bool> cancelado = false;
    QFutureWatcher<Documento::Lectura> vigilante;
    QEventLoop espera;
    connect(&vigilante, &QFutureWatcherBase::finished, &espera, &QEventLoop::quit);
    // The lambdas capture these locals by reference; that holds because this function does not
    // return before the future has finished.
    vigilante.setFuture(QtConcurrent::run([&, ruta = info.absoluteFilePath()] {
        return Documento::leer(ruta, [&](qint64 h, qint64 t) {
            hecho = h;
            total = t;
            // Returning false asks the reading to stop; the progress dialog's cancel button sets
            // this flag through the timer below.
            return !cancelado.load();
        });
    }));
    QProgressDialog progreso(QStringLiteral("Leyendo codigos.dat…"), QStringLiteral("Cancelar"), 0,
                             1000, this);
    progreso.setWindowTitle(QStringLiteral("Abrir carpeta"));
    progreso.setWindowModality(Qt::WindowModal);
    // A reading under half a second finishes without the dialog ever showing.
    progreso.setMinimumDuration(500);
    progreso.setValue(0);
    QTimer latido;
    latido.setInterval(50);
    connect(&latido, &QTimer::timeout, &progreso, [&] {
        // Progress is in thousandths to fit the dialog's 0–1000 range; for example 3 of 12 units
        // read gives 3 * 1000 / 12 = 250. A total of zero shows nothing done.
        progreso.setValue(total > 0 ? int(hecho * 1000 / total) : 0);
        if (progreso.wasCanceled())
            cancelado = true;
    });
    latido.start();
    // A reading already over does not start the loop, which would otherwise wait for a signal that
    // has been sent.
    if (!vigilante.isFinished())
        espera.exec();
    latido.stop();
    progreso.reset();
    // Read only after the future finished, so result() does not block.
    const Documento::Lectura lectura = vigilante.result();
    const ArchivoClave::Resultado resultado = lectura.resultado;
    if (resultado == ArchivoClave::Resultado::SinFichero && !nueva)
        return ofrecerClaveNueva(info.absoluteFilePath());
    // Only a complete reading or an accepted empty folder replaces the document; a cancelled or
    // failed one leaves the open key as it was.
    if (resultado == ArchivoClave::Resultado::Hecho || resultado == ArchivoClave::Resultado::SinFichero)
        m_documento.adoptar(lectura);
    switch (resultado) {
    case ArchivoClave::Resultado::Hecho:
    case ArchivoClave::Resultado::SinFichero:
        recordarCarpeta(info.absoluteFilePath());
        return true;
    // The user asked for this, so no warning is shown.
    case ArchivoClave::Resultado::Cancelado:
        return false;
    default:
        avisar(QStringLiteral("Abrir carpeta"),
               QStringLiteral("No se puede abrir la clave de «%1».").arg(nombreVisible(carpeta)));
        return false;
    }
}

// A folder with no codigos.dat is never shown as an empty key: opened by
// mistake, it would look as if the key had been wiped.
bool VentanaEditor::ofrecerClaveNueva(const QString &carpeta)
{
    const int respuesta = preguntarMensaje(
        this, QMessageBox::Question, QStringLiteral("Abrir carpeta"),
        QStringLiteral("En «%1» no hay ninguna clave (no tiene codigos.dat).")
            .arg(nombreVisible(carpeta)),
        {{QStringLiteral("&Empezar una clave nueva aquí"), QMessageBox::AcceptRole},
         {QStringLiteral("Elegir &otra carpeta…"), QMessageBox::ActionRole},
         {QStringLiteral("&Cancelar"), QMessageBox::RejectRole}},
        1);
    // Retried with nueva set, which adopts the empty reading as a new key in this folder.
    if (respuesta == 0)
        return abrirCarpeta(carpeta, true);
    if (respuesta == 1) {
        const QString otra = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Abrir la carpeta de una clave"), carpeta);
        // The other folder goes through every check again, so it can bring this question back.
        if (!otra.isEmpty())
            return abrirCarpeta(otra);
    }
    return false;
}

bool VentanaEditor::guardar()
{
    if (!m_documento.archivo()
        || !todoRespondido(QStringLiteral("Guardar"), QStringLiteral("No se ha guardado nada")))
        return false;
    bool copiaDelDisco = false;
    if (m_documento.archivo()->cambioEnDisco() != ArchivoClave::CambioEnDisco::Ninguno) {
        switch (preguntarMensaje(
            this, QMessageBox::Warning, QStringLiteral("Guardar"),
            QStringLiteral("codigos.dat ha cambiado en el disco desde que se abrió: otro programa "
                           "o persona lo ha modificado."),
            {{QStringLiteral("&Recargar"), QMessageBox::DestructiveRole},
             {QStringLiteral("&Guardar de todos modos"), QMessageBox::AcceptRole},
             {QStringLiteral("&Cancelar"), QMessageBox::RejectRole}},
            2)) {
        // Both reloading and cancelling report no save, so a caller such as puedeDescartar() does
        // not go on to discard the key.
        case 0:
            recargar();
            return false;
        case 1:
            // Only saving over the changed file sets the flag handed to the document's save.
            copiaDelDisco = true;
            break;
        default:
            return false;
        }
    }
    return trasGuardar(m_documento.guardar(copiaDelDisco));
}

bool VentanaEditor::trasGuardar(ArchivoClave::Resultado resultado)
{
    // Anything but Hecho is reported with the document's own error and counts as not saved.
    if (resultado != ArchivoClave::Resultado::Hecho) {
        avisar(QStringLiteral("Guardar"),
               QStringLiteral("No se ha guardado nada: %1").arg(m_documento.error()));
        return false;
    }
    const QStringList conservados = m_documento.conservados();
    // The replaced or removed photographs the trash refused are named, but the save itself still
    // succeeded.
    if (!conservados.isEmpty()) {
        QStringList nombres;
        for (const QString &ruta : conservados)
            nombres << nombreVisible(ruta);
        avisar(QStringLiteral("Guardar"),
               QStringLiteral("La clave se ha guardado, pero la papelera no ha aceptado las "
                              "fotografías sustituidas o quitadas; se conservan en la carpeta "
                              "de fotografías como:\n%1")
                   .arg(nombres.join(u'\n')));
    }
    statusBar()->showMessage(QStringLiteral("Clave guardada."), 3000);
    return true;
}

// A species with an unanswered characteristic would be saved with answers
// its author never gave.
bool VentanaEditor::todoRespondido(const QString &titulo, const QString &nada)
{
    // Lists at most kMostradas species, each with the titles of its unanswered characteristics and
    // a name cut to 80 characters, then puts the grid's cursor on the first such cell; the caller
    // always gets false here.
    const QList<int> especies = m_documento.especiesSinResponder();
    if (especies.isEmpty())
        return true;
    const Clave &clave = m_documento.clave();
    QStringList lineas;
    constexpr int kMostradas = 10;
    for (const int e : especies.mid(0, kMostradas)) {
        QStringList sin;
        for (int c = 0; c < kNumCaracteristicas; ++c) {
            if (clave.especie(e).sinRespuesta(c))
                sin << caracteristicas()[std::size_t(c)].titulo.simplified();
        }
        lineas << QStringLiteral("«%1»: %2").arg(texto::paraMostrar(clave.especie(e).nombre).left(80),
                                                sin.join(QStringLiteral(", ")));
    }
    if (especies.size() > kMostradas)
        lineas << QStringLiteral("… y %1.").arg(texto::cantidad(especies.size() - kMostradas,
                                                               QStringLiteral("especie más"),
                                                               QStringLiteral("especies más")));
    avisar(titulo, nada + QStringLiteral(": hay características sin responder.\n\n")
                       + lineas.join(u'\n'));
    const Especie &primera = clave.especie(especies.first());
    int columna = 0;
    // Finds the first characteristic the first listed species lacks; columnaDe() turns it into the
    // grid's column.
    while (columna < kNumCaracteristicas && !primera.sinRespuesta(columna))
        ++columna;
    const QModelIndex indice = m_modelo->index(especies.first(), ModeloRejilla::columnaDe(columna));
    m_rejilla->setCurrentIndex(indice);
    m_rejilla->scrollTo(indice);
    m_rejilla->setFocus();
    return false;
}

void VentanaEditor::guardarComo()
{
    // Checks hayCarpeta() where guardar() checks archivo(); the dialog opens at the current
    // folder.
    if (!m_documento.hayCarpeta()
        || !todoRespondido(QStringLiteral("Guardar como"), QStringLiteral("No se ha guardado nada")))
        return;
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Guardar como: elija la carpeta de la clave"), m_documento.carpeta());
    if (carpeta.isEmpty())
        return;
    guardarComoEn(carpeta);
}

bool VentanaEditor::guardarComoEn(const QString &carpeta)
{
    // Asks only when the chosen folder already holds a codigos.dat; a folder without one is
    // written into with no question.
    if (QFileInfo::exists(QDir(carpeta).filePath(kFicheroCodigos))
        && !confirmar(QStringLiteral("Guardar como"),
                      QStringLiteral("«%1» ya tiene una clave. ¿Sustituirla por esta?")
                          .arg(nombreVisible(carpeta))))
        return false;
    // The absolute path is given so the document and the recent list hold the same full folder
    // name.
    if (!trasGuardar(m_documento.guardarComo(QDir(carpeta).absolutePath())))
        return false;
    // Records the folder as the document now names it after the save.
    recordarCarpeta(m_documento.carpeta());
    return true;
}

void VentanaEditor::recargar()
{
    // Asks even when nothing is unsaved, then reopens the same folder; if codigos.dat has gone
    // meanwhile, abrirCarpeta() offers a new key.
    if (!confirmar(QStringLiteral("Recargar"),
                   QStringLiteral("¿Descartar los cambios sin guardar y leer codigos.dat como "
                                  "está ahora en el disco?")))
        return;
    abrirCarpeta(m_documento.carpeta());
}

void VentanaEditor::nuevaClave()
{
    if (!puedeDescartar())
        return;
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Nueva clave: elija una carpeta vacía"));
    if (carpeta.isEmpty())
        return;
    // Refused here rather than opened: a folder already holding a key would otherwise load that
    // key under the name of a new one.
    if (QFileInfo::exists(QDir(carpeta).filePath(kFicheroCodigos))) {
        avisar(QStringLiteral("Nueva clave"),
               QStringLiteral("Esa carpeta ya tiene una clave (codigos.dat). Ábrala con "
                              "«Abrir carpeta…» o elija otra."));
        return;
    }
    // With nueva set the empty reading is adopted without asking again.
    abrirCarpeta(carpeta, true);
}

void VentanaEditor::abrirCarpetaElegida()
{
    // Unsaved edits are dealt with before the dialog, so a cancelled question leaves everything as
    // it was.
    if (!puedeDescartar())
        return;
    const QString carpeta = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Abrir la carpeta de una clave"), m_documento.carpeta());
    if (!carpeta.isEmpty())
        abrirCarpeta(carpeta);
}

void VentanaEditor::exportar()
{
    // An answer not yet given would be exported as the first one.
    if (!todoRespondido(QStringLiteral("Exportar"), QStringLiteral("No se ha exportado nada")))
        return;
    const QString csv = QStringLiteral("Hoja de cálculo CSV (*.csv)");
    const QString sdd = QStringLiteral("SDD 1.1, para otros programas de claves (*.xml)");
    QString filtro;
    const QString ruta = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar la clave"),
                                                      m_documento.carpeta(), csv + QStringLiteral(";;") + sdd, &filtro);
    if (ruta.isEmpty())
        return;
    // A name typed without its extension gets the format's own.
    const bool esSdd = filtro == sdd;
    // The filter decides the extension only when none was typed: "clave" with SDD chosen becomes
    // "clave.xml", while "clave.txt" is kept and exported in the chosen filter's format.
    exportarA(QFileInfo(ruta).suffix().isEmpty()
                  ? ruta + (esSdd ? QStringLiteral(".xml") : QStringLiteral(".csv"))
                  : ruta,
              esSdd);
}

bool VentanaEditor::exportarA(const QString &ruta, bool sdd)
{
    // The species sheets are handed over from the document's sheet store rather than looked up by
    // the export in the folder.
    const Exportacion exportacion =
        exportarClave(m_documento.clave(), m_documento.carpeta(),
                      sdd ? FormatoExportacion::Sdd : FormatoExportacion::Csv, ruta,
                      fichasDelDocumento(m_documento.adjuntos(TipoAdjunto::Ficha), m_documento.clave()));
    // A failed write warns and counts as failure; set-aside lines left out are reported, yet the
    // export still counts as done.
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
    // A cancelled dialog gives an empty path and nothing is imported.
    if (!ruta.isEmpty())
        importarCsv(ruta);
}

void VentanaEditor::actualizarRecientes()
{
    // Rebuilt from the settings each time; each action keeps its own folder by value and asks
    // about unsaved edits before opening it.
    m_menuRecientes->clear();
    const QStringList recientes = ajustesEditor().value(kAjusteCarpetasRecientes).toStringList();
    for (const QString &carpeta : recientes) {
        m_menuRecientes->addAction(texto::paraMostrar(nombreVisible(carpeta)), this, [this, carpeta] {
            if (puedeDescartar())
                abrirCarpeta(carpeta);
        });
    }
    // An empty list leaves the submenu disabled rather than showing it empty.
    m_menuRecientes->setEnabled(!recientes.isEmpty());
}

void VentanaEditor::recordarCarpeta(const QString &carpeta)
{
    QSettings s = ajustesEditor();
    QStringList recientes = s.value(kAjusteCarpetasRecientes).toStringList();
    // Removing before prepending keeps each folder once at the front: with A, B, C stored, opening
    // B gives B, A, C, then the list is cut to kMaxRecientes.
    recientes.removeAll(carpeta);
    recientes.prepend(carpeta);
    s.setValue(kAjusteCarpetasRecientes, recientes.mid(0, kMaxRecientes));
    // The last folder is stored apart from the list as well.
    s.setValue(kAjusteUltimaCarpeta, carpeta);
    actualizarRecientes();
}

bool VentanaEditor::puedeDescartar()
{
    // Nothing unsaved means nothing to lose, so no question is asked.
    if (!m_documento.modificado())
        return true;
    switch (preguntarMensaje(this, QMessageBox::Warning, QStringLiteral("Cambios sin guardar"),
                             QStringLiteral("La clave tiene cambios sin guardar. ¿Guardarlos?"),
                             {{QStringLiteral("&Guardar"), QMessageBox::AcceptRole},
                              {QStringLiteral("&No guardar"), QMessageBox::DestructiveRole},
                              {QStringLiteral("&Cancelar"), QMessageBox::RejectRole}},
                             0)) {
    case 0:
        // The save's own outcome is returned, so a failed or refused save keeps the current key
        // open.
        return guardar();
    case 1:
        // Discarding goes ahead with the edits lost.
        return true;
    default:
        return false;
    }
}
