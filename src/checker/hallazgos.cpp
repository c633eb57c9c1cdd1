/*
 * Sorts findings into severities, gives each kind a name for scripts, writes a finding the way
 * compilers do, and implements the counting and ordering of Hallazgos. Severity rests on the order
 * of the enum: every kind before LineaVacia is an error. The counts cover every finding noted,
 * while the list holds only those kept under the per-kind limit. ordenados sorts a copy and leaves
 * the collector in the order findings were noted.
 */
#include "hallazgos.h"

#include "fichas.h"

#include <algorithm>
#include <tuple>

Gravedad gravedadDe(TipoHallazgo tipo)
{
    // A new kind is an error or a warning only by where it sits relative to LineaVacia in the
    // enum.
    return tipo < TipoHallazgo::LineaVacia ? Gravedad::Error : Gravedad::Aviso;
}

QString claveDe(TipoHallazgo tipo)
{
    switch (tipo) {
    case TipoHallazgo::RegistroCorto: return QStringLiteral("registro-corto");
    case TipoHallazgo::CodigoFueraDeRango: return QStringLiteral("codigo-fuera-de-rango");
    case TipoHallazgo::NombreNoValido: return QStringLiteral("nombre-no-valido");
    case TipoHallazgo::SinFoto: return QStringLiteral("sin-foto");
    case TipoHallazgo::FotoIlegible: return QStringLiteral("foto-ilegible");
    case TipoHallazgo::SinCarpetaDeFotos: return QStringLiteral("sin-carpeta-de-fotos");
    case TipoHallazgo::SinEspecies: return QStringLiteral("sin-especies");
    case TipoHallazgo::FotoDeRespuestaIlegible: return QStringLiteral("foto-de-respuesta-ilegible");
    case TipoHallazgo::ParecidaDesconocida: return QStringLiteral("parecida-desconocida");
    // The kinds shared with sheet findings take their name from motor::claveDe, so both report the
    // same name.
    case TipoHallazgo::ComestibilidadDesconocida:
        return QString::fromUtf8(motor::claveDe(motor::TipoHallazgoFicha::ComestibilidadDesconocida));
    case TipoHallazgo::FichaDemasiadoGrande:
        return QString::fromUtf8(motor::claveDe(motor::TipoHallazgoFicha::DemasiadoGrande));
    case TipoHallazgo::LineaVacia: return QStringLiteral("linea-vacia");
    case TipoHallazgo::AsteriscoGuardado: return QStringLiteral("asterisco-guardado");
    case TipoHallazgo::ByteIndefinido: return QStringLiteral("byte-indefinido");
    case TipoHallazgo::FinesDeLineaMezclados: return QStringLiteral("fines-de-linea-mezclados");
    case TipoHallazgo::RegistroRepetido: return QStringLiteral("registro-repetido");
    case TipoHallazgo::FotoSinEspecie: return QStringLiteral("foto-sin-especie");
    case TipoHallazgo::RegistrosSeparados: return QStringLiteral("registros-separados");
    case TipoHallazgo::EspaciosEnNombre: return QStringLiteral("espacios-en-nombre");
    case TipoHallazgo::CaracterNoAdmitidoEnWindows:
        return QStringLiteral("caracter-no-admitido-en-windows");
    case TipoHallazgo::NombresParecidos: return QStringLiteral("nombres-parecidos");
    case TipoHallazgo::NombreEnDosCodificaciones:
        return QStringLiteral("nombre-en-dos-codificaciones");
    case TipoHallazgo::FicheroSinRespuesta: return QStringLiteral("fichero-sin-respuesta");
    case TipoHallazgo::FichaSinEspecie: return QStringLiteral("ficha-sin-especie");
    case TipoHallazgo::FichaNoUtf8:
        return QString::fromUtf8(motor::claveDe(motor::TipoHallazgoFicha::NoEsUtf8));
    case TipoHallazgo::EtiquetaRepetida:
        return QString::fromUtf8(motor::claveDe(motor::TipoHallazgoFicha::EtiquetaRepetida));
    case TipoHallazgo::ParecidaConsigoMisma: return QStringLiteral("parecida-consigo-misma");
    }
    // Reached only for a value outside the enum; the result is an empty name.
    return {};
}

QString enFormaDeCompilador(const Hallazgo &hallazgo)
{
    QString texto = hallazgo.fichero;
    // A line of 0 means the whole file, so no ":0" is written. This gives "imgs/x.jpg: aviso: …"
    // next to "codigos.dat:12: error: …".
    if (hallazgo.linea > 0)
        texto += u':' + QString::number(hallazgo.linea);
    texto += hallazgo.gravedad() == Gravedad::Error ? QStringLiteral(": error: ")
                                                    : QStringLiteral(": aviso: ");
    return texto + hallazgo.mensaje;
}

qint64 Hallazgos::cuenta(Gravedad gravedad) const
{
    qint64 total = 0;
    // Adds the counts of each kind with that severity, including findings that were counted but
    // not kept.
    for (int t = 0; t < kNumTiposHallazgo; ++t) {
        if (gravedadDe(TipoHallazgo(t)) == gravedad)
            total += m_cuentas[size_t(t)];
    }
    return total;
}

qint64 Hallazgos::omitidos(TipoHallazgo tipo) const
{
    // With a limit of 100, 250 findings give 150 omitted and 40 findings give 0. A limit of 0 or
    // less keeps all, so none are omitted.
    return m_limite <= 0 ? 0 : std::max<qint64>(0, cuenta(tipo) - m_limite);
}

QList<Hallazgo> Hallazgos::ordenados() const
{
    const auto orden = [](const Hallazgo &h) {
        // The code file ranks first and an entry equal to kCarpetaFotos second. Every other file,
        // such as "imgs/x.jpg", ranks after those and is ordered by name, then by line.
        const int fichero = h.fichero == kFicheroCodigos ? 0
                            : h.fichero == kCarpetaFotos ? 1
                                                         : 2;
        return std::tuple(fichero, h.fichero, h.linea);
    };
    QList<Hallazgo> lista = m_lista;
    // Being a stable sort, it keeps findings with the same file and line in the order they were
    // noted.
    std::stable_sort(lista.begin(), lista.end(), [&](const Hallazgo &a, const Hallazgo &b) {
        return orden(a) < orden(b);
    });
    return lista;
}
