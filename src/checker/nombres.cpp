#include "nombres.h"

#include "lectorcodigos.h"

#include <algorithm>

namespace {

// The characters that no file name may hold on any system the key is used on
// (C0 controls and DEL), and the C1 controls that only an odd UTF-8 name
// carries: in a Windows-1252 name they come from the undefined bytes, which
// have a warning of their own.
bool esControl(QChar c, bool windows1252)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (!windows1252 && u >= 0x80 && u < 0xA0);
}

bool esEspacio(QChar c)
{
    return c.isSpace() && c.category() != QChar::Other_Control;
}

const QString kNoAdmitidosEnWindows = QStringLiteral(":*?\"<>|");

QString hex(unsigned char byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper();
}

QString puntoDeCodigo(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
}

} // namespace

QString citar(const QString &nombre)
{
    // A report may cite hundreds of thousands of names: most need no change.
    if (std::none_of(nombre.cbegin(), nombre.cend(), [](QChar c) { return esControl(c, false); }))
        return u'«' + nombre + u'»';
    QString texto = QStringLiteral("«");
    for (const QChar c : nombre) {
        if (esControl(c, false))
            texto += puntoDeCodigo(c);
        else
            texto += c;
    }
    return texto + QStringLiteral("»");
}

bool sirveParaFoto(const QString &nombre)
{
    if (nombre.isEmpty() || nombre == u"." || nombre == u"..")
        return false;
    for (const QChar c : nombre) {
        if (c == u'/' || c == u'\\' || esControl(c, true))
            return false;
    }
    return true;
}

QList<ProblemaDeNombre> problemasDelNombre(QByteArrayView bytes, const QString &nombre)
{
    QList<ProblemaDeNombre> problemas;
    const auto error = [&](const QString &mensaje) {
        problemas.append({TipoHallazgo::NombreNoValido, mensaje});
    };

    if (nombre.isEmpty()) {
        error(QStringLiteral("nombre vacío: el registro acaba en el separador, así que la "
                             "especie se lista como una línea en blanco y no puede tener foto"));
        return problemas;
    }
    if (nombre == u"." || nombre == u"..") {
        error(QStringLiteral("el nombre %1 designa una carpeta, no una especie, y no sirve "
                             "como nombre de foto").arg(citar(nombre)));
        return problemas;
    }
    for (const QChar barra : {QChar(u'/'), QChar(u'\\')}) {
        if (nombre.contains(barra))
            error(QStringLiteral("el nombre %1 contiene «%2», que separa carpetas: su foto "
                                 "imgs/%3.jpg no puede existir")
                      .arg(citar(nombre), barra, nombre));
    }

    const bool windows1252 = seLeeComoWindows1252(bytes);
    for (const QChar c : nombre) {
        if (esControl(c, windows1252)) {
            error(QStringLiteral("el nombre %1 contiene el carácter de control %2, que no "
                                 "puede estar en el nombre de su foto")
                      .arg(citar(nombre), puntoDeCodigo(c)));
            break;
        }
    }

    if (windows1252) {
        QStringList indefinidos;
        for (const char b : bytes) {
            const auto byte = static_cast<unsigned char>(b);
            if (esByteIndefinidoWindows1252(byte) && !indefinidos.contains(hex(byte)))
                indefinidos.append(hex(byte));
        }
        if (!indefinidos.isEmpty())
            problemas.append({TipoHallazgo::ByteIndefinido,
                              QStringLiteral("el nombre %1 lleva %2 %3, que Windows-1252 no "
                                             "define: se muestra como un carácter invisible")
                                  .arg(citar(nombre),
                                       indefinidos.size() == 1 ? QStringLiteral("el byte")
                                                               : QStringLiteral("los bytes"),
                                       indefinidos.join(QStringLiteral(", ")))});
    }

    QString noAdmitidos;
    for (const QChar c : nombre) {
        if (kNoAdmitidosEnWindows.contains(c) && !noAdmitidos.contains(c))
            noAdmitidos += c;
    }
    if (!noAdmitidos.isEmpty())
        problemas.append({TipoHallazgo::CaracterNoAdmitidoEnWindows,
                          QStringLiteral("el nombre %1 contiene «%2», que Windows no admite en un "
                                         "nombre de fichero: allí su foto no puede existir")
                              .arg(citar(nombre), noAdmitidos)});

    return problemas;
}

QString sinEspaciosEnLosExtremos(const QString &nombre)
{
    qsizetype desde = 0;
    qsizetype hasta = nombre.size();
    while (desde < hasta && esEspacio(nombre[desde]))
        ++desde;
    while (hasta > desde && esEspacio(nombre[hasta - 1]))
        --hasta;
    return nombre.sliced(desde, hasta - desde);
}

QString avisoDeEspacios(const QString &nombre)
{
    if (nombre.isEmpty())
        return {};
    const bool alPrincipio = esEspacio(nombre.front());
    const bool alFinal = esEspacio(nombre.back());
    if (!alPrincipio && !alFinal)
        return {};
    const QString donde = alPrincipio && alFinal ? QStringLiteral("empieza y termina")
                          : alPrincipio          ? QStringLiteral("empieza")
                                                 : QStringLiteral("termina");
    return QStringLiteral("el nombre %1 %2 con espacios, que son parte del nombre y del de su "
                          "foto").arg(citar(nombre), donde);
}
