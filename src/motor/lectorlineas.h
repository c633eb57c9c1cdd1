#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace motor {

// How a line ends; FinDeLinea{} for a last line that has none. The values are
// bits, so that the kinds seen in a file can be gathered in one number.
enum FinDeLinea : unsigned { CrLf = 1, Cr = 2, Lf = 4 };

// Reads a species code file forward, one line at a time, either from a file,
// without ever holding more of it in memory than one buffer and the longest
// line, or from bytes already in memory, without copying them. Both go through
// the same scan.
//
// A line ends at CR LF, at a lone CR or at a lone LF; the end is never part of
// the line, and a line end at the very end of the bytes starts no further line.
// A UTF-8 byte-order mark at the very start is not part of the first line.
// Lines are handed out as raw bytes: the code characters are compared as
// bytes, and only names that are kept get decoded (decodificarNombre).
class LectorLineas
{
public:
    LectorLineas();
    ~LectorLineas();
    LectorLineas(const LectorLineas &) = delete;
    LectorLineas &operator=(const LectorLineas &) = delete;

    // Opens the file at ruta (a path as the C library takes it). Any failure
    // (missing file or folder, a directory, no permission) gives false.
    bool abrirFichero(const std::string &ruta);

    // Reads from these bytes, which must outlive the reading.
    void abrirMemoria(std::string_view contenido);

    void cerrar();

    // True once every line has been returned. May read ahead to find out.
    bool alFinal()
    {
        // Inline for the common case, a line already at hand: this is asked
        // once for every line.
        return (m_lfPendiente || disponibles() == 0) && alFinalTrasLeer();
    }

    // The next line, without its line end. Valid until the next call on this
    // reader. Only call when alFinal() is false.
    std::string_view siguienteLinea();

    // 1-based number of the line last returned.
    std::int64_t numeroLinea() const { return m_numeroLinea; }

    // Whether the bytes so far mixed more than one kind of line end.
    bool finesDeLineaMezclados() const;

    // The line end of the line last returned. A CR that is the last byte read
    // so far may still be the start of a CR LF: the next alFinal() settles it.
    FinDeLinea finDeLinea() const { return m_ultimoFin; }

private:
    std::ptrdiff_t disponibles() const { return m_fin - m_inicio; }
    bool leerMas();
    void crecer(std::size_t necesarios);
    void saltarLfPendiente();
    bool alFinalTrasLeer();
    void saltarMarcaDeOrden();
    std::string_view tomarLinea(std::ptrdiff_t longitud, std::ptrdiff_t longitudFin, FinDeLinea tipo);

    struct CierreFichero {
        void operator()(std::FILE *f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CierreFichero> m_fichero;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacidad = 0;
    const char *m_datos = nullptr; // the buffer, or the bytes read from memory
    std::ptrdiff_t m_inicio = 0;
    std::ptrdiff_t m_fin = 0;
    bool m_agotado = true;
    bool m_lfPendiente = false; // a CR ended what was read: an LF right after it belongs to it
    bool m_inicioFichero = true;
    std::int64_t m_numeroLinea = 0;
    unsigned m_finesVistos = 0;
    FinDeLinea m_ultimoFin{};
};

// How this build finds line ends: "SSE2", sixteen bytes at a time, or
// "portable", eight at a time on any processor.
const char *escaneoDeLineas();

namespace detalle {

// The first CR or LF in [desde, fin), or fin: the scan the reader runs, and
// the portable one it runs where the processor has no SSE2, built everywhere
// so that it is tested everywhere.
const char *primerFinDeLinea(const char *desde, const char *fin);
const char *primerFinDeLineaPortable(const char *desde, const char *fin);

} // namespace detalle

} // namespace motor
