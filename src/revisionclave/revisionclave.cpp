#include "revisionclave.h"

#include "analisisclave.h"
#include "determinacion.h"
#include "nombres.h"
#include "revisorcodigos.h"
#include "revisorfotos.h"

#include <QTemporaryFile>

#include <algorithm>

namespace {

// Which species or kept-aside line each line of Clave::bytes() comes from, as
// runs of lines.
class MapaDeLineas
{
public:
    explicit MapaDeLineas(const Clave &clave)
    {
        const QList<LineaApartada> &apartadas = clave.apartadas();
        qint64 linea = 1;
        qsizetype a = 0;
        const auto apartadasHasta = [&](int posicion) {
            for (; a < apartadas.size() && apartadas[a].posicion <= posicion; ++a)
                m_tramos.append({linea++, {LugarEnClave::Tipo::Apartada, int(a)}});
        };
        for (int e = 0; e < clave.numEspecies(); ++e) {
            apartadasHasta(e);
            m_tramos.append({linea, {LugarEnClave::Tipo::Especie, e}});
            linea += clave.especie(e).combinaciones.size();
        }
        apartadasHasta(clave.numEspecies());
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

struct Revision {
    bool hecha = false;
    QList<Hallazgo> hallazgos;
    qint64 errores = 0;
    qint64 avisos = 0;
    InformeClave informe;
    QList<EspecieLeida> especies;
};

// The checker over the key's bytes, exactly as it checks a folder.
Revision revisarBytes(const Clave &clave, const QString &carpeta, qint64 limitePorTipo)
{
    Revision revision;
    QTemporaryFile fichero;
    const QByteArray contenido = clave.bytes();
    if (!fichero.open() || fichero.write(contenido) != contenido.size() || !fichero.flush())
        return revision;
    const EspacioCodigos espacio;
    Hallazgos hallazgos(limitePorTipo);
    RevisorCodigos codigos(espacio, hallazgos);
    if (!codigos.revisar(fichero.fileName()))
        return revision;
    if (!carpeta.isEmpty())
        RevisorFotos(hallazgos).revisar(carpeta, codigos.lectura().especies);
    revision.hecha = true;
    revision.hallazgos = hallazgos.ordenados();
    revision.errores = hallazgos.cuenta(Gravedad::Error);
    revision.avisos = hallazgos.cuenta(Gravedad::Aviso);
    revision.informe = analizarClave(codigos.lectura(), espacio);
    revision.especies = codigos.lectura().especies;
    return revision;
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

RevisionClave revisarClave(const Clave &clave, const QString &carpeta, qint64 limitePorTipo)
{
    RevisionClave resultado;
    resultado.listadoDoble.resize(clave.numEspecies());
    const Revision revision = revisarBytes(clave, carpeta, limitePorTipo);
    if (!revision.hecha)
        return resultado;

    const MapaDeLineas mapa(clave);
    for (const Hallazgo &h : revision.hallazgos) {
        LugarEnClave lugar = h.fichero == kFicheroCodigos
            ? mapa.lugarDe(h.linea)
            : LugarEnClave{LugarEnClave::Tipo::Foto, -1};
        resultado.hallazgos.append({h, lugar});
    }
    resultado.errores = revision.errores;
    resultado.avisos = revision.avisos;
    resultado.cifras = cifrasDe(clave, revision.informe);

    const EspacioCodigos espacio;
    for (const EspecieLeida &leida : revision.especies) {
        const int e = clave.indiceDe(leida.nombre);
        if (e >= 0 && leida.patronRepetido >= 0 && resultado.listadoDoble[e].isEmpty())
            resultado.listadoDoble[e] = espacio.respuestasDePatron(leida.patronRepetido);
    }
    return resultado;
}

CifrasClave cifrasDeClave(const Clave &clave)
{
    const Revision revision = revisarBytes(clave, {}, 1);
    return cifrasDe(clave, revision.informe);
}

ComprobacionNombre comprobarNombre(const Clave &clave, const QString &nombre, int excepto)
{
    ComprobacionNombre comprobacion;
    const int otra = clave.indiceDe(nombre);
    if (otra >= 0 && otra != excepto) {
        comprobacion.validez = ComprobacionNombre::Validez::NoValido;
        comprobacion.mensaje = QStringLiteral("ya hay una especie llamada %1").arg(citar(nombre));
        return comprobacion;
    }
    QList<ProblemaDeNombre> problemas = problemasDelNombre(bytesDeNombre(nombre), nombre);
    if (const QString espacios = avisoDeEspacios(nombre); !espacios.isEmpty())
        problemas.append({TipoHallazgo::EspaciosEnNombre, espacios});
    for (const ProblemaDeNombre &p : std::as_const(problemas)) {
        const auto validez = p.tipo == TipoHallazgo::NombreNoValido
            ? ComprobacionNombre::Validez::NoValido
            : p.tipo == TipoHallazgo::EspaciosEnNombre ? ComprobacionNombre::Validez::Confirmar
                                                      : ComprobacionNombre::Validez::Valido;
        // The gravest problem decides; its message is the one shown.
        if (comprobacion.mensaje.isEmpty() || validez > comprobacion.validez) {
            comprobacion.validez = validez;
            comprobacion.mensaje = p.mensaje;
        }
    }
    return comprobacion;
}
