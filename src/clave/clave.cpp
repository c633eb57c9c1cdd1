/*
 * Holds a key in memory and writes it back as bytes. A species is a name and a list of
 * combinations, one code per characteristic, and its answers are per-characteristic bitmasks taken
 * as the union of those codes. Setting answers rebuilds the list as the full product of the masks,
 * so list and masks stay in step. Kept-aside lines carry a posicion that the species edits shift,
 * so that each line keeps its place between species. bytes() computes the file's exact size first,
 * then fills it record by record, one CRLF-ended line per combination.
 */
#include "clave.h"

#include "decodificacion.h"
#include "determinacion.h"
#include "lectorcodigos.h"
#include "paginasgrandes.h"
#include "tabla.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

// --- Combinacion -----------------------------------------------------------

QByteArray Combinacion::comoTexto() const
{
    // One digit per characteristic, '0' plus the code: codes 2,0,1,… give "201…".
    QByteArray texto(kNumCaracteristicas, Qt::Uninitialized);
    for (int i = 0; i < kNumCaracteristicas; ++i)
        texto[i] = char('0' + codigos[size_t(i)]);
    return texto;
}

std::optional<Combinacion> Combinacion::deTexto(QByteArrayView seisCodigos)
{
    Combinacion c;
    if (!deTexto(seisCodigos, c))
        return std::nullopt;
    return c;
}

bool Combinacion::deTexto(QByteArrayView seisCodigos, Combinacion &c)
{
    // Only the first characters are read, so a whole record line, with its separator and name
    // behind the codes, is accepted too.
    if (seisCodigos.size() < kNumCaracteristicas)
        return false;
    // Fetched once for every call. A negative code means the character is no answer of that
    // characteristic and rejects the text; c may by then already hold the codes read before it.
    static const motor::EspacioCodigos &espacio = motor::espacioDeCodigos();
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        const int codigo = espacio.codigo(i, seisCodigos[i]);
        if (codigo < 0)
            return false;
        c.codigos[size_t(i)] = quint8(codigo);
    }
    return true;
}

int numRespuestas(int caracteristica)
{
    // "¿?" heads every list and is no answer.
    return int(caracteristicas()[size_t(caracteristica)].respuestas.size()) - 1;
}

ConjuntoRespuestas todasLasRespuestas(int caracteristica)
{
    // One bit per answer: with 4 answers, (1 << 4) - 1 gives 0b1111.
    return (1u << numRespuestas(caracteristica)) - 1;
}

namespace {

// Whether bytesDeNombre(nombre) is the name's Latin-1 bytes: every character
// has the same byte in Latin-1 and Windows-1252, and those bytes read back as
// the name. buffer, reused from name to name, spares an allocation each.
bool seGuardaEnLatin1(QStringView nombre, std::string &buffer)
{
    // ASCII passes at once; characters from 0x80 to 0x9F or past 0xFF fail, since for those
    // Latin-1 has no byte or Windows-1252 reads another character.
    bool ascii = true;
    for (const QChar c : nombre) {
        if (c.unicode() < 0x80)
            continue;
        if (c.unicode() < 0xA0 || c.unicode() >= 0x100)
            return false;
        ascii = false;
    }
    if (ascii)
        return true;
    // Otherwise the Latin-1 bytes are built and must read back, through the motor's own reading,
    // as this same name.
    buffer.resize(size_t(nombre.size()));
    for (qsizetype i = 0; i < nombre.size(); ++i)
        buffer[size_t(i)] = char(nombre[i].unicode());
    return motor::seLeeComoLatin1(buffer, motor::lecturaDeNombre(buffer));
}

} // namespace

QByteArray bytesDeNombre(const QString &nombre)
{
    // Nearly every name is saved in Latin-1's bytes: checking that they read
    // back as the name is a scan, where the general way encodes the name to
    // UTF-8, looks up each character and decodes it again, and a save of
    // hundreds of thousands of species would spend most of its time there.
    std::string buffer;
    if (seGuardaEnLatin1(nombre, buffer))
        return nombre.toLatin1();
    // Any other name goes through the motor's general encoding, by way of UTF-8.
    const std::string bytes = motor::bytesDeNombre(nombre.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// --- Especie ---------------------------------------------------------------

QByteArray Especie::bytesNombre() const
{
    return bytesDeNombre(nombre);
}

RespuestasPorCaracteristica Especie::respuestas() const
{
    RespuestasPorCaracteristica r{};
    // Each combination sets its code's bit in every characteristic's mask.
    for (const Combinacion &c : combinaciones) {
        for (size_t i = 0; i < r.size(); ++i)
            r[i] |= 1u << c.codigos[i];
    }
    return r;
}

bool Especie::esProductoCompleto() const
{
    // No combination is held twice, so the counts tell.
    qsizetype tamano = 1;
    // Masks holding 2, 1 and 3 answers, the rest one each, give 6: the species is complete with
    // exactly six combinations. With none at all, every mask is empty, the product is 0 and this
    // returns true.
    for (const ConjuntoRespuestas r : respuestas())
        tamano *= std::popcount(r);
    return tamano == combinaciones.size();
}

QList<Combinacion> Especie::productoCompleto() const
{
    return producto(respuestas());
}

Especie Especie::nueva(const QString &nombre)
{
    Especie e;
    e.nombre = nombre;
    // One all-zero combination so the species has a record, with every characteristic's bit set as
    // unanswered.
    e.combinaciones.append(Combinacion{});
    e.sinResponder = (1u << kNumCaracteristicas) - 1;
    return e;
}

QList<Combinacion> producto(const RespuestasPorCaracteristica &respuestas)
{
    // Starts from one blank combination and, characteristic by characteristic, branches each
    // partial one into every answer in that mask, so earlier characteristics vary slowest. An
    // empty mask anywhere leaves the result empty.
    QList<Combinacion> lista{Combinacion{}};
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        QList<Combinacion> siguiente;
        for (const Combinacion &base : std::as_const(lista)) {
            // Bits at or past the characteristic's answer count are never used.
            for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
                if (!(respuestas[size_t(i)] & (1u << codigo)))
                    continue;
                Combinacion c = base;
                c.codigos[size_t(i)] = quint8(codigo);
                siguiente.append(c);
            }
        }
        lista = std::move(siguiente);
    }
    return lista;
}

// --- LineaApartada ---------------------------------------------------------

std::optional<LineaApartada::Motivo> LineaApartada::motivoDe(QByteArrayView linea)
{
    // Every class but Registro is a reason to keep the line aside; a record line has none.
    switch (motor::clasificarLinea({linea.data(), std::size_t(linea.size())})) {
    case motor::ClaseDeLinea::Vacia: return Motivo::Vacia;
    case motor::ClaseDeLinea::Corta: return Motivo::Corta;
    case motor::ClaseDeLinea::CodigoFueraDeRango: return Motivo::CodigoFueraDeRango;
    case motor::ClaseDeLinea::AsteriscoGuardado: return Motivo::AsteriscoGuardado;
    case motor::ClaseDeLinea::Registro: break;
    }
    return std::nullopt;
}

// --- Clave: species --------------------------------------------------------

int Clave::indiceDe(const QString &nombre) const
{
    // Names are compared exactly, case included; -1 when none matches.
    for (int i = 0; i < m_especies.size(); ++i) {
        if (m_especies[i].nombre == nombre)
            return i;
    }
    return -1;
}

qint64 Clave::numRegistros() const
{
    qint64 n = 0;
    for (const Especie &e : m_especies)
        n += e.combinaciones.size();
    return n;
}

namespace {

// A line end inside a name would split its records in two lines.
bool cabeEnUnaLinea(QStringView texto)
{
    return !texto.contains(u'\r') && !texto.contains(u'\n');
}

} // namespace

Clave Clave::deEspecies(QList<Especie> especies)
{
    Clave clave;
    clave.m_especies = std::move(especies);
    return clave;
}

bool Clave::insertarEspecie(int indice, Especie especie)
{
    // A name already taken, or one holding a line end, is refused and nothing changes.
    if (indiceDe(especie.nombre) >= 0 || !cabeEnUnaLinea(especie.nombre))
        return false;
    for (LineaApartada &l : m_apartadas) {
        // A line whose posicion is the insert index stays before the new species; only later ones
        // move along.
        if (l.posicion > indice)
            ++l.posicion;
    }
    m_especies.insert(indice, std::move(especie));
    return true;
}

EspecieQuitada Clave::quitarEspecie(int indice)
{
    EspecieQuitada quitada;
    quitada.indice = indice;
    quitada.especie = m_especies.takeAt(indice);
    for (int a = 0; a < m_apartadas.size(); ++a) {
        LineaApartada &l = m_apartadas[a];
        // The lines right behind the removed species are remembered, so that reponerEspecie puts
        // them back behind it rather than before the next one.
        if (l.posicion == indice + 1)
            quitada.apartadasDetras.append(a);
        if (l.posicion > indice)
            --l.posicion;
    }
    return quitada;
}

void Clave::reponerEspecie(const EspecieQuitada &quitada)
{
    // The insertion leaves the remembered lines at indice, ahead of the species, so they are set
    // back to indice + 1.
    insertarEspecie(quitada.indice, quitada.especie);
    for (const int a : quitada.apartadasDetras)
        m_apartadas[a].posicion = quitada.indice + 1;
}

bool Clave::renombrarEspecie(int indice, const QString &nombre)
{
    const int otra = indiceDe(nombre);
    // Keeping the species' own name is allowed; another species' name or a line end is refused.
    if ((otra >= 0 && otra != indice) || !cabeEnUnaLinea(nombre))
        return false;
    m_especies[indice].nombre = nombre;
    return true;
}

bool Clave::duplicarEspecie(int indice, const QString &nombre)
{
    Especie copia = m_especies.at(indice);
    copia.nombre = nombre;
    copia.lineaOrigen = 0;
    // The copy goes right behind its original and fails, changing nothing, on a name already
    // taken.
    return insertarEspecie(indice + 1, std::move(copia));
}

void Clave::moverEspecie(int desde, int hasta)
{
    m_especies.move(desde, hasta);
}

QList<int> Clave::ordenPorNombre() const
{
    QList<int> indices(m_especies.size());
    std::iota(indices.begin(), indices.end(), 0);
    // As a Spanish reader orders names: accents and case after the letter.
    const QCollator orden(QLocale(QLocale::Spanish, QLocale::Spain));
    // Stable: names the collator calls equal keep their present order.
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        return orden.compare(m_especies[a].nombre, m_especies[b].nombre) < 0;
    });
    return indices;
}

void Clave::reordenar(const QList<int> &orden)
{
    QList<Especie> nuevas;
    nuevas.reserve(orden.size());
    for (const int i : orden)
        nuevas.append(m_especies.at(i));
    m_especies = std::move(nuevas);
}

// --- Clave: combinations ---------------------------------------------------

void Clave::ponerRespuestas(int especie, int caracteristica, ConjuntoRespuestas respuestas)
{
    RespuestasPorCaracteristica r = m_especies[especie].respuestas();
    // Bits beyond the characteristic's answers are dropped. An empty set leaves the species
    // untouched, since the product would hold no combination.
    r[size_t(caracteristica)] = respuestas & todasLasRespuestas(caracteristica);
    if (r[size_t(caracteristica)] == 0)
        return;
    // The list becomes the whole product: a species holding only part of it gains the rest, and
    // the order is the product's.
    m_especies[especie].combinaciones = producto(r);
    m_especies[especie].sinResponder &= ~(1u << caracteristica);
}

void Clave::completarProducto(int especie)
{
    Especie &e = m_especies[especie];
    // The combinations it has keep their order; the missing ones follow.
    QList<Combinacion> todas = e.combinaciones;
    for (const Combinacion &c : e.productoCompleto()) {
        if (!todas.contains(c))
            todas.append(c);
    }
    e.combinaciones = std::move(todas);
}

bool Clave::anadirCombinacion(int especie, const Combinacion &combinacion)
{
    QList<Combinacion> &lista = m_especies[especie].combinaciones;
    // A combination already held is refused, so the list keeps no duplicate.
    if (lista.contains(combinacion))
        return false;
    // Before the first greater one: an ascending list stays ascending.
    const auto donde = std::find_if(lista.begin(), lista.end(),
                                    [&](const Combinacion &c) { return combinacion < c; });
    lista.insert(donde, combinacion);
    return true;
}

bool Clave::quitarCombinacion(int especie, const Combinacion &combinacion)
{
    QList<Combinacion> &lista = m_especies[especie].combinaciones;
    // The last combination is never removed here; false also when the combination is not held.
    if (lista.size() <= 1)
        return false;
    return lista.removeOne(combinacion);
}

void Clave::ponerCombinaciones(int especie, const QList<Combinacion> &combinaciones)
{
    // An empty list is ignored.
    if (!combinaciones.isEmpty())
        m_especies[especie].combinaciones = combinaciones;
}

// --- Clave: lines kept aside -----------------------------------------------

ArregloApartada Clave::arreglarApartada(int indice, const QByteArray &texto)
{
    ArregloApartada arreglo;
    // A text holding a line end changes nothing.
    if (texto.contains('\r') || texto.contains('\n'))
        return arreglo;
    // Still no record: the line stays aside, with the new bytes and reason.
    if (const auto motivo = LineaApartada::motivoDe(texto)) {
        m_apartadas[indice].bytes = texto;
        m_apartadas[indice].motivo = *motivo;
        return arreglo;
    }
    // motivoDe found no reason, so the text parses as a record; the dereference below relies on
    // it.
    const LineaApartada linea = quitarApartada(indice);
    const Combinacion combinacion = *Combinacion::deTexto(texto);
    const QByteArrayView bytesNombre = nombreDeRegistro(texto);
    const QString nombre = decodificarNombre(bytesNombre);
    arreglo.especie = indiceDe(nombre);
    // A species of that name exists: the combination joins it in ascending place, and one it
    // already holds is dropped.
    if (arreglo.especie >= 0) {
        arreglo.tipo = ArregloApartada::Tipo::AnadidaAEspecie;
        anadirCombinacion(arreglo.especie, combinacion);
        return arreglo;
    }
    Especie nueva;
    nueva.nombre = nombre;
    // The separator is the byte right after the codes, kept as the line had it.
    nueva.separador = texto.at(kNumCaracteristicas);
    nueva.combinaciones.append(combinacion);
    nueva.lineaOrigen = linea.lineaOrigen;
    // Where the line stood, after the other kept-aside lines that preceded it.
    arreglo.tipo = ArregloApartada::Tipo::EspecieNueva;
    arreglo.especie = linea.posicion;
    m_especies.insert(linea.posicion, std::move(nueva));
    for (int a = 0; a < m_apartadas.size(); ++a) {
        LineaApartada &l = m_apartadas[a];
        if (l.posicion > linea.posicion || (l.posicion == linea.posicion && a >= indice))
            ++l.posicion;
    }
    return arreglo;
}

LineaApartada Clave::quitarApartada(int indice)
{
    return m_apartadas.takeAt(indice);
}

void Clave::reponerApartada(int indice, const LineaApartada &linea)
{
    m_apartadas.insert(indice, linea);
}

// --- Clave: the file -------------------------------------------------------

QByteArray Clave::bytes() const
{
    // Sized exactly first and then filled: this writes every record of a
    // file of millions on each save. Nearly every name is written as its
    // Latin-1 bytes straight from its text; only the others are encoded
    // aside, in list order.
    std::vector<bool> enLatin1(size_t(m_especies.size()));
    QList<QByteArray> otros;
    std::string buffer;
    // Three bytes for the UTF-8 byte order mark when the file had one.
    qsizetype tamano = m_datos.bomUtf8 ? 3 : 0;
    for (qsizetype i = 0; i < m_especies.size(); ++i) {
        const Especie &e = m_especies[i];
        qsizetype bytesNombre = e.nombre.size();
        enLatin1[size_t(i)] = seGuardaEnLatin1(e.nombre, buffer);
        if (!enLatin1[size_t(i)]) {
            otros.append(bytesDeNombre(e.nombre));
            bytesNombre = otros.last().size();
        }
        // Each record holds the codes, one separator byte, the name and CRLF; a Latin-1 name takes
        // one byte per character, so its length is the character count.
        tamano += e.combinaciones.size() * (kNumCaracteristicas + 3 + bytesNombre);
    }
    for (const LineaApartada &l : m_apartadas)
        tamano += l.bytes.size() + 2;

    QByteArray salida(tamano, Qt::Uninitialized);
    pedirPaginasGrandes(salida.data(), tamano);
    char *p = salida.data();
    const auto poner = [&p](QByteArrayView bytes) {
        if (!bytes.isEmpty())
            std::memcpy(p, bytes.data(), size_t(bytes.size()));
        p += bytes.size();
    };
    const auto terminarLinea = [&p] {
        *p++ = '\r';
        *p++ = '\n';
    };
    if (m_datos.bomUtf8)
        poner("\xEF\xBB\xBF");
    qsizetype otro = 0;
    recorrerLineas([&](TramoDeClave tramo, int i) {
        if (tramo == TramoDeClave::Apartada) {
            poner(m_apartadas[i].bytes);
            terminarLinea();
            return;
        }
        const Especie &e = m_especies[i];
        // The name is made once; its other records copy it.
        QByteArrayView nombre;
        if (!enLatin1[size_t(i)])
            nombre = otros[otro++];
        for (const Combinacion &c : e.combinaciones) {
            for (const quint8 codigo : c.codigos)
                *p++ = char('0' + codigo);
            *p++ = e.separador;
            // The first record of a Latin-1 name writes each character's low byte in place and
            // points nombre at it; later records copy from there.
            if (enLatin1[size_t(i)] && nombre.isNull()) {
                const QChar *letras = e.nombre.constData();
                for (qsizetype k = 0; k < e.nombre.size(); ++k)
                    p[k] = char(letras[k].unicode());
                nombre = QByteArrayView(p, e.nombre.size());
                p += e.nombre.size();
            } else {
                poner(nombre);
            }
            terminarLinea();
        }
    });
    // Landing exactly on the end shows the size computed above matches the bytes written.
    Q_ASSERT(p == salida.constData() + salida.size());
    return salida;
}
