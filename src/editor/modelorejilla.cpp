/*
 * Shows the document's key to QTableView. It reads from Documento at every call and never writes.
 * Edits go through the window and come back as claveCambiada, which alCambiar turns into either a
 * one-row refresh or a full reset. Each cell's answers are a bitmask, shown as short text, with
 * the full text in its tooltip. Unanswered cells appear grey and italic. An optional
 * ImagenesRespuestas supplies the captions' picture tooltips. A drag carries only a row number,
 * and a drop just emits moverPedido.
 */
#include "modelorejilla.h"

#include "caracteristicas.h"
#include "imagenesrespuestas.h"
#include "texto.h"

#include <QFont>
#include <QDataStream>
#include <QMimeData>
#include <QPalette>

namespace {

// A private type, so dropMimeData turns down drags that did not start in this model.
const QString kTipoMime = QStringLiteral("application/x-tarnelo-fila-especie");

const QString kNoEsProducto = QStringLiteral(
    "Sus combinaciones no son todas las de sus respuestas: se editan en el panel "
    "«Combinaciones». Cambiar una celda las completa, después de preguntar.");

// An answer's first words, up to its first comma, when that is enough to
// tell it from the other answers ("Marrón" for "Marrón, pardo u ocre");
// else the whole answer ("Sí, intensamente" and "Sí, ligeramente").
QString textoCorto(const Caracteristica &c, qsizetype indice)
{
    const auto antesDeLaComa = [](const QString &respuesta) {
        const qsizetype coma = respuesta.indexOf(u',');
        return coma < 0 ? respuesta : respuesta.first(coma);
    };
    const QString corto = antesDeLaComa(c.respuestas.at(indice));
    // Starts at 1 to skip "¿?". If another answer shares the same words before its comma, the full
    // answer is needed to tell them apart.
    for (qsizetype i = 1; i < c.respuestas.size(); ++i) {
        if (i != indice && antesDeLaComa(c.respuestas.at(i)) == corto)
            return c.respuestas.at(indice);
    }
    return corto;
}

QString textosCompletos(int caracteristica, unsigned respuestas)
{
    const Caracteristica &c = caracteristicas()[std::size_t(caracteristica)];
    // The caption and a colon come first, then one line per chosen answer, each after its code.
    QStringList lineas{c.titulo.trimmed() + u':'};
    for (qsizetype i = 1; i < c.respuestas.size(); ++i) {
        // Bit i−1 stands for table index i: the mask 0b101 selects indices 1 and 3.
        if (respuestas & (1u << (i - 1)))
            lineas << QStringLiteral("%1 %2").arg(Caracteristica::codigoDeIndice(i)).arg(c.respuestas.at(i));
    }
    return lineas.join(u'\n');
}

} // namespace

ModeloRejilla::ModeloRejilla(Documento &documento, QObject *padre)
    : QAbstractTableModel(padre), m_documento(documento)
{
    connect(&documento, &Documento::claveCambiada, this, &ModeloRejilla::alCambiar);
}

void ModeloRejilla::setImagenes(const ImagenesRespuestas *imagenes)
{
    m_imagenes = imagenes;
    connect(imagenes, &ImagenesRespuestas::cambiadas, this,
            [this] { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); });
}

void ModeloRejilla::alCambiar(Cambio cambio)
{
    // Nada is sent by commands that touch only attachments, and the grid shows none of those.
    if (cambio.tipo == Cambio::Tipo::Nada)
        return;
    // A change to one row within range refreshes that row's cells and its number. Anything else
    // may change the number of rows, so the whole model is reset.
    if (cambio.tipo == Cambio::Tipo::Fila && cambio.fila >= 0 && cambio.fila < rowCount()) {
        emit dataChanged(index(cambio.fila, 0), index(cambio.fila, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, cambio.fila, cambio.fila);
        return;
    }
    beginResetModel();
    endResetModel();
}

int ModeloRejilla::rowCount(const QModelIndex &padre) const
{
    // A flat table: an index with a parent has no rows under it.
    return padre.isValid() ? 0 : m_documento.clave().numEspecies();
}

int ModeloRejilla::columnCount(const QModelIndex &padre) const
{
    // One more than the characteristics, for the name column.
    return padre.isValid() ? 0 : kNumCaracteristicas + 1;
}

QString ModeloRejilla::textoDeRespuestas(int caracteristica, unsigned respuestas)
{
    const Caracteristica &c = caracteristicas()[std::size_t(caracteristica)];
    QStringList partes;
    for (qsizetype i = 1; i < c.respuestas.size(); ++i) {
        // Same bit layout as textosCompletos, joined by " · ".
        if (respuestas & (1u << (i - 1)))
            partes << QStringLiteral("%1 %2").arg(Caracteristica::codigoDeIndice(i)).arg(textoCorto(c, i));
    }
    return partes.join(QStringLiteral(" · "));
}

// A characteristic not yet answered looks like no answer: grey, in italics.
QVariant ModeloRejilla::datosSinRespuesta(int rol)
{
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QStringLiteral("(sin responder)");
    case Qt::ToolTipRole:
        return QStringLiteral("Sin responder: elija una respuesta antes de guardar.");
    case Qt::EditRole:
    case kRolRespuestas:
        // An empty mask, so an editor opens with nothing chosen.
        return 0u;
    case Qt::FontRole: {
        QFont letra;
        letra.setItalic(true);
        return letra;
    }
    case Qt::ForegroundRole:
        // The default palette's disabled text colour gives the grey.
        return QPalette().brush(QPalette::Disabled, QPalette::Text);
    default:
        return {};
    }
}

QVariant ModeloRejilla::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const Especie &especie = m_documento.clave().especie(indice.row());
    // Worked out before the role checks because kRolEsProducto applies to every column.
    const bool esProducto = especie.esProductoCompleto();
    if (rol == kRolEsProducto)
        return esProducto;
    if (indice.column() == kColumnaNombre) {
        switch (rol) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // "≠ " marks a species whose combinations are not all those of its answers. The
            // tooltip adds kNoEsProducto to explain.
            return esProducto ? texto::paraMostrar(especie.nombre)
                              : QStringLiteral("≠ ") + texto::paraMostrar(especie.nombre);
        case Qt::EditRole:
            // The stored name itself, not the display form.
            return especie.nombre;
        case Qt::ToolTipRole:
            return esProducto ? texto::paraMostrar(especie.nombre)
                              : texto::paraMostrar(especie.nombre) + u'\n' + kNoEsProducto;
        case Qt::FontRole:
            if (!esProducto) {
                QFont letra;
                letra.setItalic(true);
                return letra;
            }
            return {};
        default:
            return {};
        }
    }
    // Columns 1 and on map to characteristics 0 and on.
    const int caracteristica = caracteristicaDe(indice.column());
    // Checked before the mask is read, so an unanswered cell never shows a code.
    if (especie.sinRespuesta(caracteristica))
        return datosSinRespuesta(rol);
    const unsigned respuestas = especie.respuestas()[std::size_t(caracteristica)];
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return textoDeRespuestas(caracteristica, respuestas);
    case Qt::EditRole:
    case kRolRespuestas:
        return respuestas;
    case Qt::ToolTipRole:
        return textosCompletos(caracteristica, respuestas);
    default:
        return {};
    }
}

QVariant ModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Vertical) {
        // Row numbers count from 1.
        if (rol == Qt::DisplayRole)
            return seccion + 1;
        return {};
    }
    if (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)
        return {};
    if (seccion == kColumnaNombre)
        return QStringLiteral("Especie");
    // Without pictures set, the tooltip falls back to the plain caption.
    if (rol == Qt::ToolTipRole && m_imagenes)
        return m_imagenes->descripcion(caracteristicaDe(seccion));
    return caracteristicas()[std::size_t(caracteristicaDe(seccion))].titulo.trimmed();
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex &indice) const
{
    // The empty space around and below the rows also accepts drops.
    if (!indice.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags banderas = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
    // Only answer cells are editable; the name column never opens an editor.
    if (indice.column() != kColumnaNombre)
        banderas |= Qt::ItemIsEditable;
    return banderas;
}

Qt::DropActions ModeloRejilla::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList ModeloRejilla::mimeTypes() const
{
    return {kTipoMime};
}

QMimeData *ModeloRejilla::mimeData(const QModelIndexList &indices) const
{
    if (indices.isEmpty())
        return nullptr;
    auto *datos = new QMimeData;
    // Only the first index's row is carried, so a selection spanning rows moves that one row.
    datos->setData(kTipoMime, QByteArray::number(indices.first().row()));
    return datos;
}

bool ModeloRejilla::dropMimeData(const QMimeData *datos, Qt::DropAction accion, int fila, int,
                                 const QModelIndex &padre)
{
    if (accion != Qt::MoveAction || !datos->hasFormat(kTipoMime))
        return false;
    bool leido = false;
    const int desde = datos->data(kTipoMime).toInt(&leido);
    // A malformed number or a row outside the table refuses the drop.
    if (!leido || desde < 0 || desde >= rowCount())
        return false;
    // Dropped on a row, the species takes that row's place; between rows,
    // or below the last, it goes there.
    int hasta = padre.row();
    if (!padre.isValid()) {
        const int antesDe = fila < 0 ? rowCount() : fila;
        hasta = antesDe > desde ? antesDe - 1 : antesDe;
    }
    // Dropping a row onto itself emits nothing.
    if (hasta != desde)
        emit moverPedido(desde, hasta);
    // The move is done (as an undo command), not by the view: a false here
    // keeps QTableView from removing the dragged row itself.
    return false;
}
