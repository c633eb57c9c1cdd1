/*
 * Adapts the engine's name rules (motor::) for Qt callers. Each function converts the QString to a
 * UTF-8 std::string, calls the engine function of the same name, and turns the engine's text back
 * into a QString through texto().
 */
#include "nombres.h"

#include "especies.h"

#include <string_view>

namespace {

QString texto(std::string_view t)
{
    // The view need not end in a null byte, so its size is passed explicitly to the UTF-8 decoder.
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

TipoHallazgo tipoDe(motor::ProblemaDeNombre problema)
{
    // Maps the engine's problem kinds onto the checker's finding kinds. Espacios, and any value
    // outside the listed cases, falls through to the final return.
    switch (problema) {
    case motor::ProblemaDeNombre::NoValido: return TipoHallazgo::NombreNoValido;
    case motor::ProblemaDeNombre::ByteIndefinido: return TipoHallazgo::ByteIndefinido;
    case motor::ProblemaDeNombre::NoAdmitidoEnWindows: return TipoHallazgo::CaracterNoAdmitidoEnWindows;
    case motor::ProblemaDeNombre::Espacios: break;
    }
    return TipoHallazgo::EspaciosEnNombre;
}

} // namespace

QString citar(const QString &nombre)
{
    return texto(motor::citar(nombre.toStdString()));
}

bool sirveParaFoto(const QString &nombre)
{
    return motor::sirveParaFoto(nombre.toStdString());
}

QList<ProblemaDeNombre> problemasDelNombre(QByteArrayView bytes)
{
    QList<ProblemaDeNombre> problemas;
    // The engine's problems keep their order. Only the kind is translated and the message decoded.
    for (const motor::Problema &p : motor::problemasDelNombre({bytes.data(), std::size_t(bytes.size())}))
        problemas.append({tipoDe(p.tipo), texto(p.mensaje)});
    return problemas;
}

QString sinEspaciosEnLosExtremos(const QString &nombre)
{
    const std::string utf8 = nombre.toStdString();
    return texto(motor::sinEspaciosEnLosExtremos(utf8));
}

QString avisoDeEspacios(const QString &nombre)
{
    return texto(motor::avisoDeEspacios(nombre.toStdString()));
}
