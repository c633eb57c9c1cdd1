#include "determinacion.h"

#include "lectorcodigos.h"
#include "tabla.h"

#include <QFile>

namespace {

// The names straight into the window's list: the text listed last is the
// list's own last entry.
class ListaDeTextos : public motor::Listado
{
public:
    bool igualAlUltimo(std::string_view texto) const override
    {
        return QAnyStringView::equal(QUtf8StringView(texto.data(), qsizetype(texto.size())),
                                     lista.constLast());
    }
    void listar(std::string_view, std::string_view texto) override { lista.append(desdeUtf8(texto)); }

    QStringList lista;
};

Determinacion determinarCon(const QString &patron, motor::LectorLineas &lector)
{
    // Codes are ASCII, so the Patron compares byte for byte with the records.
    // Any other character in it can never agree with a code, and Latin-1's "?"
    // for it keeps it that way.
    const QByteArray patronBytes = patron.toLatin1();
    ListaDeTextos textos;
    motor::determinar(comoVista(patronBytes), lector, textos);
    Determinacion resultado;
    resultado.lista = std::move(textos.lista);
    if (resultado.lista.isEmpty())
        resultado.lista.append(kEntradaSinResultados);
    else
        resultado.resumen = resumenDeCuenta(resultado.lista.size());
    return resultado;
}

} // namespace

bool coincide(QByteArrayView patron, QByteArrayView registro)
{
    return motor::coincide(comoVista(patron), comoVista(registro));
}

QByteArrayView nombreDeRegistro(QByteArrayView registro)
{
    const std::string_view nombre = motor::nombreDeRegistro(comoVista(registro));
    return QByteArrayView(nombre.data(), qsizetype(nombre.size()));
}

QString resumenDeCuenta(qsizetype cuenta)
{
    return QString::fromStdString(motor::resumenDeCuenta(std::size_t(cuenta)));
}

Determinacion determinarConPatron(const QString &patron, const QString &rutaFichero)
{
    motor::LectorLineas lector;
    if (!lector.abrirFichero(QFile::encodeName(rutaFichero).toStdString())) {
        Determinacion sinFichero;
        sinFichero.estado = Determinacion::Estado::SinFichero;
        return sinFichero;
    }
    return determinarCon(patron, lector);
}

Determinacion determinarEnMemoria(const QString &patron, QByteArrayView contenido)
{
    motor::LectorLineas lector;
    lector.abrirMemoria(comoVista(contenido));
    return determinarCon(patron, lector);
}

Determinacion determinar(const TextosMostrados &textos, const QString &rutaPrograma)
{
    return determinarConPatron(construirPatron(textos), rutaPrograma + kFicheroCodigos);
}
