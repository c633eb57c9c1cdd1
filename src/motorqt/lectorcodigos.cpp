#include "lectorcodigos.h"

#include "decodificacion.h"

#include <QFile>
#include <QStringDecoder>

const char *escaneoDeLineas()
{
    return motor::escaneoDeLineas();
}

bool LectorCodigos::abrir(const QString &ruta)
{
    return m_lector.abrirFichero(QFile::encodeName(ruta).toStdString());
}

void LectorCodigos::abrirEnMemoria(QByteArrayView contenido)
{
    m_lector.abrirMemoria(comoVista(contenido));
}

bool esByteIndefinidoWindows1252(unsigned char byte)
{
    return motor::esByteIndefinidoWindows1252(byte);
}

bool seLeeComoWindows1252(QByteArrayView bytes)
{
    return motor::seLeeComoWindows1252(comoVista(bytes));
}

QString desdeUtf8(std::string_view utf8)
{
    // ASCII, the usual name, is also Latin-1, which Qt converts fastest.
    if (motor::esAscii(utf8))
        return QString::fromLatin1(utf8.data(), qsizetype(utf8.size()));
    // QString::fromUtf8 drops a byte-order mark at the start, which in a name
    // is one of its characters.
    if (!utf8.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                           | QStringDecoder::Flag::ConvertInitialBom);
    return decodificador.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

QString decodificarNombre(QByteArrayView bytes)
{
    return decodificarNombre(bytes, motor::lecturaDeNombre(comoVista(bytes)));
}

QString decodificarNombre(QByteArrayView bytes, motor::LecturaDeNombre lectura)
{
    // Nearly every name is ASCII or Windows-1252 that Latin-1 spells alike:
    // Qt widens such bytes at once, with no UTF-8 text in between.
    if (motor::seLeeComoLatin1(comoVista(bytes), lectura))
        return QString::fromLatin1(bytes);
    return desdeUtf8(motor::decodificarNombre(comoVista(bytes)));
}
