#pragma once

#include "documento.h"

#include <QByteArray>
#include <QUndoCommand>

#include <functional>
#include <optional>

// The undo commands of the editor. Every edit of the key is an OrdenClave:
// it runs one of the key's own operations, and undoing it puts back the key as
// it was (a Clave is a value whose lists are shared until changed, so keeping
// the old one costs little). The changes to imgs/ that go with an edit are
// made and unmade with it.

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
    virtual void alHacer() {}
    virtual void alDeshacer() {}

    Documento &m_documento;

private:
    Operacion m_operacion;
    Cambio m_cambio;
    FilasElegidas m_filas;
    Clave m_antes;
    std::optional<Clave> m_despues; // known once done the first time
};

// A new name for a species, and for its photograph.
class OrdenRenombrar : public OrdenClave
{
public:
    OrdenRenombrar(Documento &documento, int fila, const QString &nuevo);

protected:
    void alHacer() override;
    void alDeshacer() override;

private:
    QString m_viejo;
    QString m_nuevo;
};

// Deletes a species, and its photograph when the author asked for that.
class OrdenBorrarEspecie : public OrdenClave
{
public:
    OrdenBorrarEspecie(Documento &documento, int fila, bool borrarFoto);

protected:
    void alHacer() override;
    void alDeshacer() override;

private:
    QString m_nombre;
    bool m_borrarFoto;
    std::optional<QByteArray> m_foto;
};

// Sets (bytes) or removes (nothing) a species' photograph, imgs/<name>.jpg.
class OrdenFoto : public QUndoCommand
{
public:
    OrdenFoto(Documento &documento, const QString &especie, std::optional<QByteArray> nueva);

    void redo() override;
    void undo() override;

private:
    void poner(const std::optional<QByteArray> &bytes);

    Documento &m_documento;
    QString m_especie;
    std::optional<QByteArray> m_nueva;
    std::optional<QByteArray> m_vieja;
};
