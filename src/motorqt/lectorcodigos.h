#pragma once

#include "decodificacion.h"
#include "lectorlineas.h"

#include <QByteArrayView>
#include <QString>

// Reads the species code file forward, one line at a time: the engine's line
// reader (motor::LectorLineas) in Qt's types. See there for what a line is.
class LectorCodigos
{
public:
    // Opens the file for reading. Any failure (missing file or folder, a
    // directory, no permission) gives false; the reason is not examined.
    bool abrir(const QString &ruta);

    // Reads the lines of a code file held in memory; the bytes must outlive
    // the reading.
    void abrirEnMemoria(QByteArrayView contenido);

    void cerrar() { m_lector.cerrar(); }

    // True once every line has been returned. May read ahead to find out.
    bool alFinal() { return m_lector.alFinal(); }

    // The next line, without its line end. Valid until the next call on this
    // reader. Only call when alFinal() is false.
    QByteArrayView siguienteLinea()
    {
        const std::string_view linea = m_lector.siguienteLinea();
        return QByteArrayView(linea.data(), qsizetype(linea.size()));
    }

    // 1-based number of the line last returned.
    qint64 numeroLinea() const { return m_lector.numeroLinea(); }

    // Whether the file's bytes so far mixed more than one kind of line end.
    bool finesDeLineaMezclados() const { return m_lector.finesDeLineaMezclados(); }

    // How a line ends; Fin{} for a last line that has none.
    enum Fin : unsigned { CrLf = motor::CrLf, Cr = motor::Cr, Lf = motor::Lf };

    // The line end of the line last returned. A CR that is the last byte read
    // so far may still be the start of a CR LF: the next alFinal() settles it.
    Fin finDeLinea() const { return Fin(m_lector.finDeLinea()); }

private:
    motor::LectorLineas m_lector;
};

// How this build finds line ends: "SSE2", sixteen bytes at a time, or
// "portable", eight at a time on any processor.
const char *escaneoDeLineas();

// Decodes a name from the file's bytes: ASCII as is, a name that is valid UTF-8
// as UTF-8 (a file edited on a UTF-8 system), anything else as Windows-1252,
// the 8-bit code page the key's files are written in. The five bytes that
// Windows-1252 leaves undefined keep their Latin-1 meaning (U+0081 and so on),
// so that no byte is lost.
QString decodificarNombre(QByteArrayView bytes);
// The same, the bytes' reading already known (motor::lecturaDeNombre).
QString decodificarNombre(QByteArrayView bytes, motor::LecturaDeNombre lectura);

// Whether decodificarNombre reads these bytes as Windows-1252: they are
// neither plain ASCII nor valid UTF-8.
bool seLeeComoWindows1252(QByteArrayView bytes);

// True for the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
bool esByteIndefinidoWindows1252(unsigned char byte);

// A text the engine gives as UTF-8, every character kept.
QString desdeUtf8(std::string_view utf8);

// The engine's views of the same bytes.
inline std::string_view comoVista(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}
