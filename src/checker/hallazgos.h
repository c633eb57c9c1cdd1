#pragma once

#include "rutafoto.h"
#include "rutaprograma.h"

#include <QList>
#include <QString>

#include <array>

// What the checker finds in a key's data, one finding per fault, located as
// compilers do so that editors can jump to it.

enum class Gravedad { Error, Aviso };

enum class TipoHallazgo {
    // errors: the program cannot work as meant with these data
    RegistroCorto,
    CodigoFueraDeRango,
    NombreNoValido,
    SinFoto,
    FotoIlegible,
    SinCarpetaDeFotos,
    SinEspecies,
    FotoDeRespuestaIlegible,
    ParecidaDesconocida,
    ComestibilidadDesconocida,
    FichaDemasiadoGrande,
    // warnings: it works, but most likely not as the author meant
    LineaVacia,
    AsteriscoGuardado,
    ByteIndefinido,
    FinesDeLineaMezclados,
    RegistroRepetido,
    FotoSinEspecie,
    RegistrosSeparados,
    EspaciosEnNombre,
    CaracterNoAdmitidoEnWindows,
    NombresParecidos,
    NombreEnDosCodificaciones,
    FicheroSinRespuesta,
    FichaSinEspecie,
    FichaNoUtf8,
    EtiquetaRepetida,
    ParecidaConsigoMisma,
};
inline constexpr int kNumTiposHallazgo = int(TipoHallazgo::ParecidaConsigoMisma) + 1;

Gravedad gravedadDe(TipoHallazgo tipo);
// A short stable name for scripts: "registro-corto", "sin-foto"…
QString claveDe(TipoHallazgo tipo);

struct Hallazgo {
    TipoHallazgo tipo;
    QString fichero; // relative to the checked folder: "codigos.dat", "imgs/x.jpg", "respuestas/3-1.jpg"
    qint64 linea = 0; // 1-based; 0 when the finding is about the whole file
    QString mensaje;

    Gravedad gravedad() const { return gravedadDe(tipo); }
};

// "codigos.dat:12: error: …", "imgs/Tarnelo x.jpg: aviso: …".
QString enFormaDeCompilador(const Hallazgo &hallazgo);

// Collects findings. A file of a million records may repeat one fault on
// every line: every finding is counted, but only the first `limitePorTipo` of
// each kind are kept (0 keeps all), and their messages are only composed
// when kept.
class Hallazgos
{
public:
    explicit Hallazgos(qint64 limitePorTipo = 0) : m_limite(limitePorTipo) {}

    template <typename ComponerMensaje>
    void anotar(TipoHallazgo tipo, const QString &fichero, qint64 linea,
                ComponerMensaje &&componerMensaje)
    {
        if (cabe(tipo))
            m_lista.append({tipo, fichero, linea, componerMensaje()});
        ++m_cuentas[size_t(tipo)];
    }

    qint64 cuenta(TipoHallazgo tipo) const { return m_cuentas[size_t(tipo)]; }
    qint64 cuenta(Gravedad gravedad) const;
    qint64 omitidos(TipoHallazgo tipo) const;

    // The kept findings: codigos.dat by line, then the photographs by name.
    QList<Hallazgo> ordenados() const;

private:
    bool cabe(TipoHallazgo tipo) const
    {
        return m_limite <= 0 || m_cuentas[size_t(tipo)] < m_limite;
    }

    qint64 m_limite;
    QList<Hallazgo> m_lista;
    std::array<qint64, kNumTiposHallazgo> m_cuentas{};
};
