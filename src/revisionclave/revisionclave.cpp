/*
 * Runs the folder checker over a key's bytes and places each finding on what the editor can point
 * at: a species, a kept-aside line or a photograph. MapaDeLineas turns a line of the code file
 * into its species or kept-aside line. IndicesPorNombre and especieDeFicha turn a sheet's path
 * into its species. The same pass gathers the key's figures and, for each species whose Patron the
 * checker reported as repeated, the answers of that Patron. comprobarNombre checks a single name
 * against the key before an edit.
 */
#include "revisionclave.h"

#include "analisisclave.h"
#include "comprobacion.h"
#include "determinacion.h"
#include "fichasqt.h"
#include "rutafoto.h"
#include "nombres.h"

#include <QHash>

#include <algorithm>

namespace {

// Which species or kept-aside line each line of Clave::bytes() comes from, as
// runs of lines.
class MapaDeLineas
{
public:
    explicit MapaDeLineas(const Clave &clave)
    {
        qint64 linea = 1;
        // Lines are counted in file order: a kept-aside line takes one, and a species takes one
        // per combination. A species of three combinations, then a kept-aside line, then a second
        // species give runs starting at 1, 4 and 5.
        clave.recorrerLineas([&](Clave::TramoDeClave tramo, int i) {
            if (tramo == Clave::TramoDeClave::Apartada) {
                m_tramos.append({linea++, {LugarEnClave::Tipo::Apartada, i}});
                return;
            }
            m_tramos.append({linea, {LugarEnClave::Tipo::Especie, i}});
            linea += clave.especie(i).combinaciones.size();
        });
    }

    LugarEnClave lugarDe(qint64 linea) const
    {
        if (linea <= 0 || m_tramos.isEmpty())
            return {};
        const auto despues = std::upper_bound(
            m_tramos.cbegin(), m_tramos.cend(), linea,
            [](qint64 l, const Tramo &t) { return l < t.primeraLinea; });
        if (despues == m_tramos.cbegin())
            return {};
        return std::prev(despues)->lugar;
    }

private:
    struct Tramo {
        qint64 primeraLinea;
        LugarEnClave lugar;
    };
    QList<Tramo> m_tramos;
};

// The checker over the key's bytes, exactly as it checks a folder.
Comprobacion revisarBytes(const Clave &clave, const QString &carpeta, qint64 limitePorTipo,
                          const AdjuntosEnMemoria &enMemoria = {},
                          DecodificarFotos decodificar = DecodificarFotos::Todas)
{
    return comprobarContenido(clave.bytes(), carpeta, limitePorTipo, enMemoria, decodificar);
}

CifrasClave cifrasDe(const Clave &clave, const InformeClave &informe)
{
    CifrasClave cifras;
    cifras.especies = clave.numEspecies();
    cifras.registros = clave.numRegistros();
    for (const QList<int> &grupo : informe.indistinguibles)
        cifras.paresSinSeparar += qint64(grupo.size()) * (grupo.size() - 1) / 2;
    cifras.preguntasEsperadas = informe.preguntas.esperadas;
    cifras.preguntasPeor = informe.preguntas.peor;
    return cifras;
}

// The key's species by name. Looked up once per species the checker read:
// Clave::indiceDe walks the list, which over tens of thousands of species
// made the lookups outlast the check itself.
class IndicesPorNombre
{
public:
    explicit IndicesPorNombre(const Clave &clave)
    {
        m_indices.reserve(clave.numEspecies());
        // Backwards, so that a name held twice finds its first species.
        for (int e = clave.numEspecies() - 1; e >= 0; --e)
            m_indices.insert(clave.especie(e).nombre, e);
    }
    int indiceDe(const QString &nombre) const { return m_indices.value(nombre, -1); }

private:
    QHash<QString, int> m_indices;
};

// The species whose sheet fichero (relative to the key's folder) is, or -1.
int especieDeFicha(const Clave &clave, const IndicesPorNombre &indices, const QString &fichero)
{
    const QString extension = qtexto(motor::kExtensionFicha);
    // Strips the folder prefix and the extension to get a name, then requires that species' own
    // sheet path to be exactly fichero. A file whose stripped text matches a name but is not where
    // that name's sheet would be written is given to no species.
    if (!fichero.startsWith(kCarpetaFichas) || !fichero.endsWith(extension))
        return -1;
    const int e = indices.indiceDe(fichero.sliced(kCarpetaFichas.size()).chopped(extension.size()));
    return e >= 0 && rutaRelativaFicha(clave.especie(e).nombre) == fichero ? e : -1;
}

QStringList mensajesEn(const QList<HallazgoEnClave> &hallazgos, LugarEnClave::Tipo tipo, int indice)
{
    QStringList mensajes;
    for (const HallazgoEnClave &h : hallazgos) {
        if (h.lugar.tipo == tipo && h.lugar.indice == indice)
            mensajes.append(h.hallazgo.mensaje);
    }
    return mensajes;
}

} // namespace

QStringList RevisionClave::mensajesDeApartada(int indice) const
{
    return mensajesEn(hallazgos, LugarEnClave::Tipo::Apartada, indice);
}

QStringList RevisionClave::mensajesDeEspecie(int indice) const
{
    return mensajesEn(hallazgos, LugarEnClave::Tipo::Especie, indice);
}

RevisionClave revisarClave(const Clave &clave, const QString &carpeta, qint64 limitePorTipo,
                           const AdjuntosEnMemoria &enMemoria, DecodificarFotos decodificar)
{
    RevisionClave resultado;
    // Sized to the species count first, so listadoDoble[e] is valid for every index the name
    // lookup returns.
    resultado.listadoDoble.resize(clave.numEspecies());
    const Comprobacion revision = revisarBytes(clave, carpeta, limitePorTipo, enMemoria, decodificar);
    resultado.fotosSinDecodificar = revision.fotosSinDecodificar;

    const MapaDeLineas mapa(clave);
    const IndicesPorNombre indices(clave);
    for (const Hallazgo &h : revision.hallazgos) {
        // Findings in files other than the code file start out as photograph findings with no
        // index.
        LugarEnClave lugar = h.fichero == kFicheroCodigos
            ? mapa.lugarDe(h.linea)
            : LugarEnClave{LugarEnClave::Tipo::Foto, -1};
        // What is wrong in a species' sheet is the species' to mend.
        if (const int e = especieDeFicha(clave, indices, h.fichero); e >= 0)
            lugar = {LugarEnClave::Tipo::Especie, e};
        resultado.hallazgos.append({h, lugar});
    }
    resultado.errores = revision.errores;
    resultado.avisos = revision.avisos;
    resultado.cifras = cifrasDe(clave, revision.informe);

    const EspacioCodigos espacio;
    for (const EspecieLeida &leida : revision.especies) {
        if (leida.patronRepetido < 0)
            continue;
        const int e = indices.indiceDe(leida.nombre);
        // Only the first record of a name fills its entry, and a name the key does not hold is
        // skipped.
        if (e >= 0 && resultado.listadoDoble[e].isEmpty())
            resultado.listadoDoble[e] = espacio.respuestasDePatron(leida.patronRepetido);
    }
    return resultado;
}

CifrasClave cifrasDeClave(const Clave &clave)
{
    // Runs with no folder and a limit of 1, since only the report behind the figures is kept.
    const Comprobacion revision = revisarBytes(clave, {}, 1);
    return cifrasDe(clave, revision.informe);
}

ComprobacionNombre comprobarNombre(const Clave &clave, const QString &nombre, int excepto)
{
    ComprobacionNombre comprobacion;
    const int otra = clave.indiceDe(nombre);
    // excepto lets a species keep its own name when it is renamed to it; any other holder makes
    // the name invalid at once.
    if (otra >= 0 && otra != excepto) {
        comprobacion.validez = ComprobacionNombre::Validez::NoValido;
        comprobacion.mensaje = QStringLiteral("ya hay una especie llamada %1").arg(citar(nombre));
        return comprobacion;
    }
    QList<ProblemaDeNombre> problemas = problemasDelNombre(bytesDeNombre(nombre));
    if (const QString espacios = avisoDeEspacios(nombre); !espacios.isEmpty())
        problemas.append({TipoHallazgo::EspaciosEnNombre, espacios});
    for (const ProblemaDeNombre &p : std::as_const(problemas)) {
        // A problem of any other type counts as Valido, yet its message is kept if it is the first
        // one seen.
        const auto validez = p.tipo == TipoHallazgo::NombreNoValido
            ? ComprobacionNombre::Validez::NoValido
            : p.tipo == TipoHallazgo::EspaciosEnNombre ? ComprobacionNombre::Validez::Confirmar
                                                      : ComprobacionNombre::Validez::Valido;
        // The gravest problem decides; its message is the one shown.
        if (comprobacion.mensaje.isEmpty() || validez > comprobacion.validez) {
            // Ties keep the earlier message, since only a strictly greater Validez replaces it,
            // and "greater" follows the enum's declared order.
            comprobacion.validez = validez;
            comprobacion.mensaje = p.mensaje;
        }
    }
    return comprobacion;
}
