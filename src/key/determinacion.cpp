#include "determinacion.h"

#include "lectorcodigos.h"
#include "tabla.h"
#include "texto.h"

#include <cstring>
#include <string>

namespace {

constexpr qsizetype kNombreGuardadoMaximo = 64 * 1024;

bool igualesEnBytes(QByteArrayView a, const std::string &b)
{
    // The empty name of a seven-character record is a null view, and memcmp
    // must not be handed a null pointer even for zero bytes.
    return size_t(a.size()) == b.size()
        && (b.empty() || std::memcmp(a.data(), b.data(), b.size()) == 0);
}

} // namespace

bool coincide(QByteArrayView patron, QByteArrayView registro)
{
    // Byte by byte: this runs for every line of the file. A position past the
    // end of either text reads as -1, the empty text, which equals only
    // another empty text.
    const auto caracter = [](QByteArrayView t, qsizetype i) {
        return i < t.size() ? int(static_cast<unsigned char>(t[i])) : -1;
    };
    for (qsizetype i = 0; i < kNumCaracteristicas; ++i) {
        const int p = caracter(patron, i);
        if (p != '*' && p != caracter(registro, i))
            return false;
    }
    return true;
}

QByteArrayView nombreDeRegistro(QByteArrayView registro)
{
    return texto::desde(registro, kLongitudMinimaRegistro + 1);
}

QString resumenDeCuenta(qsizetype cuenta)
{
    return QString::fromStdString(motor::resumenDeCuenta(std::size_t(cuenta)));
}

Determinacion determinarConPatron(const QString &patron, const QString &rutaFichero)
{
    Determinacion resultado;
    LectorCodigos lector;
    if (!lector.abrir(rutaFichero)) {
        resultado.estado = Determinacion::Estado::SinFichero;
        return resultado;
    }

    // Codes are ASCII, so the Patron compares byte for byte with the records.
    // Any other character in it can never agree with a code, and Latin-1's "?"
    // for it keeps it that way.
    const QByteArray patronBytes = patron.toLatin1();
    // The bytes of the name matched last, so that a repeat is skipped before
    // any decoding. Not kept for a name so long (a broken file's one huge line)
    // that a second copy of it would cost more than decoding it again.
    std::string ultimoNombre;
    bool ultimoGuardado = false;
    while (!lector.alFinal()) {
        const QByteArrayView registro = lector.siguienteLinea();
        if (registro.size() < kLongitudMinimaRegistro || !coincide(patronBytes, registro))
            continue;
        const QByteArrayView nombre = nombreDeRegistro(registro);
        if (ultimoGuardado && igualesEnBytes(nombre, ultimoNombre))
            continue;
        ultimoGuardado = nombre.size() <= kNombreGuardadoMaximo;
        ultimoNombre.assign(nombre.data(), ultimoGuardado ? size_t(nombre.size()) : 0);
        // Other bytes can still spell the same text (a name written once in
        // Windows-1252 and once in UTF-8): the names compared are the texts.
        QString texto = decodificarNombre(nombre);
        if (resultado.lista.isEmpty() || texto != resultado.lista.constLast())
            resultado.lista.append(std::move(texto));
    }
    lector.cerrar();

    if (resultado.lista.isEmpty())
        resultado.lista.append(kEntradaSinResultados);
    else
        resultado.resumen = resumenDeCuenta(resultado.lista.size());
    return resultado;
}

Determinacion determinar(const TextosMostrados &textos, const QString &rutaPrograma)
{
    return determinarConPatron(construirPatron(textos), rutaPrograma + kFicheroCodigos);
}
