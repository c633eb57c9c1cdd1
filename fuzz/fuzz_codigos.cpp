// libFuzzer target: arbitrary bytes as codigos.dat, and an arbitrary choice of
// the six answers, through the reader and the determination.
//
// Input layout:
//   byte 0-5  the answer shown by each drop-down: an index into its answer
//             list, or, for the values past the list, a text that is none of
//             its answers (a near miss with a trailing space, or the empty text)
//   byte 6    placement: when its three high bits are set, the code file
//             starts with one long filler line, so that the rest lands on the
//             reader's first buffer edge less the low five bits
//   byte 7-   the bytes of codigos.dat
//
// Every run checks the result against a plain model of the file's rules:
// lines end at CR LF, CR or LF; a leading byte-order mark is dropped; lines
// shorter than seven bytes are skipped; a record matches when each Patron
// character is "*" or equals the record's; a name whose text equals the one
// listed last is skipped. The summary is empty exactly when the list holds only the
// no-result entry, and otherwise counts the list.

#include "caracteristicas.h"
#include "comun.h"
#include "determinacion.h"
#include "lectorcodigos.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdint>

namespace {

constexpr qsizetype kCabecera = kNumCaracteristicas + 1;
// Must match the reader's block size for the placement byte to hit its edge.
constexpr qsizetype kBloqueLector = 1 << 20;

struct Eleccion {
    TextosMostrados textos;
    QString patronEsperado; // the codes of the texts that are real answers
};

Eleccion elegirRespuestas(const uint8_t *bytes, size_t tam)
{
    Eleccion e;
    for (const Caracteristica &c : caracteristicas()) {
        const qsizetype i = c.posicion - 1;
        const qsizetype n = c.respuestas.size();
        const qsizetype k = size_t(i) < tam ? bytes[i] % (n + 2) : 0;
        if (k < n) {
            e.textos[i] = c.respuestas[k];
            e.patronEsperado += Caracteristica::codigoDeIndice(k);
        } else {
            e.textos[i] = k == n ? c.respuestas.last() + u' ' : QString();
        }
    }
    return e;
}

// The lines of a file as the reader must see them.
QList<QByteArrayView> lineasModelo(QByteArrayView datos, bool inicioDelFichero)
{
    if (inicioDelFichero && datos.startsWith("\xEF\xBB\xBF"))
        datos = datos.sliced(3);
    QList<QByteArrayView> lineas;
    const char *p = datos.data();
    const char *const fin = p + datos.size();
    const char *inicio = p;
    for (; p != fin; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        lineas.append(QByteArrayView(inicio, p));
        if (*p == '\r' && p + 1 != fin && p[1] == '\n')
            ++p;
        inicio = p + 1;
    }
    if (inicio != fin)
        lineas.append(QByteArrayView(inicio, fin));
    return lineas;
}

bool coincideModelo(const QByteArray &patron, QByteArrayView linea)
{
    for (qsizetype i = 0; i < kNumCaracteristicas; ++i) {
        if (i >= patron.size())
            return false; // an empty Patron character never equals a record's
        if (patron[i] != '*' && patron[i] != linea[i])
            return false;
    }
    return true;
}

// A decoded name is the bytes' own UTF-8 text, or one character per byte in
// which every byte outside 0x80-0x9F keeps its Latin-1 meaning.
void comprobarNombre(QByteArrayView bytes, const QString &nombre)
{
    if (nombre.toUtf8() == bytes)
        return;
    if (nombre.size() != bytes.size())
        fallo("a name decoded as neither UTF-8 nor one character per byte");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t c = nombre[i].unicode();
        if ((b < 0x80 || b >= 0xA0) ? c != b : c < 0x80)
            fallo("a byte of a Windows-1252 name decoded wrongly");
    }
}

// codigos.dat: an optional filler line that ends just before the
// reader's first buffer edge, then the fuzzer's bytes.
struct Fichero {
    qsizetype relleno = 0; // bytes of the filler line, its LF included
    QByteArrayView resto;

    QByteArrayView lineaDeRelleno() const;
    QList<QByteArrayView> lineas() const;
};

// The filler line: a record that matches only when all six are unanswered,
// whose name opens with a UTF-8 "é" so that decoding it takes the library's
// fast path rather than a byte-by-byte look for non-ASCII bytes.
const QByteArray &equis()
{
    static const QByteArray x = [] {
        QByteArray linea(kBloqueLector, 'x');
        linea.replace(0, 9, "xxxxxx \xC3\xA9");
        return linea;
    }();
    return x;
}

QByteArrayView Fichero::lineaDeRelleno() const
{
    return QByteArrayView(equis().constData(), relleno - 1);
}

QList<QByteArrayView> Fichero::lineas() const
{
    if (relleno == 0)
        return lineasModelo(resto, true);
    return QList<QByteArrayView>{lineaDeRelleno()} + lineasModelo(resto, false);
}

Fichero ficheroDe(const uint8_t *bytes, size_t tam)
{
    Fichero f;
    if (tam > size_t(kCabecera))
        f.resto = QByteArrayView(bytes + kCabecera, qsizetype(tam - kCabecera));
    // One input in eight, so that the slower long file stays the exception.
    const uint8_t colocacion = tam > size_t(kNumCaracteristicas) ? bytes[kNumCaracteristicas] : 0;
    if ((colocacion & 0xE0) == 0xE0)
        f.relleno = kBloqueLector - (colocacion & 0x1F);
    return f;
}

QList<QByteArrayView> nombresModelo(const QByteArray &patron, const Fichero &fichero)
{
    QList<QByteArrayView> nombres;
    for (const QByteArrayView linea : fichero.lineas()) {
        if (linea.size() < kLongitudMinimaRegistro || !coincideModelo(patron, linea))
            continue;
        const QByteArrayView nombre = linea.sliced(kLongitudMinimaRegistro);
        // Names are compared as the texts they decode to: other bytes can
        // spell the same name (Windows-1252 and UTF-8).
        if (nombres.isEmpty() || decodificarNombre(nombres.last()) != decodificarNombre(nombre))
            nombres.append(nombre);
    }
    return nombres;
}

// Rewrites codigos.dat; a filler of the same length as last time is kept and
// only what follows it is rewritten.
void escribir(const QString &ruta, const Fichero &fichero)
{
    static qsizetype rellenoEscrito = -1;
    QFile f(ruta);
    bool bien;
    if (fichero.relleno > 0 && fichero.relleno == rellenoEscrito) {
        bien = f.open(QIODevice::ReadWrite) && f.resize(fichero.relleno) && f.seek(fichero.relleno);
    } else {
        const QByteArrayView linea = fichero.relleno > 0 ? fichero.lineaDeRelleno() : QByteArrayView();
        bien = f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && f.write(linea.data(), linea.size()) == linea.size()
            && (fichero.relleno == 0 || f.write("\n", 1) == 1);
    }
    bien = bien && f.write(fichero.resto.data(), fichero.resto.size()) == fichero.resto.size();
    rellenoEscrito = bien ? fichero.relleno : -1;
    if (!bien)
        fallo("cannot write codigos.dat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t tam)
{
    const Eleccion eleccion = elegirRespuestas(bytes, tam);
    const Fichero fichero = ficheroDe(bytes, tam);
    escribir(carpetaDelProceso() + kFicheroCodigos, fichero);

    const Determinacion d = determinar(eleccion.textos, carpetaDelProceso());

    if (d.estado != Determinacion::Estado::Hecha)
        fallo("a readable file was reported as missing");
    if (construirPatron(eleccion.textos) != eleccion.patronEsperado)
        fallo("the Patron differs from the chosen answers' codes");
    if (d.lista.isEmpty())
        fallo("an empty list");
    const bool sinResultados = d.resumen.isEmpty();
    if (sinResultados && d.lista != QStringList{kEntradaSinResultados})
        fallo("an empty summary beside a list of species");
    if (!sinResultados && d.resumen != resumenDeCuenta(d.lista.size()))
        fallo("a summary that does not count the list");

    const QList<QByteArrayView> nombres =
        nombresModelo(eleccion.patronEsperado.toLatin1(), fichero);
    if (sinResultados ? !nombres.isEmpty() : nombres.size() != d.lista.size())
        fallo("the list and the file's matching records differ in number");
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        if (d.lista[i] != decodificarNombre(nombres[i]))
            fallo("an entry that is not the decoded name of its record");
        comprobarNombre(nombres[i], d.lista[i]);
    }
    return 0;
}
