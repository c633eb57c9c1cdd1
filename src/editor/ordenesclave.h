#pragma once

#include "csvclave.h"
#include "documento.h"

#include <QByteArray>
#include <QUndoCommand>

#include <functional>
#include <optional>

// The undo commands of the editor. Every edit of the key is an OrdenClave:
// it runs one of the key's own operations, and undoing it puts back the key
// and the files beside it as they were (both are values whose lists are
// shared until changed, so keeping the old ones costs little). Those files
// are part of the document: nothing here touches the folder, which only
// saving writes.

// Which species to select after the command is done, and after it is undone.
struct FilasElegidas {
    int alHacer = -1;
    int alDeshacer = -1;
};

class OrdenClave : public QUndoCommand
{
public:
    using Operacion = std::function<void(Clave &)>;

    OrdenClave(Documento &documento, const QString &texto, Operacion operacion, Cambio cambio,
               FilasElegidas filas);

    void redo() override;
    void undo() override;

protected:
    // The files that go with the edit, changed on the document's current
    // ones; run once, when first done.
    virtual void cambiarAdjuntos(CambiosAdjuntos &) {}
    // Takes over what a later command of the same edit did, to undo both
    // at once (QUndoCommand::mergeWith).
    void absorber(const OrdenClave &siguiente) { m_despues = siguiente.m_despues; }

    Documento &m_documento;

private:
    Operacion m_operacion;
    Cambio m_cambio;
    FilasElegidas m_filas;
    EstadoDocumento m_antes;
    std::optional<EstadoDocumento> m_despues; // known once done the first time
};

// A new name for a species, for the files named after it, and in the other
// species' sheets that name it as a look-alike.
class OrdenRenombrar : public OrdenClave
{
public:
    OrdenRenombrar(Documento &documento, int fila, const QString &nuevo);

protected:
    void cambiarAdjuntos(CambiosAdjuntos &adjuntos) override;

private:
    void renombrarParecidas(CambiosAdjunto &fichas);

    QString m_viejo;
    QString m_nuevo;
};

// Deletes a species, and its photograph when the author asked for that.
class OrdenBorrarEspecie : public OrdenClave
{
public:
    OrdenBorrarEspecie(Documento &documento, int fila, bool borrarFoto);

protected:
    void cambiarAdjuntos(CambiosAdjuntos &adjuntos) override;

private:
    QString m_nombre;
    bool m_borrarFoto;
};

// Sets (bytes) or removes (nothing) one file beside the key: a species'
// photograph, an answer's picture.
class OrdenAdjunto : public OrdenClave
{
public:
    OrdenAdjunto(Documento &documento, const QString &texto, TipoAdjunto tipo, const QString &nombre,
                 EstadoAdjunto nuevo);

protected:
    void cambiarAdjuntos(CambiosAdjuntos &adjuntos) override;

private:
    TipoAdjunto m_tipo;
    QString m_nombre;
    EstadoAdjunto m_nuevo;
};

// A species' sheet as written in its panel. The commands of one burst of
// typing (the same species and rafaga) become one, undone at once.
class OrdenFicha : public OrdenAdjunto
{
public:
    OrdenFicha(Documento &documento, const QString &especie, EstadoAdjunto nueva, int rafaga);

    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand *otra) override;

private:
    static constexpr int kId = 1;
    QString m_especie;
    int m_rafaga;
};

// A spreadsheet imported: the key it holds, and, when it has their columns,
// the sheets' edibility and look-alikes (their text kept).
class OrdenImportar : public OrdenClave
{
public:
    OrdenImportar(Documento &documento, const ImportacionCsv &importacion, int filaElegida);

protected:
    void cambiarAdjuntos(CambiosAdjuntos &adjuntos) override;

private:
    ImportacionCsv m_importacion;
};
