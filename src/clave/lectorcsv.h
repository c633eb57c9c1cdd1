#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// Reading a spreadsheet saved as CSV into rows of fields, each where it
// stands in the file, before anything is made of them.

struct CampoCsv {
    QString texto;
    qint64 linea = 0;
    int columna = 0;
};
using FilaCsv = QList<CampoCsv>;

// Splits the text into rows of fields as spreadsheets write them: a field in
// double quotes may hold the separator, line ends and doubled quotes.
class LectorCsv
{
public:
    LectorCsv(const QString &texto, QChar separador) : m_texto(texto), m_separador(separador) {}

    bool alFinal() const { return m_pos >= m_texto.size(); }

    // The next row; sin cerrar is set to the field whose quotes never close.
    FilaCsv siguienteFila(std::optional<CampoCsv> &sinCerrar)
    {
        FilaCsv fila;
        for (;;) {
            CampoCsv c{{}, m_linea, int(fila.size()) + 1};
            if (m_pos < m_texto.size() && m_texto[m_pos] == u'"') {
                if (!leerCitado(c.texto)) {
                    sinCerrar = c;
                    return fila;
                }
            }
            while (m_pos < m_texto.size() && m_texto[m_pos] != m_separador && !esFin(m_texto[m_pos]))
                c.texto += m_texto[m_pos++];
            fila.append(c);
            if (m_pos >= m_texto.size())
                return fila;
            if (m_texto[m_pos] == m_separador) {
                ++m_pos;
                continue;
            }
            saltarFin();
            return fila;
        }
    }

private:
    static bool esFin(QChar c) { return c == u'\r' || c == u'\n'; }

    void saltarFin()
    {
        if (m_texto[m_pos] == u'\r' && m_pos + 1 < m_texto.size() && m_texto[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
        ++m_linea;
    }

    bool leerCitado(QString &texto)
    {
        ++m_pos;
        while (m_pos < m_texto.size()) {
            const QChar c = m_texto[m_pos];
            if (c == u'"') {
                if (m_pos + 1 < m_texto.size() && m_texto[m_pos + 1] == u'"') {
                    texto += u'"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return true;
            }
            if (c == u'\n' || (c == u'\r' && !(m_pos + 1 < m_texto.size() && m_texto[m_pos + 1] == u'\n')))
                ++m_linea;
            texto += c;
            ++m_pos;
        }
        return false;
    }

    const QString &m_texto;
    QChar m_separador;
    qsizetype m_pos = 0;
    qint64 m_linea = 1;
};

// The separator the header row uses: spreadsheets set to a decimal comma
// write ";".
QChar separadorDe(const QString &texto);

// The file's text: UTF-8 with or without a byte-order mark, else the
// Windows code page a spreadsheet saves in.
QString textoDeCsv(QByteArrayView contenido);
