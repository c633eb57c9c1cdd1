#pragma once

#include "adjuntos.h"
#include "archivoclave.h"
#include "clave.h"
#include "revisionclave.h"

#include <QFutureWatcher>
#include <QObject>
#include <QUndoStack>

#include <memory>

// What an edit changed, so that the grid redraws no more than it must.
struct Cambio {
    enum class Tipo { Nada, Fila, Todo };
    Tipo tipo = Tipo::Todo;
    int fila = -1;

    static Cambio deFila(int fila) { return {Tipo::Fila, fila}; }
    static Cambio todo() { return {}; }
    static Cambio nada() { return {Tipo::Nada, -1}; }
};

// What an undo command keeps: the key and the edits of its other files.
struct EstadoDocumento {
    Clave clave;
    CambiosAdjuntos adjuntos;
};

// The key being edited: its folder, the key in memory, the files beside it
// (photographs, answers' pictures), the
// undo history and the checker's latest findings on it. Holds no window; the
// editor's windows show it and change it only through undo commands.
class Documento : public QObject
{
    Q_OBJECT

public:
    explicit Documento(QObject *padre = nullptr);
    ~Documento() override;

    bool hayCarpeta() const { return m_archivo != nullptr; }
    QString carpeta() const;
    const Clave &clave() const { return m_clave; }
    QUndoStack &pila() { return m_pila; }
    AdjuntosClave &adjuntos() { return m_adjuntos; }
    AlmacenAdjuntos &adjuntos(TipoAdjunto tipo) { return m_adjuntos.de(tipo); }
    AlmacenAdjuntos &fotos() { return m_adjuntos.de(TipoAdjunto::Foto); }
    const RevisionClave &revision() const { return m_revision; }
    ArchivoClave *archivo() { return m_archivo.get(); }

    // A key read from its folder, not yet the document's: reading may take
    // seconds, and is done away from the window (leer may run in any thread).
    struct Lectura {
        std::shared_ptr<ArchivoClave> archivo;
        Clave clave;
        ArchivoClave::Resultado resultado = ArchivoClave::Resultado::Ilegible;
    };
    static Lectura leer(const QString &carpeta, const Progreso &progreso = {});
    // Makes a key read with Hecho or SinFichero (an empty key that the first
    // save creates) the document's; the history starts afresh.
    void adoptar(const Lectura &lectura);
    // Both at once.
    ArchivoClave::Resultado abrir(const QString &carpeta, const Progreso &progreso = {});
    // Writes codigos.dat and the edits of the files beside it, all or nothing; with
    // copiaDelDisco, the file on disk now becomes codigos.dat.bak.
    ArchivoClave::Resultado guardar(bool copiaDelDisco = false);
    // Writes the key and every file beside it to another folder, which becomes the
    // document's; false (error() says why) when nothing was written.
    ArchivoClave::Resultado guardarComo(const QString &carpeta);
    // Why the last save failed, in Spanish; and what the trash did not take.
    QString error() const { return m_error; }
    QStringList conservados() const { return m_archivo ? m_archivo->conservados() : QStringList(); }
    // The species that have a characteristic still unanswered: saving them
    // is refused.
    QList<int> especiesSinResponder() const;
    bool modificado() const { return !m_pila.isClean(); }

    // For undo commands only: the document after an edit, and what it
    // changed. filaElegida: the species to select afterwards, or -1.
    EstadoDocumento estado() const { return {m_clave, m_adjuntos.cambios()}; }
    void ponerEstado(const EstadoDocumento &estado, Cambio cambio, int filaElegida);

    // Whether the checker is still working on the latest edit.
    bool revisando() const { return m_etapa == Etapa::Primera || m_revisionPendiente; }
    // Whether revision() still lacks what decoding the photographs finds:
    // they are decoded after everything else is shown. How many of the
    // revision's fotosSinDecodificar are decoded by now.
    bool revisandoFotos() const { return !m_revision.fotosSinDecodificar.isEmpty(); }
    int fotosDecodificadas() const { return m_fotosDecodificadas; }
    // Whether a check runs in another thread, of this key or of an older one.
    bool trabajando() const { return m_etapa != Etapa::Ninguna; }
    // Holds the photographs' decoding back until released: tests look at
    // what is shown before it.
    void retenerFotos(bool retener);

signals:
    void abierto();
    void claveCambiada(Cambio cambio);
    void filaElegida(int fila);
    // One of the files beside the key changed (an edit, or its undo).
    void adjuntoCambiado(TipoAdjunto tipo);
    // The checker's findings and figures are those of the key as it is now
    // (but for its photographs while revisandoFotos()).
    void revisada();
    // Of the revision's fotosSinDecodificar, hechas are decoded by now.
    void fotosAvanzadas(int hechas);

private:
    void programarRevision();
    void revisarFotos();
    void alTerminarRevision();

    // What a check looks at, copied when it starts: its photographs' stage
    // checks the same.
    struct Revisado {
        Clave clave;
        QString carpeta;
        AdjuntosEnMemoria enMemoria;
    };
    // Everything but decoding the photographs not seen before, then those.
    enum class Etapa { Ninguna, Primera, Fotos };

    std::shared_ptr<ArchivoClave> m_archivo;
    Clave m_clave;
    QUndoStack m_pila;
    AdjuntosClave m_adjuntos;
    RevisionClave m_revision;
    QFutureWatcher<RevisionClave> m_vigilante;
    Etapa m_etapa = Etapa::Ninguna;
    Revisado m_revisado;
    bool m_revisionPendiente = false;
    bool m_fotosRetenidas = false;
    bool m_fotosDebidas = false;
    int m_fotosDecodificadas = 0;
    QString m_error;
};
