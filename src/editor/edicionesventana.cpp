// The editor window's edits: each asks what it must, then becomes one undo
// command on the document.

#include "ventanaeditor.h"

#include "csvclave.h"
#include "examenfoto.h"
#include "imagenesrespuestas.h"
#include "lecturaficha.h"
#include "lectorcodigos.h"
#include "mensaje.h"
#include "nombres.h"
#include "ordenesclave.h"
#include "panelapartadas.h"
#include "rutafoto.h"
#include "texto.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

// Quotes a name between «» after texto::paraMostrar, for the messages shown to the author.
QString citado(const QString &nombre)
{
    return u'«' + texto::paraMostrar(nombre) + u'»';
}

// A sentence from one of the checker's messages, which begin in lower case.
QString frase(const QString &mensaje)
{
    // Capitalises only the first character, so «ya existe» becomes «Ya existe»; an empty message
    // is returned as it is, since front() needs a character.
    return mensaje.isEmpty() ? mensaje : mensaje.front().toUpper() + mensaje.mid(1);
}

} // namespace

// Asks until the name passes comprobarNombre or the dialog is cancelled (nullopt). excepto goes to
// comprobarNombre: renaming passes the species' own row, adding and duplicating pass -1.
std::optional<QString> VentanaEditor::pedirNombre(const QString &titulo, const QString &inicial,
                                                  int excepto)
{
    QInputDialog dialogo(this);
    dialogo.setWindowTitle(titulo);
    dialogo.setLabelText(QStringLiteral("&Nombre de la especie:"));
    dialogo.setTextValue(inicial);
    // Room for a species name, and for the whole title on any window frame.
    dialogo.resize(qMax(dialogo.sizeHint().width(), fontMetrics().averageCharWidth() * 60),
                   dialogo.sizeHint().height());
    // The same dialog is shown again after each warning, so the text typed is still there to
    // correct rather than retype.
    for (;;) {
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        const QString nombre = dialogo.textValue();
        if (nombre.isEmpty()) {
            avisar(titulo, QStringLiteral("Escriba el nombre de la especie."));
            continue;
        }
        const ComprobacionNombre comprobacion = comprobarNombre(m_documento.clave(), nombre, excepto);
        switch (comprobacion.validez) {
        case ComprobacionNombre::Validez::Valido:
            return nombre;
        case ComprobacionNombre::Validez::Confirmar:
            // Declining falls out of the switch and the dialog reopens.
            if (confirmar(titulo, frase(comprobacion.mensaje) + QStringLiteral(". ¿Dejarlo así?")))
                return nombre;
            break;
        case ComprobacionNombre::Validez::NoValido:
            avisar(titulo, QStringLiteral("No vale ese nombre: %1.").arg(comprobacion.mensaje));
            break;
        }
    }
}

void VentanaEditor::anadirEspecie()
{
    // With no folder there is no key to add to.
    if (!m_documento.hayCarpeta())
        return;
    const std::optional<QString> nombre = pedirNombre(QStringLiteral("Añadir especie"), {}, -1);
    if (!nombre)
        return;
    // Inserts after the selected row, or appends when none is selected (filaElegida() is -1): a
    // selection at 3 gives row 4; none, with 10 species, gives row 10. The rows given with the
    // command are the new one and fila - 1, the row selected before or else the last.
    const int fila = filaElegida() + 1 > 0 ? filaElegida() + 1 : m_documento.clave().numEspecies();
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la nueva especie"),
        [fila, n = *nombre](Clave &clave) { clave.insertarEspecie(fila, Especie::nueva(n)); },
        Cambio::todo(), {fila, fila - 1}));
}

void VentanaEditor::renombrarEspecie()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    // F2 on an answer cell edits the cell, as in any spreadsheet.
    if (m_rejilla->currentIndex().column() != 0) {
        m_rejilla->edit(m_rejilla->currentIndex());
        return;
    }
    // A reference into the key; it is read only before the rename is pushed.
    const QString &viejo = m_documento.clave().especie(fila).nombre;
    const std::optional<QString> nombre = pedirNombre(QStringLiteral("Renombrar especie"), viejo, fila);
    // The same name changes nothing, so no undo step is made for it.
    if (!nombre || *nombre == viejo)
        return;
    // Only the types kept per species matter, and only when the old name has a file; every check
    // runs before the command, so a refusal leaves the key and its files as they were.
    for (std::size_t t = 0; t < kTiposAdjunto; ++t) {
        const AlmacenAdjuntos &almacen = m_documento.adjuntos(TipoAdjunto(t));
        if (!esDeEspecie(TipoAdjunto(t)) || !almacen.existe(viejo))
            continue;
        // Renaming would make this file clash with one that already has the new name.
        if (almacen.existe(*nombre)) {
            avisar(QStringLiteral("Renombrar especie"),
                   QStringLiteral("Ya hay un fichero %1: quítelo o cámbiele el nombre antes.")
                       .arg(texto::paraMostrar(almacen.rutaRelativa(*nombre))));
            return;
        }
        // The file goes with the name: one that cannot be read would be lost.
        if (const QString motivo = almacen.ilegible({viejo}); !motivo.isEmpty()) {
            avisar(QStringLiteral("Renombrar especie"), motivo);
            return;
        }
    }
    empujar(new OrdenRenombrar(m_documento, fila, *nombre));
}

void VentanaEditor::duplicarEspecie()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    // excepto is -1 so the original's own name counts as taken; the suggestion appends « (copia)»
    // to it.
    const std::optional<QString> nombre = pedirNombre(
        QStringLiteral("Duplicar especie"),
        m_documento.clave().especie(fila).nombre + QStringLiteral(" (copia)"), -1);
    if (!nombre)
        return;
    // The rows given are fila + 1 and fila.
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la copia de una especie"),
        [fila, n = *nombre](Clave &clave) { clave.duplicarEspecie(fila, n); }, Cambio::todo(),
        {fila + 1, fila}));
}

void VentanaEditor::borrarEspecie()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    const QString &nombre = m_documento.clave().especie(fila).nombre;
    // Its sheet tells of it alone, and goes with it.
    const QString pregunta = (m_documento.adjuntos(TipoAdjunto::Ficha).existe(nombre)
                                  ? QStringLiteral("¿Borrar la especie %1 con todas sus combinaciones y su ficha?")
                                  : QStringLiteral("¿Borrar la especie %1 con todas sus combinaciones?"))
                                 .arg(citado(nombre));
    const bool tieneFoto = m_documento.fotos().existe(nombre);
    // Two choices when a photograph exists, one otherwise, then Cancelar last; it is also the
    // default, index botones.size() - 1.
    QList<BotonMensaje> botones;
    if (tieneFoto)
        botones = {{QStringLiteral("Borrar también su &fotografía"), QMessageBox::DestructiveRole},
                   {QStringLiteral("Borrar la especie, &conservar la fotografía"), QMessageBox::AcceptRole}};
    else
        botones = {{QStringLiteral("&Borrar"), QMessageBox::AcceptRole}};
    botones.append({QStringLiteral("&Cancelar"), QMessageBox::RejectRole});
    const int respuesta = preguntarMensaje(this, QMessageBox::Question, QStringLiteral("Borrar especie"),
                                           pregunta, botones, int(botones.size()) - 1);
    // A negative answer (the message closed without a button) or the last button cancels.
    if (respuesta < 0 || respuesta == botones.size() - 1)
        return;
    // Index 0 deletes the photograph only when there is one; without one, index 0 is plain Borrar
    // and conFoto stays false.
    const bool conFoto = tieneFoto && respuesta == 0;
    empujar(new OrdenBorrarEspecie(m_documento, fila, conFoto));
}

void VentanaEditor::moverEspecie(int desde, int hasta)
{
    const int numEspecies = m_documento.clave().numEspecies();
    // Out of range or not moving at all: nothing is pushed. The rows given are hasta, where the
    // species lands, and desde.
    if (desde < 0 || desde >= numEspecies || hasta < 0 || hasta >= numEspecies || desde == hasta)
        return;
    empujar(new OrdenClave(
        m_documento, QStringLiteral("el traslado de una especie"),
        [desde, hasta](Clave &clave) { clave.moverEspecie(desde, hasta); }, Cambio::todo(),
        {hasta, desde}));
}

void VentanaEditor::ordenarPorNombre()
{
    // One species or none has nothing to sort; after sorting, row 0 is given first.
    if (m_documento.clave().numEspecies() < 2)
        return;
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la ordenación por nombre"),
        [](Clave &clave) { clave.reordenar(clave.ordenPorNombre()); }, Cambio::todo(),
        {0, filaElegida()}));
}

void VentanaEditor::cambiarRespuestas(int fila, int caracteristica, unsigned respuestas)
{
    // An empty set of answers (0) is refused, as is a row outside the key.
    if (fila < 0 || fila >= m_documento.clave().numEspecies() || respuestas == 0)
        return;
    const Especie &especie = m_documento.clave().especie(fila);
    // A species lacking some combinations gains all those of the chosen answers, so the author is
    // asked first and told how many it has now.
    if (!especie.esProductoCompleto()
        && !confirmar(QStringLiteral("Cambiar respuestas"),
                      QStringLiteral("%1 no tiene todas las combinaciones de sus respuestas. "
                                     "Al cambiar esta celda tendrá todas las de las respuestas "
                                     "elegidas (%2 combinaciones ahora). ¿Cambiarla?")
                          .arg(citado(especie.nombre))
                          .arg(especie.combinaciones.size())))
        return;
    // Cambio::deFila lets the grid redraw only this row.
    empujar(new OrdenClave(
        m_documento, QStringLiteral("el cambio de respuestas"),
        [fila, caracteristica, respuestas](Clave &clave) {
            clave.ponerRespuestas(fila, caracteristica, respuestas);
        },
        Cambio::deFila(fila), {fila, fila}));
}

void VentanaEditor::anadirCombinacion(const Combinacion &combinacion)
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    // A duplicate is refused with a warning instead of an undo step that changes nothing.
    if (m_documento.clave().especie(fila).combinaciones.contains(combinacion)) {
        avisar(QStringLiteral("Añadir combinación"), QStringLiteral("La especie ya tiene esa combinación."));
        return;
    }
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la nueva combinación"),
        [fila, combinacion](Clave &clave) { clave.anadirCombinacion(fila, combinacion); },
        Cambio::deFila(fila), {fila, fila}));
}

void VentanaEditor::quitarCombinacion(const Combinacion &combinacion)
{
    const int fila = filaElegida();
    // A species keeps at least one combination: removing its last is ignored without a word.
    if (fila < 0 || m_documento.clave().especie(fila).combinaciones.size() < 2)
        return;
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la retirada de una combinación"),
        [fila, combinacion](Clave &clave) { clave.quitarCombinacion(fila, combinacion); },
        Cambio::deFila(fila), {fila, fila}));
}

void VentanaEditor::completarProducto()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    empujar(new OrdenClave(
        m_documento, QStringLiteral("el producto completo"),
        [fila](Clave &clave) { clave.completarProducto(fila); }, Cambio::deFila(fila), {fila, fila}));
}

void VentanaEditor::corregirApartada(int indice)
{
    const QList<LineaApartada> &apartadas = m_documento.clave().apartadas();
    if (indice < 0 || indice >= apartadas.size())
        return;
    bool aceptado = false;
    // The line's bytes are shown as text through decodificarNombre and turned back with
    // bytesDeNombre once accepted.
    const QString texto = QInputDialog::getText(
        this, QStringLiteral("Corregir línea"),
        QStringLiteral("&Línea (seis códigos, un separador y el nombre):"), QLineEdit::Normal,
        decodificarNombre(apartadas.at(indice).bytes), &aceptado);
    if (!aceptado)
        return;
    // Where the line goes (a species of the grid, or still aside) is only
    // known once the key has taken it.
    auto arreglo = std::make_shared<ArregloApartada>();
    // arreglo is shared with the lambda, which fills it when the edit runs; reading it right after
    // empujar relies on the edit having run by then.
    empujar(new OrdenClave(
        m_documento, QStringLiteral("la corrección de una línea"),
        [indice, bytes = bytesDeNombre(texto), arreglo](Clave &clave) {
            *arreglo = clave.arreglarApartada(indice, bytes);
        },
        Cambio::todo(), {filaElegida(), filaElegida()}));
    // A line still aside stays selected in the panel of set-aside lines; otherwise the species it
    // became is selected in the grid.
    if (arreglo->tipo == ArregloApartada::Tipo::SigueApartada)
        m_apartadas->elegir(indice);
    else
        elegirFila(arreglo->especie);
}

void VentanaEditor::borrarApartada(int indice)
{
    if (indice < 0 || indice >= m_documento.clave().apartadas().size())
        return;
    // The selected row is given for both sides, so the selection stays put.
    empujar(new OrdenClave(
        m_documento, QStringLiteral("el borrado de una línea"),
        [indice](Clave &clave) { clave.quitarApartada(indice); }, Cambio::todo(),
        {filaElegida(), filaElegida()}));
}

void VentanaEditor::ponerFotoDesde(const QString &ruta)
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    const QString nombre = m_documento.clave().especie(fila).nombre;
    const QString titulo = QStringLiteral("Poner fotografía");
    // The species name names the photograph's file, so a name that cannot be one is refused before
    // the chosen file is examined.
    if (!sirveParaFoto(nombre)) {
        avisar(titulo, QStringLiteral("El nombre %1 no puede ser el de un fichero: corríjalo antes.")
                           .arg(citado(nombre)));
        return;
    }
    const std::optional<QByteArray> bytes =
        pedirImagen(titulo, ruta, QStringLiteral("la fotografía de %1").arg(citado(nombre)));
    // nullopt from pedirImagen means refused or declined: no command.
    if (bytes)
        empujar(new OrdenAdjunto(m_documento, QStringLiteral("la nueva fotografía"), TipoAdjunto::Foto,
                                 nombre, *bytes));
}

void VentanaEditor::quitarFoto()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    const QString nombre = m_documento.clave().especie(fila).nombre;
    // Without a photograph nothing is asked; the command is given std::nullopt as its bytes where
    // adding one gives the picture's bytes.
    if (m_documento.fotos().existe(nombre)
        && confirmar(QStringLiteral("Quitar fotografía"),
                     QStringLiteral("¿Borrar la fotografía de %1?").arg(citado(nombre))))
        empujar(new OrdenAdjunto(m_documento, QStringLiteral("la retirada de una fotografía"),
                                 TipoAdjunto::Foto, nombre, std::nullopt));
}

void VentanaEditor::ponerFotoRespuestaDesde(int caracteristica, int codigo, const QString &ruta)
{
    // An empty name means this characteristic and code have no picture name, and nothing happens.
    const QString nombre = nombreFotoRespuesta(caracteristica, codigo);
    if (nombre.isEmpty())
        return;
    const std::optional<QByteArray> bytes =
        pedirImagen(QStringLiteral("Poner imagen de respuesta"), ruta,
                    QStringLiteral("la imagen de «%1»").arg(textoDeRespuesta(caracteristica, codigo)));
    if (bytes)
        empujar(new OrdenAdjunto(m_documento, QStringLiteral("la nueva imagen de una respuesta"),
                                 TipoAdjunto::FotoRespuesta, nombre, *bytes));
}

void VentanaEditor::quitarFotoRespuesta(int caracteristica, int codigo)
{
    const QString nombre = nombreFotoRespuesta(caracteristica, codigo);
    if (!nombre.isEmpty() && m_documento.adjuntos(TipoAdjunto::FotoRespuesta).existe(nombre)
        && confirmar(QStringLiteral("Quitar imagen de respuesta"),
                     QStringLiteral("¿Borrar la imagen de «%1»?").arg(textoDeRespuesta(caracteristica, codigo))))
        empujar(new OrdenAdjunto(m_documento, QStringLiteral("la retirada de la imagen de una respuesta"),
                                 TipoAdjunto::FotoRespuesta, nombre, std::nullopt));
}

// The picture a file chosen by the author makes, asked about as it needs:
// nothing when it is refused or the author declines its conversion.
std::optional<QByteArray> VentanaEditor::pedirImagen(const QString &titulo, const QString &ruta,
                                                     const QString &destino)
{
    // Rechazada warns and gives nothing; Convertible is used only if the author agrees; Jpeg goes
    // straight through. Both accepted cases return propuesta.bytes.
    const FotoPropuesta propuesta = examinarFoto(ruta);
    const QString fichero = QFileInfo(ruta).fileName();
    switch (propuesta.clase) {
    case FotoPropuesta::Clase::Rechazada:
        avisar(titulo, QStringLiteral("No se puede usar «%1». %2").arg(fichero, propuesta.motivo));
        return std::nullopt;
    case FotoPropuesta::Clase::Convertible:
        if (!confirmar(titulo, QStringLiteral("«%1» es una imagen %2, y Tarnelo sólo muestra JPEG. "
                                              "¿Convertirla a JPEG y guardarla como %3?")
                                   .arg(fichero, propuesta.formato, destino)))
            return std::nullopt;
        break;
    case FotoPropuesta::Clase::Jpeg:
        break;
    }
    return propuesta.bytes;
}

void VentanaEditor::escribirFicha(const motor::Ficha &ficha, int rafaga)
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    const QString nombre = m_documento.clave().especie(fila).nombre;
    // An empty path means the name cannot be a file name; mostrarFicha is called after the
    // warning.
    if (m_documento.adjuntos(TipoAdjunto::Ficha).ruta(nombre).isEmpty()) {
        avisar(QStringLiteral("Ficha"), QStringLiteral("El nombre %1 no puede ser el de un fichero: corríjalo antes.")
                                            .arg(citado(nombre)));
        mostrarFicha();
        return;
    }
    const EstadoAdjunto bytes = bytesDeFicha(ficha);
    // Bytes equal to those stored now push nothing, so an unchanged sheet adds no undo step.
    if (bytes == m_documento.adjuntos(TipoAdjunto::Ficha).leer(nombre))
        return;
    empujar(new OrdenFicha(m_documento, nombre, bytes, rafaga));
}

void VentanaEditor::importarCsv(const QString &ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        avisar(QStringLiteral("Importar"), QStringLiteral("No se puede leer «%1».").arg(ruta));
        return;
    }
    // The whole sheet is parsed before anything changes: a single error means nothing is imported.
    const ImportacionCsv importacion = claveDeCsv(fichero.readAll());
    if (!importacion.errores.isEmpty()) {
        QStringList lineas;
        const QString nombre = QFileInfo(ruta).fileName();
        // Example: 35 errors show 20 lines, then one more for the other 15.
        constexpr int kErroresMostrados = 20;
        for (const ErrorCsv &error : importacion.errores.mid(0, kErroresMostrados))
            lineas << enFormaDeCompilador(nombre, error);
        if (importacion.errores.size() > kErroresMostrados)
            lineas << QStringLiteral("… y %1.").arg(texto::cantidad(
                importacion.errores.size() - kErroresMostrados, QStringLiteral("error más"),
                QStringLiteral("errores más")));
        avisar(QStringLiteral("Importar"),
               QStringLiteral("No se ha importado nada: la hoja tiene errores.\n\n") + lineas.join(u'\n'));
        return;
    }
    // The whole import is one command, given the selected row as well.
    empujar(new OrdenImportar(m_documento, importacion, filaElegida()));
}
