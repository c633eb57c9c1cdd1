#pragma once

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

// Text for a QTextStream, gathered in UTF-8 and handed over a piece at a
// time. The report on a key of many species runs to tens of megabytes: word
// by word through the stream's operators, each a conversion of its own, it
// cost more than the whole check. When the stream writes UTF-8 to a device,
// the pieces go to the device as they are.
class EscrituraTexto
{
public:
    explicit EscrituraTexto(QTextStream &salida);
    ~EscrituraTexto();
    EscrituraTexto(const EscrituraTexto &) = delete;
    EscrituraTexto &operator=(const EscrituraTexto &) = delete;

    // Text in UTF-8, as this program's literals are.
    EscrituraTexto &operator<<(std::string_view utf8)
    {
        m_bytes.append(utf8);
        if (m_bytes.size() >= kPieza)
            volcar(); // between two whole texts: never inside a character
        return *this;
    }
    EscrituraTexto &operator<<(const char *utf8) { return *this << std::string_view(utf8); }
    EscrituraTexto &operator<<(const QByteArray &utf8) { return *this << std::string_view(utf8); }
    EscrituraTexto &operator<<(char c) { return *this << std::string_view(&c, 1); }
    EscrituraTexto &operator<<(const QString &texto) { return *this << texto.toUtf8(); }
    template <std::integral Numero>
        requires(!std::same_as<Numero, char> && !std::same_as<Numero, bool>)
    EscrituraTexto &operator<<(Numero n)
    {
        char cifras[24];
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n).ptr;
        return *this << std::string_view(cifras, std::size_t(fin - cifras));
    }

    // Hands what is gathered to the stream.
    void volcar();

    // Lets escribir(QTextStream &) write to the stream itself, in its place
    // among the texts given here.
    template <typename Funcion>
    void enElFlujo(Funcion &&escribir)
    {
        volcar();
        escribir(m_salida);
        if (m_alDispositivo)
            m_salida.flush();
    }

private:
    static constexpr std::size_t kPieza = 1 << 16;

    QTextStream &m_salida;
    std::string m_bytes;
    bool m_alDispositivo;
};
