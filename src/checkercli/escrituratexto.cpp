/*
 * Sets up, fills out and empties the UTF-8 buffer of EscrituraTexto. Bytes go straight to the
 * device only when the stream has one, encodes UTF-8 and writes no byte order mark; otherwise they
 * are decoded back into the stream.
 */
#include "escrituratexto.h"

#include <QIODevice>

EscrituraTexto::EscrituraTexto(QTextStream &salida)
    : m_salida(salida),
      m_alDispositivo(salida.device() && salida.encoding() == QStringConverter::Utf8
                      && !salida.generateByteOrderMark())
{
    m_bytes.reserve(kPieza + 1024);
    if (m_alDispositivo)
        m_salida.flush(); // what the stream holds goes first
}

EscrituraTexto::~EscrituraTexto()
{
    volcar();
}

void EscrituraTexto::volcar()
{
    if (m_bytes.empty())
        return;
    if (m_alDispositivo)
        m_salida.device()->write(m_bytes.data(), qint64(m_bytes.size()));
    else
        m_salida << QString::fromUtf8(m_bytes.data(), qsizetype(m_bytes.size()));
    m_bytes.clear();
}
