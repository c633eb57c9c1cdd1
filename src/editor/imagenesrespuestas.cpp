/*
 * Keeps two caches keyed by an answer picture's name: the decoded image and its thumbnail. Both
 * fill only when first asked for, through the chain imagen, then miniatura, then icono or
 * descripcion. Both are emptied together when the document is opened or its answer pictures
 * change, and cambiadas then tells the views to ask again. descripcion embeds each thumbnail in a
 * tooltip's HTML as an inline PNG.
 */
#include "imagenesrespuestas.h"

#include "caracteristicas.h"

#include <QBuffer>
#include <QPixmap>

QString textoDeRespuesta(int caracteristica, int codigo)
{
    // caracteristica must be a valid index into the table.
    const QStringList &respuestas = caracteristicas()[std::size_t(caracteristica)].respuestas;
    // The table's answers count "¿?" first, which has no code.
    return respuestas.value(codigo + 1);
}

ImagenesRespuestas::ImagenesRespuestas(Documento &documento, QObject *padre)
    : QObject(padre), m_documento(documento)
{
    // Opening a document replaces every attachment, so nothing cached still holds.
    connect(&documento, &Documento::abierto, this, &ImagenesRespuestas::olvidar);
    connect(&documento, &Documento::adjuntoCambiado, this, [this](TipoAdjunto tipo) {
        // Only answer pictures feed these caches; changes to photos or sheets leave them as they
        // are.
        if (tipo == TipoAdjunto::FotoRespuesta)
            olvidar();
    });
}

void ImagenesRespuestas::olvidar()
{
    m_imagenes.clear();
    m_miniaturas.clear();
    emit cambiadas();
}

QImage ImagenesRespuestas::imagen(int caracteristica, int codigo) const
{
    const QString nombre = nombreFotoRespuesta(caracteristica, codigo);
    // An answer with no picture name is not looked up or cached.
    if (nombre.isEmpty())
        return {};
    auto guardada = m_imagenes.constFind(nombre);
    // Whatever the loader returns is stored, including a null image, so a refused picture is not
    // decoded again until olvidar.
    if (guardada == m_imagenes.cend())
        guardada = m_imagenes.insert(
            nombre, cargarImagen(m_documento.adjuntos(TipoAdjunto::FotoRespuesta), nombre));
    return *guardada;
}

QImage ImagenesRespuestas::miniatura(int caracteristica, int codigo) const
{
    const QString nombre = nombreFotoRespuesta(caracteristica, codigo);
    auto guardada = m_miniaturas.constFind(nombre);
    // The thumbnail is derived from the cached full image, so this fills both caches in turn.
    if (guardada == m_miniaturas.cend()) {
        const QImage entera = imagen(caracteristica, codigo);
        guardada = m_miniaturas.insert(
            nombre, entera.isNull() ? entera
                                    : entera.scaled(kLadoMiniatura, kLadoMiniatura, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    }
    return *guardada;
}

QIcon ImagenesRespuestas::icono(int caracteristica, int codigo) const
{
    const QImage pequena = miniatura(caracteristica, codigo);
    return pequena.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pequena));
}

QString ImagenesRespuestas::descripcion(int caracteristica) const
{
    const Caracteristica &c = caracteristicas()[std::size_t(caracteristica)];
    QString html = QStringLiteral("<p><b>%1</b></p><table>").arg(c.titulo.trimmed().toHtmlEscaped());
    // codigo runs from 0 to size−2, because table index codigo+1 skips "¿?". With four entries,
    // the codes are 0, 1 and 2.
    for (int codigo = 0; codigo + 1 < c.respuestas.size(); ++codigo) {
        QString dibujo;
        if (const QImage pequena = miniatura(caracteristica, codigo); !pequena.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // PNG bytes go into a base64 data URI, so rich text can show the image without a file.
            pequena.save(&buffer, "PNG");
            dibujo = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
                         .arg(QString::fromLatin1(png.toBase64()))
                         .arg(pequena.width())
                         .arg(pequena.height());
        }
        html += QStringLiteral("<tr><td>%1</td><td valign=\"middle\">%2 %3</td></tr>")
                    .arg(dibujo, QString(Caracteristica::codigoDeIndice(codigo + 1)),
                         textoDeRespuesta(caracteristica, codigo).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}
