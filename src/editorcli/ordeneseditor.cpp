/*
 * Runs export or import without a window and returns the exit status. Messages go to the error
 * stream, and only the help text goes to salida. ejecutarOrdenEditor checks the arguments and
 * dispatches. exportar opens the folder's key and writes it through exportarClave. importar parses
 * the spreadsheet, checks the target folder and any codigos.dat already there, then saves the key
 * and the changed sheets in one ArchivoClave::guardar call.
 */
#include "ordeneseditor.h"

#include "archivoclave.h"
#include "csvclave.h"
#include "determinacion.h"
#include "exportacion.h"
#include "fichasimportadas.h"
#include "revisionclave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The process exit codes listed at the end of the help text.
enum Salida { Hecho = 0, ErroresEnDatos = 1, Inutilizable = 2 };

const QString kAyuda = QStringLiteral(
R"(Uso: tarnelo-editor [CARPETA]
       tarnelo-editor --exportar csv CARPETA FICHERO
       tarnelo-editor --exportar sdd CARPETA FICHERO
       tarnelo-editor --importar FICHERO.csv CARPETA [--sobrescribir]
       tarnelo-editor --help

Sin opciones abre el editor de claves con la carpeta del programa CARPETA
(codigos.dat e imgs/).

  --exportar csv   Escribe la clave de CARPETA como hoja de cálculo: una fila
                   por especie con su nombre, seis columnas con sus códigos
                   separados por «|» y, si la especie no es el producto de sus
                   respuestas, una columna con sus combinaciones; después, de
                   su ficha, la comestibilidad y con qué se confunde. UTF-8
                   con marca de orden de bytes, separada por comas, con los
                   títulos en la primera fila.
  --exportar sdd   Escribe la clave en SDD 1.1 (XML de TDWG), el formato de
                   intercambio de otros programas de claves, con las fotos de
                   imgs/, las de las respuestas de respuestas/ y las fichas
                   de fichas/.
  --importar       Lee una hoja así (separada por comas o por punto y coma,
                   en UTF-8, con marca de orden de bytes o sin ella, o en
                   Windows-1252) y escribe CARPETA/codigos.dat; si la hoja
                   tiene las columnas Comestibilidad y Se confunde con,
                   también las fichas de CARPETA/fichas/: una ficha que ya
                   existe conserva su texto y solo cambian esas dos líneas.
  --sobrescribir   Con --importar, sustituye un codigos.dat que ya exista
                   (el anterior queda como codigos.dat.bak).
  -h, --help       Muestra esta ayuda.

Estado de salida: 0 hecho; 1 errores en los datos; 2 argumentos o ficheros
que no sirven.
)");

// Returns Inutilizable so each caller can return its result directly.
int argumentosMalos(QTextStream &errores, const QString &motivo)
{
    errores << "tarnelo-editor: " << motivo << "\n"
            << "Pruebe «tarnelo-editor --help».\n";
    return Inutilizable;
}

// Opens the key of a folder for export; nullopt (and the message written)
// when there is none that can be read.
std::optional<Clave> abrirParaExportar(const QString &carpeta, QTextStream &errores)
{
    // A missing path or a plain file is reported here, before ArchivoClave is tried.
    if (!QFileInfo(carpeta).isDir()) {
        errores << "tarnelo-editor: «" << carpeta << "» no es una carpeta\n";
        return std::nullopt;
    }
    ArchivoClave archivo(carpeta);
    Clave clave;
    switch (archivo.abrir(clave)) {
    case ArchivoClave::Resultado::Hecho:
        return clave;
    case ArchivoClave::Resultado::SinFichero:
        errores << "tarnelo-editor: no hay " << kFicheroCodigos << " en «" << carpeta << "»\n";
        return std::nullopt;
    // Any other result is reported with the archive's own error text.
    default:
        errores << "tarnelo-editor: " << archivo.error() << "\n";
        return std::nullopt;
    }
}

int exportar(const QString &formato, const QString &carpeta, const QString &destino,
             QTextStream &errores)
{
    const std::optional<Clave> clave = abrirParaExportar(carpeta, errores);
    if (!clave)
        return Inutilizable;
    const Exportacion exportacion = exportarClave(
        *clave, carpeta, formato == u"csv" ? FormatoExportacion::Csv : FormatoExportacion::Sdd, destino);
    if (!exportacion.escrita) {
        errores << "tarnelo-editor: no se puede escribir «" << destino << "»: " << exportacion.error
                << "\n";
        return Inutilizable;
    }
    // Lines kept aside that the export could not carry are listed one per line. The file is still
    // written, but any such line makes the status 1 instead of 0.
    for (const QString &apartada : exportacion.apartadasSinExportar)
        errores << apartada << "\n";
    return exportacion.apartadasSinExportar.isEmpty() ? Hecho : ErroresEnDatos;
}

int importar(const QString &origen, const QString &carpeta, bool sobrescribir,
             QTextStream &errores)
{
    QFile fichero(origen);
    if (!QFileInfo(origen).isFile() || !fichero.open(QIODevice::ReadOnly)) {
        errores << "tarnelo-editor: no se puede leer «" << origen << "»\n";
        return Inutilizable;
    }
    const ImportacionCsv importacion = claveDeCsv(fichero.readAll());
    // Warnings are printed whether or not there are errors. A single error stops the import with
    // status 1 before the folder is looked at.
    for (const ErrorCsv &a : importacion.avisos)
        errores << enFormaDeCompilador(origen, a, GravedadCsv::Aviso) << "\n";
    if (!importacion.errores.isEmpty()) {
        for (const ErrorCsv &e : importacion.errores)
            errores << enFormaDeCompilador(origen, e) << "\n";
        return ErroresEnDatos;
    }

    // An existing path that is not a folder is refused, while a missing path goes on to the parent
    // check below.
    if (QFileInfo(carpeta).exists() && !QFileInfo(carpeta).isDir()) {
        errores << "tarnelo-editor: «" << carpeta << "» no es una carpeta\n";
        return Inutilizable;
    }
    // Only the key's own folder is made: a path whose parent is missing is
    // more likely mistyped than meant.
    const QFileInfo padre(QFileInfo(carpeta).absolutePath());
    // For carpeta /a/b/clave that does not exist yet, /a/b must already be a folder.
    if (!QFileInfo(carpeta).exists() && !padre.isDir()) {
        errores << "tarnelo-editor: no existe la carpeta «" << padre.filePath()
                << "», donde se crearía «" << QFileInfo(carpeta).fileName() << "»\n";
        return Inutilizable;
    }
    ArchivoClave archivo(carpeta);
    Clave anterior;
    // The old key is opened only to learn whether codigos.dat is there. SinFichero goes ahead, an
    // existing one needs --sobrescribir, and any other result stops with status 2 even with
    // --sobrescribir.
    switch (archivo.abrir(anterior)) {
    case ArchivoClave::Resultado::SinFichero:
        break;
    case ArchivoClave::Resultado::Hecho:
        if (sobrescribir)
            break;
        errores << "tarnelo-editor: ya existe «" << archivo.rutaCodigos()
                << "»; use --sobrescribir para sustituirlo\n";
        return Inutilizable;
    default:
        errores << "tarnelo-editor: " << archivo.error() << "\n";
        return Inutilizable;
    }
    // The key and its sheets together: a failure leaves the folder as it was.
    const QList<FicheroAdjunto> fichas =
        importacion.conComestibilidad || importacion.conParecidas
        ? fichasImportadas(importacion.clave, importacion.fichas,
                           {importacion.conComestibilidad, importacion.conParecidas}, carpeta)
        : QList<FicheroAdjunto>();
    // fichas is empty when the spreadsheet had neither sheet column, and then only codigos.dat is
    // saved. Any failed save gives status 2.
    if (archivo.guardar(importacion.clave, fichas) != ArchivoClave::Resultado::Hecho) {
        errores << "tarnelo-editor: " << archivo.error() << "\n";
        return Inutilizable;
    }
    // The save succeeded, but each replaced sheet that could not go to the trash is reported by
    // its path. The status stays 0.
    for (const QString &conservada : archivo.conservados())
        errores << "tarnelo-editor: la ficha sustituida no cabe en la papelera; queda en «"
                << conservada << "»\n";
    return Hecho;
}

} // namespace

// Any argument that starts with -- or equals -h selects the command line, wherever it stands. So
// [carpeta, --help] counts as one, and ejecutarOrdenEditor then rejects carpeta as an unknown
// option.
bool esOrdenDeLinea(const QStringList &argumentos)
{
    for (const QString &a : argumentos) {
        if (a.startsWith(QStringLiteral("--")) || a == u"-h")
            return true;
    }
    return false;
}

int ejecutarOrdenEditor(const QStringList &argumentos, QTextStream &salida, QTextStream &errores)
{
    if (argumentos.isEmpty())
        return argumentosMalos(errores, QStringLiteral("falta la orden"));
    const QString orden = argumentos.first();
    if (orden == u"--help" || orden == u"-h") {
        // --help must stand alone: --help carpeta gives status 2.
        if (argumentos.size() != 1)
            return argumentosMalos(errores, QStringLiteral("--help no lleva argumentos"));
        salida << kAyuda;
        return Hecho;
    }
    if (orden == u"--exportar") {
        // Four counting --exportar itself: format, folder and destination.
        if (argumentos.size() != 4)
            return argumentosMalos(errores, QStringLiteral("--exportar lleva FORMATO CARPETA FICHERO"));
        const QString formato = argumentos.at(1);
        if (formato != u"csv" && formato != u"sdd")
            return argumentosMalos(errores, QStringLiteral("formato «%1» desconocido: vale csv o sdd")
                                                .arg(formato));
        return exportar(formato, argumentos.at(2), argumentos.at(3), errores);
    }
    if (orden == u"--importar") {
        QStringList resto = argumentos.mid(1);
        // --sobrescribir may appear anywhere after --importar, even more than once, because
        // removeAll drops every copy. For example, --importar h.csv --sobrescribir dir leaves
        // [h.csv, dir] with the flag set.
        const bool sobrescribir = resto.removeAll(QStringLiteral("--sobrescribir")) > 0;
        // Neither remaining argument may start with -, so a mistyped option such as --sobre is not
        // taken as a file or folder.
        if (resto.size() != 2 || resto.at(0).startsWith(u'-') || resto.at(1).startsWith(u'-'))
            return argumentosMalos(errores,
                                   QStringLiteral("--importar lleva FICHERO.csv CARPETA [--sobrescribir]"));
        return importar(resto.at(0), resto.at(1), sobrescribir, errores);
    }
    // Any other first argument, including a folder followed by an option, lands here.
    return argumentosMalos(errores, QStringLiteral("opción «%1» desconocida").arg(orden));
}
