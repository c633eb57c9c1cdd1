#include "lecturaclave.h"

#include "lectorcodigos.h"
#include "tramosclave.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>

namespace lecturaclave {

namespace {

constexpr qint64 kLineasEntreAvisos = 1 << 14;

// A file this large is read as two halves at once, one on another thread:
// below it, starting a thread costs more than it saves.
constexpr qsizetype kTamanoParaDosMitades = qsizetype(8) << 20;

// What reading one part of the file gave.
struct Parte {
    TramosDeClave tramos;
    qint64 lineas = 0;
    unsigned finesDeLinea = 0;
    bool finesMezclados = false;
    bool ultimaSinFinDeLinea = false;
    bool cancelada = false;
};

// Reads the lines of bytes into runs. avisar(bytes read) is asked every so
// many lines whether to go on.
template <typename Avisar>
Parte leerParte(QByteArrayView bytes, qsizetype especiesPrevistas, Avisar &&avisar)
{
    Parte parte;
    LectorCodigos lector;
    lector.abrirEnMemoria(bytes);
    LectorTramos tramos(especiesPrevistas);
    qint64 leidos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The end of a line is settled only once the reader has looked past it.
    for (;;) {
        const bool alFinal = lector.alFinal();
        if (lector.numeroLinea() > 0) {
            parte.finesDeLinea |= lector.finDeLinea();
            leidos += lector.finDeLinea() == LectorCodigos::CrLf ? 2 : 1;
        }
        if (alFinal)
            break;
        const QByteArrayView linea = lector.siguienteLinea();
        leidos += linea.size();
        tramos.anadirLinea(linea, lector.numeroLinea());
        if (lector.numeroLinea() % kLineasEntreAvisos == 0 && !avisar(leidos)) {
            parte.cancelada = true;
            return parte;
        }
    }
    parte.lineas = lector.numeroLinea();
    parte.finesMezclados = lector.finesDeLineaMezclados();
    parte.ultimaSinFinDeLinea = parte.lineas > 0 && lector.finDeLinea() == LectorCodigos::Fin{};
    parte.tramos = tramos.terminar();
    return parte;
}

// A key's lines are some forty bytes, a few to a species.
qsizetype especiesPrevistas(qint64 tamano)
{
    return qsizetype(std::min<qint64>(tamano / 160, 1 << 22));
}

// Where a large file may be cut in two: right after a line feed, which ends a
// line whatever the line ends around it, near the middle; 0 where none is.
// The second half must not start as a file with a byte-order mark does, which
// the line reader would skip.
qsizetype corteEnDos(QByteArrayView bytes)
{
    if (bytes.size() < kTamanoParaDosMitades)
        return 0;
    const qsizetype lf = bytes.indexOf('\n', bytes.size() / 2);
    if (lf < 0 || lf + 1 >= bytes.size() || bytes.sliced(lf + 1).startsWith("\xEF\xBB\xBF"))
        return 0;
    return lf + 1;
}

} // namespace

Lectura leerBytes(QByteArrayView bytes, const Progreso &progreso)
{
    return leerPartido(bytes, corteEnDos(bytes), progreso);
}

Lectura leerPartido(QByteArrayView bytes, qsizetype corte, const Progreso &progreso)
{
    Q_ASSERT(corte == 0
             || (corte < bytes.size() && bytes[corte - 1] == '\n'
                 && !bytes.sliced(corte).startsWith("\xEF\xBB\xBF")));
    const qint64 tamano = bytes.size();
    const QByteArrayView primera = corte > 0 ? bytes.first(corte) : bytes;
    // The second half reads on another thread while this one reads the
    // first; only this one reports progress, and a cancel stops both.
    std::atomic<bool> cancelar = false;
    Parte segunda;
    std::thread otroHilo;
    if (corte > 0) {
        otroHilo = std::thread([&] {
            segunda = leerParte(bytes.sliced(corte), especiesPrevistas(tamano - corte),
                                [&](qint64) { return !cancelar.load(std::memory_order_relaxed); });
        });
    }
    Parte parte = leerParte(primera, especiesPrevistas(tamano), [&](qint64 leidos) {
        if (!progreso)
            return true;
        // The other half goes about as fast.
        const qint64 hecho = corte > 0 ? qint64(double(leidos) * double(tamano) / double(corte))
                                       : leidos;
        return progreso(std::min(hecho, tamano), tamano);
    });
    if (parte.cancelada)
        cancelar = true;
    if (otroHilo.joinable())
        otroHilo.join();

    Lectura lectura;
    if (parte.cancelada) {
        lectura.cancelado = true;
        return lectura;
    }
    lectura.abierto = true;
    if (corte > 0) {
        // The first half ended with a line end, so its last line has one.
        parte.tramos.anadir(std::move(segunda.tramos), parte.lineas);
        parte.lineas += segunda.lineas;
        parte.finesMezclados = parte.finesMezclados || segunda.finesMezclados
            || std::popcount(parte.finesDeLinea | segunda.finesDeLinea) > 1;
        parte.finesDeLinea |= segunda.finesDeLinea;
        parte.ultimaSinFinDeLinea = segunda.ultimaSinFinDeLinea;
    }
    DatosFichero datos;
    datos.bomUtf8 = bytes.startsWith("\xEF\xBB\xBF");
    datos.lineas = parte.lineas;
    datos.finesDeLinea = parte.finesDeLinea;
    datos.finesMezclados = parte.finesMezclados;
    datos.ultimaSinFinDeLinea = parte.ultimaSinFinDeLinea;
    lectura.clave = claveDeTramos(std::move(parte.tramos), datos);
    return lectura;
}

} // namespace lecturaclave

Clave Clave::deBytes(QByteArrayView bytes)
{
    return lecturaclave::leerBytes(bytes).clave;
}
