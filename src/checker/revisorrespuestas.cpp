#include "revisorrespuestas.h"

#include "caracteristicas.h"
#include "cargarfoto.h"
#include "revisorfotos.h"

#include <QDir>
#include <QSet>

#include <optional>
#include <string>

namespace {

// Each answer of the table as (question, code), in order; the engine says
// which codes each question has.
template <typename Hacer>
void paraCadaRespuesta(Hacer &&hacer)
{
    for (int pregunta = 1; pregunta <= kNumCaracteristicas; ++pregunta) {
        for (int codigo = 0; motor::esRespuesta(pregunta, codigo); ++codigo)
            hacer(pregunta, codigo);
    }
}

QString ficheroDe(int pregunta, int codigo)
{
    return QString::fromStdString(motor::ficheroFotoRespuesta(pregunta, codigo));
}

std::optional<motor::RespuestaDeFoto> respuestaDe(const QString &fichero)
{
    return motor::respuestaDeFichero(fichero.toStdString());
}

// «Pie reticulado: Sólo en alguna parte».
QString textoDeRespuesta(const motor::RespuestaDeFoto &r)
{
    const Caracteristica &c = caracteristicas()[size_t(r.pregunta - 1)];
    return QStringLiteral("«%1: %2»").arg(c.titulo.trimmed(), c.respuestas.at(r.codigo + 1));
}

// "1-0 a 1-6, 2-0 a 2-6, …": the names a picture may have.
QString nombresValidos()
{
    QStringList tramos;
    for (int pregunta = 1; pregunta <= kNumCaracteristicas; ++pregunta) {
        int ultimo = 0;
        while (motor::esRespuesta(pregunta, ultimo + 1))
            ++ultimo;
        tramos.append(QStringLiteral("%1-0 a %1-%2").arg(pregunta).arg(ultimo));
    }
    return tramos.join(QStringLiteral(", "));
}

} // namespace

FotosDeRespuestas RevisorRespuestas::revisar(const QString &carpeta)
{
    FotosDeRespuestas fotos;
    const QDir dir(QDir(carpeta).filePath(kCarpetaRespuestas));
    // Every entry, hidden ones and folders too: whatever lies there and is
    // no answer's picture is something the author did not mean.
    QStringList entradas = dir.exists()
        ? dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDir::Name)
        : QStringList();
    // The pictures being edited, as they will be once saved.
    for (auto foto = m_enMemoria.cbegin(); foto != m_enMemoria.cend(); ++foto) {
        entradas.removeAll(foto.key());
        if (foto->has_value())
            entradas.append(foto.key());
    }
    entradas.sort();
    fotos.hayCarpeta = dir.exists() || !entradas.isEmpty();
    if (!fotos.hayCarpeta)
        return fotos; // optional: the answers are shown without pictures

    QSet<QString> presentes;
    for (const QString &entrada : entradas) {
        revisarFichero(dir.path(), entrada);
        presentes.insert(entrada);
    }
    paraCadaRespuesta([&](int pregunta, int codigo) {
        ++fotos.respuestas;
        if (!presentes.contains(ficheroDe(pregunta, codigo)))
            fotos.faltan.append(ficheroDe(pregunta, codigo));
    });
    return fotos;
}

void RevisorRespuestas::revisarFichero(const QString &carpetaRespuestas, const QString &fichero)
{
    const QString relativa = kCarpetaRespuestas + fichero;
    const std::optional<motor::RespuestaDeFoto> respuesta = respuestaDe(fichero);
    if (!respuesta) {
        m_hallazgos.anotar(TipoHallazgo::FicheroSinRespuesta, relativa, 0, [&] {
            return QStringLiteral("no es la foto de ninguna respuesta, y no se muestra: las "
                                  "fotos se llaman <pregunta>-<código>.jpg (%1)")
                .arg(nombresValidos());
        });
        return;
    }
    const QString ruta = QDir(carpetaRespuestas).filePath(fichero);
    const auto enMemoria = m_enMemoria.constFind(fichero);
    const bool seMuestra = enMemoria != m_enMemoria.cend() && enMemoria->has_value()
        ? !cargarFotoDeBytes(**enMemoria).isNull()
        : !cargarFoto(ruta).isNull();
    if (seMuestra)
        return;
    m_hallazgos.anotar(TipoHallazgo::FotoDeRespuestaIlegible, relativa, 0, [&] {
        return QStringLiteral("no se puede mostrar esta foto de %1: ")
                   .arg(textoDeRespuesta(*respuesta))
            + motivoDeFotoIlegible(ruta);
    });
}
