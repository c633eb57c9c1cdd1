#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// Reads the species code file forward, one line at a time, without ever holding
// more of it in memory than one buffer and the longest line.
//
// A line ends at CR LF, at a lone CR or at a lone LF; the end is never part of
// the line, and a line end at the very end of the file starts no further line.
// A UTF-8 byte-order mark at the start of the file is not part of the first line.
// Lines are handed out as raw bytes: the code characters are compared as bytes,
// and only names that are kept get decoded (decodificarNombre).
class LectorCodigos
{
public:
    // Opens the file for reading. Any failure (missing file or folder, a
    // directory, no permission) gives false; the reason is not examined.
    bool abrir(const QString &ruta);
    void cerrar();

    // True once every line has been returned. May read ahead to find out.
    bool alFinal()
    {
        // Inline for the common case, a line already in the buffer: this is
        // asked once for every line of the file.
        return (m_lfPendiente || disponibles() == 0) && alFinalTrasLeer();
    }

    // The next line, without its line end. Valid until the next call on this
    // reader. Only call when alFinal() is false.
    QByteArrayView siguienteLinea();

    // 1-based number of the line last returned.
    qint64 numeroLinea() const { return m_numeroLinea; }

    // Whether the file's bytes so far mixed more than one kind of line end.
    bool finesDeLineaMezclados() const;

    // How a line ends; Fin{} for a last line that has none.
    enum Fin : unsigned { CrLf = 1, Cr = 2, Lf = 4 };

    // The line end of the line last returned. A CR that is the last byte read
    // so far may still be the start of a CR LF: the next alFinal() settles it.
    Fin finDeLinea() const { return m_ultimoFin; }

private:
    qsizetype disponibles() const { return m_fin - m_inicio; }
    bool leerMas();
    void saltarLfPendiente();
    bool alFinalTrasLeer();
    QByteArrayView tomarLinea(qsizetype longitud, qsizetype longitudFin, Fin tipo);

    QFile m_fichero;
    QByteArray m_buffer;
    qsizetype m_inicio = 0;
    qsizetype m_fin = 0;
    bool m_agotado = true;
    bool m_lfPendiente = false; // a CR ended the buffer: an LF right after it belongs to it
    bool m_inicioFichero = true;
    qint64 m_numeroLinea = 0;
    unsigned m_finesVistos = 0;
    Fin m_ultimoFin{};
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

// Whether decodificarNombre reads these bytes as Windows-1252: they are
// neither plain ASCII nor valid UTF-8.
bool seLeeComoWindows1252(QByteArrayView bytes);

// True for the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
bool esByteIndefinidoWindows1252(unsigned char byte);
