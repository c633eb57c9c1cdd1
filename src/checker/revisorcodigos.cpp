/*
 * Checks a key's code file line by line and records findings. revisarLineas drives a LectorCodigos
 * and passes each line to revisarLinea. There the record's species is found by name (especieDe,
 * buscarOAnadir); revisarCodigos then validates the six code positions, checks for repeats through
 * m_registrosVistos, keeps valid combinations and feeds m_listados. m_lectura.especies, m_textos
 * and m_bytes/m_finDeBytes share one index per species and grow together. After the last line,
 * file-wide checks run; anotarEspaciosEnNombres is called separately with the species already
 * explained.
 */
#include "revisorcodigos.h"

#include "determinacion.h"
#include "especies.h"
#include "lectorcodigos.h"
#include "nombres.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {


// Any value other than CrLf or Cr is named as LF.
QString nombreDeFin(unsigned fin)
{
    switch (fin) {
    case LectorCodigos::CrLf: return QStringLiteral("CR LF");
    case LectorCodigos::Cr: return QStringLiteral("CR solo");
    default: return QStringLiteral("LF solo");
    }
}

// What a code position holds, as an author reads it: "un espacio", "la
// letra «a»", "el byte 0xC3".
QString textoDeByte(char byte)
{
    // Cast first so that bytes above 0x7F compare as 128–255 rather than as negative values.
    const auto b = static_cast<unsigned char>(byte);
    if (b == ' ')
        return QStringLiteral("un espacio");
    if (b == '\t')
        return QStringLiteral("un tabulador");
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))
        return QStringLiteral("la letra «%1»").arg(QChar(b));
    if (b >= '0' && b <= '9')
        return QStringLiteral("la cifra «%1»").arg(QChar(b));
    // This covers the other printable ASCII characters. Control and non-ASCII bytes fall through
    // to hex, so 0xC3 gives «el byte 0xC3».
    if (b >= 0x21 && b < 0x7F)
        return QStringLiteral("el carácter «%1»").arg(QChar(b));
    return QStringLiteral("el byte 0x") + QString::number(b, 16).toUpper();
}

// Adds c to the ascending list unless it is there.
void anotarCombinacion(QList<int> &combinaciones, int c)
{
    // A species' records mostly come in the order they were written: the
    // last one is the likeliest place.
    if (!combinaciones.isEmpty() && combinaciones.last() < c) {
        combinaciones.append(c);
        return;
    }
    // Otherwise a binary search finds the place. A value already present is not inserted again, so
    // the list stays ascending and free of duplicates.
    const auto donde = std::lower_bound(combinaciones.cbegin(), combinaciones.cend(), c);
    if (donde == combinaciones.cend() || *donde != c)
        combinaciones.insert(donde - combinaciones.cbegin(), c);
}

bool codigosValidos(const EspacioCodigos &espacio, QByteArrayView codigos)
{
    // Reads the first kNumCaracteristicas bytes, so the view must be at least that long.
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (espacio.codigo(i, codigos[i]) < 0)
            return false;
    }
    return true;
}

// When the first code position that holds no code is explained by a code
// too few or too many before the separator, says so; an empty text when the
// record does not look shifted.
QString pistaDeDesplazamiento(const EspacioCodigos &espacio, QByteArrayView registro,
                              int primeraNoValida)
{
    // Too few: the separator came early, after the codes that are there.
    if (registro[primeraNoValida] == ' ') {
        // Example: a space at index 4 means codes 0–3 were written. 6 − 4 = 2 codes are missing,
        // and the message gives position 5.
        const int faltan = kNumCaracteristicas - primeraNoValida;
        return faltan == 1
            ? QStringLiteral("; parece que falta un código: el separador está en la posición %1")
                  .arg(primeraNoValida + 1)
            : QStringLiteral("; parece que faltan %1 códigos: el separador está en la posición %2")
                  .arg(faltan)
                  .arg(primeraNoValida + 1);
    }
    // Too many: without one of the characters up to here the record has six
    // valid codes and a space as its separator.
    if (registro.size() > kLongitudMinimaRegistro) {
        // Removes, one at a time, each character up to the first invalid one from the first
        // kLongitudMinimaRegistro + 1 bytes. If the rest has valid codes followed by a space, one
        // extra character explains the shift. The size test above makes first() valid.
        for (int sobra = 0; sobra <= primeraNoValida; ++sobra) {
            QByteArray sin = registro.first(kLongitudMinimaRegistro + 1).toByteArray();
            sin.remove(sobra, 1);
            if (sin[kNumCaracteristicas] == ' ' && codigosValidos(espacio, sin))
                return QStringLiteral("; parece que sobra un código: el separador está en la "
                                      "posición %1").arg(kLongitudMinimaRegistro + 1);
        }
    }
    return {};
}

// A name's text (UTF-8) as names that differ only in case or spaces share
// it: Qt's simplified().toCaseFolded(). Most names are ASCII and lower-case
// Latin-1 letters, which fold to themselves and hold no other space than
// ASCII's; those are folded here in one pass, cheaper than Qt's two over a
// key of many species.
void formaComparable(std::string_view texto, std::string &forma)
{
    // Never longer than the text.
    forma.resize(texto.size());
    // fin writes into forma's own buffer. Each input byte yields at most one output byte, and a
    // run of spaces yields one, so the output never outruns the input.
    char *fin = forma.data();
    bool espacio = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        if (b == ' ' || (b >= '\t' && b <= '\r')) {
            // A space run marks a pending space only after some output, so leading spaces are
            // dropped. Trailing spaces are never written, because the pending space is emitted
            // only before the next character.
            espacio = fin != forma.data();
            continue;
        }
        // U+00DF to U+00FF: 0xC3 0x9F to 0xC3 0xBF.
        const bool minusculaLatina = b == 0xC3 && i + 1 < texto.size()
                                     && static_cast<unsigned char>(texto[i + 1]) >= 0x9F;
        // Any other non-ASCII byte hands the whole text to Qt, and the partial output is
        // discarded.
        if (b >= 0x80 && !minusculaLatina) {
            forma = QString::fromUtf8(texto.data(), qsizetype(texto.size()))
                        .simplified()
                        .toCaseFolded()
                        .toStdString();
            return;
        }
        if (espacio)
            *fin++ = ' ';
        espacio = false;
        // For a two-byte letter such as é, 0xC3 is copied and i advances, so the next line copies
        // the second byte unchanged.
        if (minusculaLatina)
            *fin++ = texto[i++];
        *fin++ = b >= 'A' && b <= 'Z' ? char(b + ('a' - 'A')) : texto[i];
    }
    // Trims to the bytes written. For example, «  Amanita  Muscaria » becomes «amanita muscaria».
    forma.resize(size_t(fin - forma.data()));
}

} // namespace

RevisorCodigos::RevisorCodigos(const EspacioCodigos &espacio, Hallazgos &hallazgos)
    : m_espacio(espacio), m_hallazgos(hallazgos), m_listados(espacio)
{
}

bool RevisorCodigos::revisar(const QString &rutaFichero)
{
    // Returns false only when the file cannot be opened; what the content holds does not change
    // the result.
    LectorCodigos lector;
    if (!lector.abrir(rutaFichero))
        return false;
    revisarLineas(lector);
    return true;
}

void RevisorCodigos::revisarContenido(QByteArrayView contenido)
{
    LectorCodigos lector;
    lector.abrirEnMemoria(contenido);
    revisarLineas(lector);
}

void RevisorCodigos::revisarLineas(LectorCodigos &lector)
{
    // The end of a line is settled only once the reader has looked past it,
    // so each line's end is noted at the next turn.
    for (;;) {
        // Read before the line end is noted, so that on the final turn the last line's end is
        // still recorded before the loop breaks.
        const bool alFinal = lector.alFinal();
        if (lector.numeroLinea() > 0)
            anotarFinDeLinea(lector.finDeLinea(), lector.numeroLinea());
        if (alFinal)
            break;
        const QByteArrayView linea = lector.siguienteLinea();
        revisarLinea(linea, lector.numeroLinea());
    }
    // After the loop the reader's line number is the count of lines read. The mixed-ends message
    // uses it.
    m_lectura.lineas = lector.numeroLinea();
    if (lector.finesDeLineaMezclados())
        anotarFinesMezclados();
    lector.cerrar();

    // These checks need every record seen: the groups, the repeated patterns and the full list of
    // names.
    anotarRegistrosSeparados();
    anotarNombresParecidos();
    // Only a file of empty and short lines, or one with no lines, leaves no species.
    if (m_lectura.especies.isEmpty())
        m_hallazgos.anotar(TipoHallazgo::SinEspecies, kFicheroCodigos, 0, [] {
            return QStringLiteral("no hay ningún registro: la clave no tiene especies");
        });
}

void RevisorCodigos::revisarLinea(QByteArrayView linea, qint64 numero)
{
    const motor::ClaseDeLinea clase = motor::clasificarLinea({linea.data(), std::size_t(linea.size())});
    if (clase == motor::ClaseDeLinea::Vacia) {
        m_hallazgos.anotar(TipoHallazgo::LineaVacia, kFicheroCodigos, numero, [] {
            return QStringLiteral("línea vacía: el programa la salta");
        });
        return;
    }
    if (clase == motor::ClaseDeLinea::Corta) {
        m_hallazgos.anotar(TipoHallazgo::RegistroCorto, kFicheroCodigos, numero, [&] {
            return QStringLiteral("registro de %1 caracteres: hacen falta seis códigos, un "
                                  "separador y el nombre (al menos %2); el programa lo salta")
                .arg(linea.size())
                .arg(kLongitudMinimaRegistro);
        });
        return;
    }
    // Every line that is neither empty nor short counts as a record and belongs to a species, even
    // when its codes are invalid.
    ++m_lectura.registros;
    const int indice = especieDe(nombreDeRegistro(linea), numero);
    ++m_lectura.especies[indice].registros;
    revisarCodigos(linea, numero, indice);
}

int RevisorCodigos::especieDe(QByteArrayView nombre, qint64 numero)
{
    // A record with the same bytes as the previous record's species is recognised by comparing
    // bytes, which skips the text conversion and the lookup.
    const bool mismosBytes = m_especieAnterior >= 0
        && nombre == bytesDe(m_especieAnterior);
    const int indice = mismosBytes ? m_especieAnterior : buscarOAnadir(nombre, numero);
    const bool mismaQueAntes = indice == m_especieAnterior;
    EspecieLeida &especie = m_lectura.especies[indice];
    // A new group starts whenever the species differs from the previous record's. Only the first
    // kGruposGuardados groups keep their line range, while numGrupos keeps counting.
    if (!mismaQueAntes && ++especie.numGrupos <= EspecieLeida::kGruposGuardados)
        especie.grupos[size_t(especie.numGrupos - 1)] = {numero, numero};
    // Moves the last line of the current stored group forward. Once the stored groups are full,
    // only the count grows.
    if (especie.numGrupos <= EspecieLeida::kGruposGuardados)
        especie.grupos[size_t(especie.numGrupos - 1)].second = numero;
    m_especieAnterior = indice;
    return indice;
}

int RevisorCodigos::buscarOAnadir(QByteArrayView nombre, qint64 numero)
{
    // A species is its name as a text, however the bytes spell it.
    const std::string_view bytes(nombre.data(), std::size_t(nombre.size()));
    // Names whose bytes differ but decode to the same text share one index.
    const std::string texto = motor::especieDeNombre(bytes);
    bool nuevo = false;
    // An existing text keeps its index. A new one gets the next index, which must match the
    // position the append below gives it.
    const int indice = m_textos.numerar(texto, nuevo);
    if (!nuevo) {
        anotarSiOtraCodificacion(indice, nombre, numero);
        return indice;
    }

    EspecieLeida nueva;
    nueva.nombre = desdeUtf8(texto);
    nueva.primeraLinea = numero;
    // Name problems are reported once per species, at its first line.
    const QList<ProblemaDeNombre> problemas = problemasDelNombre(nombre);
    for (const ProblemaDeNombre &p : problemas)
        m_hallazgos.anotar(p.tipo, kFicheroCodigos, numero, [&] { return p.mensaje; });
    m_lectura.especies.append(nueva);
    // Keeps the first spelling's bytes; later records are compared against them.
    m_bytes.append(nombre.data(), size_t(nombre.size()));
    m_finDeBytes.push_back(qsizetype(m_bytes.size()));
    return indice;
}

QByteArrayView RevisorCodigos::bytesDe(int e) const
{
    // Species e's bytes run from m_finDeBytes[e] to m_finDeBytes[e+1], so that vector holds one
    // entry more than there are species.
    const qsizetype inicio = m_finDeBytes[size_t(e)];
    return QByteArrayView(m_bytes.data() + inicio, m_finDeBytes[size_t(e) + 1] - inicio);
}

void RevisorCodigos::anotarSiOtraCodificacion(int indice, QByteArrayView nombre, qint64 numero)
{
    EspecieLeida &especie = m_lectura.especies[indice];
    // Reported once per species, at the first record whose bytes differ from the first spelling.
    if (especie.enDosCodificaciones || nombre == bytesDe(indice))
        return;
    especie.enDosCodificaciones = true;
    // Two spellings of one text: one of them is Windows-1252, the other UTF-8.
    const auto codificacion = [](QByteArrayView bytes) {
        return seLeeComoWindows1252(bytes) ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
    };
    m_hallazgos.anotar(TipoHallazgo::NombreEnDosCodificaciones, kFicheroCodigos, numero, [&] {
        return QStringLiteral("el nombre %1 está escrito aquí en %2 y en la línea %3 en %4: el "
                              "programa lo lee como un solo nombre; escríbalo igual en todos sus "
                              "registros")
            .arg(citar(especie.nombre), codificacion(nombre))
            .arg(especie.primeraLinea)
            .arg(codificacion(bytesDe(indice)));
    });
}

void RevisorCodigos::revisarCodigos(QByteArrayView registro, qint64 numero, int indice)
{
    // Each position is filled with its code, or with a negative value when the byte is no code.
    EspacioCodigos::Codigos codigos{};
    bool validos = true;
    // A shifted record is one fault: its first wrong position tells it.
    QString pista;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        codigos[i] = m_espacio.codigo(i, registro[i]);
        if (codigos[i] >= 0)
            continue;
        // The first invalid position is always reported, with a shift hint unless it holds an
        // asterisk. Later invalid positions are reported only when no hint explained the record as
        // shifted.
        if (validos) {
            if (registro[i] != kCodigoSinRespuesta)
                pista = pistaDeDesplazamiento(m_espacio, registro, i);
            anotarCodigoNoValido(registro[i], caracteristicas()[i], numero, pista);
        } else if (pista.isEmpty()) {
            anotarCodigoNoValido(registro[i], caracteristicas()[i], numero, {});
        }
        validos = false;
    }
    // Repeats are checked on the raw bytes, so records with invalid codes are compared too.
    anotarSiRepetido(registro, numero, indice);
    if (validos) {
        ++m_lectura.registrosValidos;
        // Only records whose six codes are all valid add their combination number.
        anotarCombinacion(m_lectura.especies[indice].combinaciones, m_espacio.combinacion(codigos));
    }
    // m_listados receives every record, with the negative values of its invalid positions
    // included.
    m_listados.registro(indice, codigos);
}

void RevisorCodigos::anotarCodigoNoValido(char byte, const Caracteristica &c, qint64 numero,
                                          const QString &pista)
{
    const QString donde =
        QStringLiteral("posición %1 (%2): ").arg(c.posicion).arg(c.titulo.trimmed());
    // An asterisk gets its own finding and no shift hint.
    if (byte == kCodigoSinRespuesta) {
        m_hallazgos.anotar(TipoHallazgo::AsteriscoGuardado, kFicheroCodigos, numero, [&] {
            return donde
                + QStringLiteral("un «*» guardado solo coincide con «%1», nunca con una "
                                 "respuesta; escriba un registro por cada código que tenga la "
                                 "especie").arg(kSinRespuesta);
        });
        return;
    }
    // The message names the byte, the characteristic's highest code and any shift hint.
    m_hallazgos.anotar(TipoHallazgo::CodigoFueraDeRango, kFicheroCodigos, numero, [&] {
        return donde
            + QStringLiteral("%1 no es un código (valen del 0 al %2): el registro solo coincide "
                             "si esa pregunta queda en «%3»")
                  .arg(textoDeByte(byte), QString(c.codigoMaximo()), kSinRespuesta)
            + pista;
    });
}

void RevisorCodigos::anotarSiRepetido(QByteArrayView registro, qint64 numero, int indice)
{
    // The six code bytes; the name is the species' own, and the separator is
    // never read.
    quint64 codigos = 0;
    // The six bytes go raw into a zeroed word, so two records match only when those bytes are
    // equal, invalid ones included.
    std::memcpy(&codigos, registro.data(), kNumCaracteristicas);
    const qint64 anterior = m_registrosVistos.anterior(indice, codigos, numero);
    // 0 means the first sighting; lines count from 1, so no earlier line is 0.
    if (anterior == 0)
        return;
    m_hallazgos.anotar(TipoHallazgo::RegistroRepetido, kFicheroCodigos, numero, [&] {
        return QStringLiteral("registro repetido: los mismos códigos y el mismo nombre que en la "
                              "línea %1").arg(anterior);
    });
}

void RevisorCodigos::anotarFinDeLinea(unsigned fin, qint64 numero)
{
    // A 0 marks the final line without an end; it neither sets the first end nor counts as
    // different.
    if (fin == 0)
        return; // the last line, without a line end
    if (m_primerFin == 0) {
        m_primerFin = fin;
        m_lineaPrimerFin = numero;
    } else if (fin != m_primerFin) {
        // The first line with a different end is kept for the message; later ones are only
        // counted.
        if (m_lineasConOtroFin++ == 0) {
            m_otroFin = fin;
            m_lineaOtroFin = numero;
        }
    }
}

void RevisorCodigos::anotarFinesMezclados()
{
    // Reported at the first line whose end differs from the first line's.
    m_hallazgos.anotar(TipoHallazgo::FinesDeLineaMezclados, kFicheroCodigos,
                       m_lineaOtroFin, [&] {
        return QStringLiteral("esta línea termina en %1 y la línea %2 en %3: el fichero mezcla "
                              "finales de línea (%4 de %5 líneas no terminan como la primera)")
            .arg(nombreDeFin(m_otroFin))
            .arg(m_lineaPrimerFin)
            .arg(nombreDeFin(m_primerFin))
            .arg(m_lineasConOtroFin)
            .arg(m_lectura.lineas);
    });
}

void RevisorCodigos::anotarRegistrosSeparados()
{
    for (int e = 0; e < m_lectura.especies.size(); ++e) {
        EspecieLeida &especie = m_lectura.especies[e];
        // Filled for every species, those in one group included, before the message may read it.
        especie.patronRepetido = m_listados.patronRepetido(e);
        // A single group means the species' records are contiguous.
        if (especie.numGrupos < 2)
            continue;
        m_hallazgos.anotar(TipoHallazgo::RegistrosSeparados, kFicheroCodigos,
                           especie.grupos[1].first, [&] {
            QStringList grupos;
            const qint64 guardados = std::min<qint64>(especie.numGrupos, EspecieLeida::kGruposGuardados);
            for (qint64 g = 0; g < guardados; ++g) {
                const auto [primera, ultima] = especie.grupos[size_t(g)];
                // Groups 3–5 and 12 print as «3-5, 12». An ellipsis follows when there are more
                // groups than were stored.
                grupos.append(primera == ultima ? QString::number(primera)
                                                : QStringLiteral("%1-%2").arg(primera).arg(ultima));
            }
            if (especie.numGrupos > guardados)
                grupos.append(QStringLiteral("…"));
            QString mensaje = QStringLiteral("los registros de %1 no están juntos (%2 grupos: "
                                             "líneas %3)")
                                  .arg(citar(especie.nombre))
                                  .arg(especie.numGrupos)
                                  .arg(grupos.join(QStringLiteral(", ")));
            if (especie.patronRepetido >= 0)
                mensaje += QStringLiteral(": con las respuestas %1 (%2) el programa la lista "
                                          "dos veces")
                               .arg(m_espacio.textoDePatron(especie.patronRepetido),
                                    m_espacio.respuestasDePatron(especie.patronRepetido));
            return mensaje;
        });
    }
}

void RevisorCodigos::anotarNombresParecidos()
{
    // Each comparable form gets its own number. primeraConForma[f] is the first species with form
    // f, against which later species are compared.
    motor::TextosNumerados formas;
    std::vector<int> primeraConForma;
    std::string forma;
    for (int e = 0; e < m_lectura.especies.size(); ++e) {
        // The text kept by m_textos is the decoded name, so no raw bytes are converted here.
        formaComparable(m_textos.texto(e), forma);
        bool nueva = false;
        const int f = formas.numerar(forma, nueva);
        if (nueva) {
            primeraConForma.push_back(e);
            continue;
        }
        const EspecieLeida &especie = m_lectura.especies[e];
        const EspecieLeida &otra = m_lectura.especies[primeraConForma[size_t(f)]];
        // Each later species with the same form is reported against the first one, not against
        // each other: three such species make two findings.
        m_hallazgos.anotar(TipoHallazgo::NombresParecidos, kFicheroCodigos,
                           especie.primeraLinea, [&] {
            return QStringLiteral("%1 solo difiere de %2 (línea %3) en mayúsculas o espacios: el "
                                  "programa las toma por dos especies distintas")
                .arg(citar(especie.nombre), citar(otra.nombre))
                .arg(otra.primeraLinea);
        });
    }
}

void RevisorCodigos::anotarEspaciosEnNombres(const QSet<int> &yaExplicadas)
{
    for (int e = 0; e < m_lectura.especies.size(); ++e) {
        // Species the caller has already explained are skipped.
        if (yaExplicadas.contains(e))
            continue;
        // From the name's text as kept: no conversion for each species.
        const std::string aviso = motor::avisoDeEspacios(m_textos.texto(e));
        // An empty warning means the name has no spaces at its ends.
        if (!aviso.empty())
            m_hallazgos.anotar(TipoHallazgo::EspaciosEnNombre, kFicheroCodigos,
                               m_lectura.especies[e].primeraLinea, [&] { return desdeUtf8(aviso); });
    }
}
