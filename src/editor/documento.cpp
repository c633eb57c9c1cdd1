#include "documento.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

Documento::Documento(QObject *padre) : QObject(padre)
{
    connect(&m_vigilante, &QFutureWatcher<RevisionClave>::finished, this,
            &Documento::alTerminarRevision);
    connect(&m_vigilante, &QFutureWatcher<RevisionClave>::progressValueChanged, this, [this](int hechas) {
        if (m_etapa != Etapa::Fotos || m_revisionPendiente)
            return;
        m_fotosDecodificadas = hechas;
        emit fotosAvanzadas(hechas);
    });
}

// A check still running works on its own copy of the key and folder: it is
// left to finish, or to end with the process, rather than waited for. The
// photographs' decoding stops at the next one.
Documento::~Documento()
{
    if (m_etapa == Etapa::Fotos)
        m_vigilante.cancel();
}

QString Documento::carpeta() const
{
    return m_archivo ? m_archivo->carpeta() : QString();
}

Documento::Lectura Documento::leer(const QString &carpeta, const Progreso &progreso)
{
    Lectura lectura;
    lectura.archivo = std::make_shared<ArchivoClave>(carpeta);
    lectura.resultado = lectura.archivo->abrir(lectura.clave, progreso);
    return lectura;
}

void Documento::adoptar(const Lectura &lectura)
{
    m_archivo = lectura.archivo;
    m_clave = lectura.clave;
    m_adjuntos.abrir(m_archivo->carpeta());
    m_pila.clear();
    programarRevision();
    emit claveCambiada(Cambio::todo());
    emit abierto();
}

ArchivoClave::Resultado Documento::abrir(const QString &carpeta, const Progreso &progreso)
{
    const Lectura lectura = leer(carpeta, progreso);
    if (lectura.resultado == ArchivoClave::Resultado::Hecho
        || lectura.resultado == ArchivoClave::Resultado::SinFichero)
        adoptar(lectura);
    return lectura.resultado;
}

ArchivoClave::Resultado Documento::guardar(bool copiaDelDisco)
{
    m_error.clear();
    if (!m_archivo)
        return ArchivoClave::Resultado::NoGuardado;
    const ArchivoClave::Resultado resultado =
        m_archivo->guardar(m_clave, m_adjuntos.cambiosAGuardar(carpeta(), {}), copiaDelDisco);
    if (resultado != ArchivoClave::Resultado::Hecho) {
        m_error = m_archivo->error();
        return resultado;
    }
    m_adjuntos.guardadas(carpeta());
    m_pila.setClean();
    programarRevision();
    return resultado;
}

ArchivoClave::Resultado Documento::guardarComo(const QString &carpetaNueva)
{
    m_error.clear();
    auto archivo = std::make_shared<ArchivoClave>(carpetaNueva);
    QStringList nombres;
    for (const Especie &especie : m_clave.especies())
        nombres.append(especie.nombre);
    // Every file goes along, or nothing is written.
    m_error = m_adjuntos.ilegible(nombres);
    if (!m_error.isEmpty())
        return ArchivoClave::Resultado::NoGuardado;
    // A key already there, replaced once the author confirmed, stays as the copy.
    const ArchivoClave::Resultado resultado =
        archivo->guardar(m_clave, m_adjuntos.cambiosAGuardar(carpetaNueva, nombres),
                         QFileInfo::exists(archivo->rutaCodigos()));
    if (resultado != ArchivoClave::Resultado::Hecho) {
        m_error = archivo->error();
        return resultado;
    }
    m_archivo = archivo;
    m_adjuntos.guardadas(carpetaNueva);
    m_pila.setClean();
    emit abierto();
    programarRevision();
    return resultado;
}

QList<int> Documento::especiesSinResponder() const
{
    QList<int> especies;
    for (int e = 0; e < m_clave.numEspecies(); ++e) {
        if (m_clave.especie(e).sinResponder != 0)
            especies.append(e);
    }
    return especies;
}

void Documento::ponerEstado(const EstadoDocumento &estado, Cambio cambio, int filaElegida)
{
    const CambiosAdjuntos antes = m_adjuntos.cambios();
    m_clave = estado.clave;
    m_adjuntos.ponerCambios(estado.adjuntos);
    programarRevision();
    emit claveCambiada(cambio);
    if (filaElegida >= 0)
        emit this->filaElegida(filaElegida);
    for (std::size_t t = 0; t < kTiposAdjunto; ++t) {
        if (estado.adjuntos[t] != antes[t])
            emit adjuntoCambiado(TipoAdjunto(t));
    }
}

// The checker runs on a copy of the key in another thread: on a key of a
// million records it takes longer than a keystroke should. Edits made while
// it works are checked once it is done, all in one run. Decoding tens of
// thousands of photographs takes far longer still: the first run judges only
// those decoded before, and shows everything else at once; a second decodes
// the rest and checks again, the photographs' findings then in their places.
// An edit stops that second run: what it found is kept for the next.
void Documento::programarRevision()
{
    if (m_etapa != Etapa::Ninguna) {
        m_revisionPendiente = true;
        if (m_etapa == Etapa::Fotos)
            m_vigilante.cancel();
        return;
    }
    m_etapa = Etapa::Primera;
    m_revisionPendiente = false;
    m_fotosDebidas = false;
    m_revisado = {m_clave, carpeta(),
                  {m_adjuntos.de(TipoAdjunto::Foto).sinGuardar(),
                   m_adjuntos.de(TipoAdjunto::FotoRespuesta).sinGuardar(),
                   m_adjuntos.de(TipoAdjunto::Ficha).sinGuardar()}};
    m_vigilante.setFuture(QtConcurrent::run([revisado = m_revisado] {
        return revisarClave(revisado.clave, revisado.carpeta, kHallazgosPorTipo, revisado.enMemoria,
                            DecodificarFotos::SoloRecordadas);
    }));
}

void Documento::revisarFotos()
{
    m_etapa = Etapa::Fotos;
    m_fotosDebidas = false;
    m_vigilante.setFuture(QtConcurrent::run(
        [revisado = m_revisado, fotos = m_revision.fotosSinDecodificar](QPromise<RevisionClave> &promesa) {
            promesa.setProgressRange(0, int(fotos.size()));
            decodificarFotos(revisado.carpeta, fotos, [&promesa](qsizetype hechas) {
                promesa.setProgressValue(int(hechas));
                return !promesa.isCanceled();
            });
            if (!promesa.isCanceled())
                promesa.addResult(revisarClave(revisado.clave, revisado.carpeta, kHallazgosPorTipo,
                                               revisado.enMemoria));
        }));
}

void Documento::retenerFotos(bool retener)
{
    m_fotosRetenidas = retener;
    if (!retener && m_fotosDebidas && m_etapa == Etapa::Ninguna)
        revisarFotos();
}

void Documento::alTerminarRevision()
{
    const Etapa etapa = m_etapa;
    m_etapa = Etapa::Ninguna;
    if (m_revisionPendiente) {
        programarRevision();
        return;
    }
    m_revision = m_vigilante.result();
    m_fotosDecodificadas = 0;
    if (etapa == Etapa::Primera && !m_revision.fotosSinDecodificar.isEmpty()) {
        m_fotosDebidas = true;
        if (!m_fotosRetenidas)
            revisarFotos();
    }
    emit revisada();
}
