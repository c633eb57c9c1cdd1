#include "lectorcsv.h"

#include "lectorcodigos.h"

QChar separadorDe(const QString &texto)
{
    // The header row tells: spreadsheets set to a decimal comma write ";".
    int comas = 0;
    int puntosYComa = 0;
    bool citado = false;
    for (const QChar c : texto) {
        if (c == u'"')
            citado = !citado;
        else if (!citado && (c == u'\r' || c == u'\n'))
            break;
        else if (!citado && c == u',')
            ++comas;
        else if (!citado && c == u';')
            ++puntosYComa;
    }
    return puntosYComa > comas ? QChar(u';') : QChar(u',');
}

QString textoDeCsv(QByteArrayView contenido)
{
    if (contenido.startsWith("\xEF\xBB\xBF"))
        contenido = contenido.sliced(3);
    // The same rule as for names: valid UTF-8 is UTF-8, anything else is
    // the Windows code page a spreadsheet saves in.
    return decodificarNombre(contenido);
}
