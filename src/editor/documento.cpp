#include "documento.h"

#include <QtConcurrent/QtConcurrentRun>

Documento::Documento(QObject *padre) : QObject(padre)
{
    connect(&m_vigilante, &QFutureWatcher<RevisionClave>::finished, this,
            &Documento::alTerminarRevision);
}

// A check still running works on its own copy of the key and folder: it is
// left to finish, or to end with the process, rather than waited for.
Documento::~Documento() = default;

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
    m_fotos.setCarpeta(m_archivo->carpeta());
    m_pila.clear();
    emit claveCambiada(Cambio::todo());
    emit abierto();
    programarRevision();
}

ArchivoClave::Resultado Documento::abrir(const QString &carpeta, const Progreso &progreso)
{
    const Lectura lectura = leer(carpeta, progreso);
    if (lectura.resultado == ArchivoClave::Resultado::Hecho
        || lectura.resultado == ArchivoClave::Resultado::SinFichero)
        adoptar(lectura);
    return lectura.resultado;
}

ArchivoClave::Resultado Documento::guardar()
{
    if (!m_archivo)
        return ArchivoClave::Resultado::NoGuardado;
    const ArchivoClave::Resultado resultado = m_archivo->guardar(m_clave);
    if (resultado == ArchivoClave::Resultado::Hecho)
        m_pila.setClean();
    return resultado;
}

void Documento::ponerClave(const Clave &clave, Cambio cambio, int filaElegida)
{
    m_clave = clave;
    emit claveCambiada(cambio);
    if (filaElegida >= 0)
        emit this->filaElegida(filaElegida);
    programarRevision();
}

void Documento::avisarFotoCambiada(const QString &especie)
{
    emit fotoCambiada(especie);
    programarRevision();
}

// The checker runs on a copy of the key in another thread: on a key of a
// million records it takes longer than a keystroke should. Edits made while
// it works are checked once it is done, all in one run.
void Documento::programarRevision()
{
    if (m_revisando) {
        m_revisionPendiente = true;
        return;
    }
    m_revisando = true;
    m_revisionPendiente = false;
    m_vigilante.setFuture(QtConcurrent::run(
        [clave = m_clave, carpeta = carpeta()] { return revisarClave(clave, carpeta); }));
}

void Documento::alTerminarRevision()
{
    m_revisando = false;
    if (m_revisionPendiente) {
        programarRevision();
        return;
    }
    m_revision = m_vigilante.result();
    emit revisada();
}
