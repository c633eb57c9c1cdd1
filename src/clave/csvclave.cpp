#include "csvclave.h"

#include "especies.h"
#include "fichasqt.h"
#include "lectorcodigos.h"
#include "lectorcsv.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

const QString kColumnaNombre = QStringLiteral("Nombre");
const QString kColumnaCombinaciones = QStringLiteral("Combinaciones");
// 1-based, as a spreadsheet counts them.
constexpr int kColumnaPrimeraCaracteristica = 2; // after the name
// With the six characteristics the columns are: name 1, characteristics 2 to 7, combinations 8,
// edibility 9 and look-alikes 10.
constexpr int kColumnaDeCombinaciones = kNumCaracteristicas + 2;
constexpr int kColumnaComestibilidad = kColumnaDeCombinaciones + 1;
constexpr int kColumnaParecidas = kColumnaComestibilidad + 1;
constexpr int kNumColumnas = kColumnaParecidas;
// A sheet written before the sheets' columns existed ends at the
// combinations; a spreadsheet may drop that last column when it is empty.
constexpr int kColumnasSinFichas = kColumnaDeCombinaciones;
// A row needs at least the name and six characteristics, which is 7 columns. A 7-column row has no
// combinations column, and campoEn then reports it as absent.
constexpr int kColumnasMinimas = kColumnasSinFichas - 1;

// The expected titles in column order. csvDeClave writes them as the first row, and
// revisarCabecera compares each title field with the entry for its column.
QStringList cabecera()
{
    QStringList columnas{kColumnaNombre};
    for (const Caracteristica &c : caracteristicas())
        columnas.append(c.titulo);
    columnas.append(kColumnaCombinaciones);
    columnas.append(qtexto(motor::kEtiquetaComestibilidad));
    columnas.append(qtexto(motor::kEtiquetaSeConfundeCon));
    return columnas;
}

// "mortal, tóxica, no comestible, comestible o desconocida".
QString palabrasDeComestibilidad()
{
    QStringList palabras;
    for (const motor::PalabraDeComestibilidad &p : motor::kComestibilidades)
        palabras.append(qtexto(p.palabra));
    // With the words a, b and c this gives "a, b o c".
    return palabras.first(palabras.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ")
           + palabras.last();
}

// Quoted where a spreadsheet would otherwise split, join or trim it.
QString campo(const QString &texto)
{
    static const QString kEspeciales = QStringLiteral(",;\"\r\n");
    // Leading or trailing whitespace is quoted because a spreadsheet may trim it. Both comma and
    // semicolon count, so the field survives whichever of the two a spreadsheet splits on.
    bool comillas = !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace());
    for (const QChar c : texto)
        comillas = comillas || kEspeciales.contains(c);
    if (!comillas)
        return texto;
    QString citado = texto;
    // Inner quotes are doubled, so a"b is written as "a""b".
    citado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + citado + u'"';
}

// Bit c of respuestas becomes code c, checked only below the characteristic's answer count: bits 0
// and 2 give "0|2". These fields hold only digits and '|', so they go unquoted.
QString codigosDe(ConjuntoRespuestas respuestas, int caracteristica)
{
    QStringList codigos;
    for (int c = 0; c < numRespuestas(caracteristica); ++c) {
        if (respuestas & (1u << c))
            codigos.append(QString::number(c));
    }
    return codigos.join(u'|');
}

class ImportadorCsv
{
public:
    // Runs once per object, because it moves its lists into the result. Reading stops at an
    // unclosed quote or at any error in the title row. Any other error is collected and the rows
    // after it are still read, so one pass reports them all.
    ImportacionCsv importar(QByteArrayView contenido)
    {
        const QString texto = textoDeCsv(contenido);
        LectorCsv lector(texto, separadorDe(texto));
        bool primera = true;
        while (!lector.alFinal()) {
            std::optional<CampoCsv> sinCerrar;
            const FilaCsv fila = lector.siguienteFila(sinCerrar);
            if (sinCerrar) {
                error(*sinCerrar, QStringLiteral("las comillas de este campo no se cierran"));
                break;
            }
            if (primera) {
                primera = false;
                revisarCabecera(fila);
                if (!m_resultado.errores.isEmpty())
                    break;
                continue;
            }
            if (!esVacia(fila))
                leerEspecie(fila);
        }
        // Look-alikes are checked only after every species has been read, because a row may name a
        // species further down.
        if (m_resultado.errores.isEmpty())
            avisarDeParecidasDesconocidas();
        // No row was read at all, not even a title row.
        if (primera)
            m_resultado.errores.append({1, 1, QStringLiteral("el fichero está vacío: falta la fila de títulos")});
        if (m_resultado.errores.isEmpty()) {
            // leerNombre has already checked that the names are unique and on one line, so the key
            // is built at once.
            m_resultado.clave = Clave::deEspecies(std::move(m_especies));
            // These record which sheet columns the title row had, so fichaImportada changes only
            // those fields. A 9-column title row sets conComestibilidad but not conParecidas.
            m_resultado.conComestibilidad = m_columnas >= kColumnaComestibilidad;
            m_resultado.conParecidas = m_columnas >= kColumnaParecidas;
            m_resultado.fichas = std::move(m_fichas);
        }
        return std::move(m_resultado);
    }

private:
    // A row whose fields are all blank or whitespace is skipped and is not an error.
    static bool esVacia(const FilaCsv &fila)
    {
        for (const CampoCsv &c : fila) {
            if (!c.texto.trimmed().isEmpty())
                return false;
        }
        return true;
    }

    void error(const CampoCsv &donde, const QString &mensaje)
    {
        m_resultado.errores.append({donde.linea, donde.columna, mensaje});
    }

    // Between the name with the six characteristics and maximo columns.
    bool columnasBien(const FilaCsv &fila, int maximo)
    {
        if (fila.size() >= kColumnasMinimas && fila.size() <= maximo)
            return true;
        // The error points at the last field's line, with the column moved. A 5-field row is
        // reported at column 6 as needing 8 columns; an 11-field row under a 10-column title row
        // is reported at column 11 as allowing 10.
        CampoCsv donde = fila.last();
        // The first missing column, or the first one too many.
        const bool faltan = fila.size() < kColumnasMinimas;
        donde.columna = faltan ? int(fila.size()) + 1 : maximo + 1;
        error(donde, QStringLiteral("la fila tiene %1 columnas y hacen falta %2: el nombre, las "
                                    "seis características y las combinaciones%3")
                         .arg(fila.size())
                         .arg(faltan ? kColumnasSinFichas : maximo)
                         .arg(maximo < kNumColumnas ? QString()
                                                    : QStringLiteral(", y si se quiere la "
                                                                     "comestibilidad y con qué "
                                                                     "se confunde")));
        return false;
    }

    void revisarCabecera(const FilaCsv &fila)
    {
        if (!columnasBien(fila, kNumColumnas))
            return;
        // A 7-column title row still lets rows carry the combinations column. One of 9 or 10
        // columns also allows the sheet columns.
        m_columnas = std::max(int(fila.size()), kColumnasSinFichas);
        const QStringList esperada = cabecera();
        for (const CampoCsv &c : fila) {
            const QString &titulo = esperada.at(c.columna - 1);
            // Titles are compared trimmed and ignoring case, so "nombre " matches "Nombre".
            if (c.texto.trimmed().compare(titulo.trimmed(), Qt::CaseInsensitive) != 0)
                error(c, QStringLiteral("el título de esta columna debe ser «%1» y es «%2»")
                             .arg(titulo.trimmed(), c.texto));
        }
    }

    void leerEspecie(const FilaCsv &fila)
    {
        if (!columnasBien(fila, m_columnas))
            return;
        // Every field is read even after an error, so all of a row's errors are reported. The
        // species is kept only when the row added no error.
        const qsizetype erroresAntes = m_resultado.errores.size();
        const std::optional<QString> nombre = leerNombre(fila.at(0));
        RespuestasPorCaracteristica respuestas{};
        for (int i = 0; i < kNumCaracteristicas; ++i)
            respuestas[size_t(i)] = leerRespuestas(fila.at(kColumnaPrimeraCaracteristica - 1 + i), i);
        QList<Combinacion> combinaciones;
        const CampoCsv *columnaCombinaciones = campoEn(fila, kColumnaDeCombinaciones);
        if (columnaCombinaciones && !columnaCombinaciones->texto.trimmed().isEmpty())
            combinaciones = leerCombinaciones(*columnaCombinaciones, respuestas);
        motor::Ficha ficha;
        if (const CampoCsv *c = campoEn(fila, kColumnaComestibilidad))
            ficha.comestibilidad = leerComestibilidad(*c);
        if (const CampoCsv *c = campoEn(fila, kColumnaParecidas))
            ficha.parecidas = leerParecidas(*c);
        if (m_resultado.errores.size() != erroresAntes)
            return;
        Especie especie;
        // nombre has a value here, because leerNombre adds an error whenever it returns none.
        especie.nombre = *nombre;
        // An empty combinations column means every combination of the answers, the same shorthand
        // csvDeClave writes for a full product.
        especie.combinaciones = combinaciones.isEmpty() ? producto(respuestas) : combinaciones;
        m_lineaDe.insert(especie.nombre, fila.at(0).linea);
        m_especies.append(std::move(especie));
        if (!ficha.parecidas.empty())
            m_campoParecidas.insert(int(m_fichas.size()), *campoEn(fila, kColumnaParecidas));
        m_fichas.append(std::move(ficha));
    }

    static const CampoCsv *campoEn(const FilaCsv &fila, int columna)
    {
        // Returns null for a column the row does not reach, as with the combinations column of a
        // 7-column row.
        return columna <= fila.size() ? &fila.at(columna - 1) : nullptr;
    }

    motor::Comestibilidad leerComestibilidad(const CampoCsv &c)
    {
        const QString palabra = c.texto.trimmed();
        // A blank field means no edibility was given and is not an error. An unknown word is an
        // error, which is detected because comestibilidadDePalabra returns NoIndicada for it.
        if (palabra.isEmpty())
            return motor::Comestibilidad::NoIndicada;
        const motor::Comestibilidad comestibilidad =
            motor::comestibilidadDePalabra(palabra.toStdString());
        if (comestibilidad == motor::Comestibilidad::NoIndicada)
            error(c, QStringLiteral("«%1» no es una comestibilidad: se espera %2")
                         .arg(palabra, palabrasDeComestibilidad()));
        return comestibilidad;
    }

    static std::vector<std::string> leerParecidas(const CampoCsv &c)
    {
        return motor::parecidasDeTexto(c.texto.toStdString());
    }

    // A look-alike that names no species of the sheet is kept (its sheet
    // says it) and told: the checker reports it as an error.
    void avisarDeParecidasDesconocidas()
    {
        // Names are trimmed here, while look-alikes are compared as parecidasDeTexto returns them.
        // A miss is only a warning and does not stop the import.
        QSet<QString> nombres;
        for (const Especie &e : std::as_const(m_especies))
            nombres.insert(e.nombre.trimmed());
        // m_campoParecidas is ordered by species index, so the warnings come out in row order.
        for (auto c = m_campoParecidas.cbegin(); c != m_campoParecidas.cend(); ++c) {
            for (const std::string &parecida : m_fichas.at(c.key()).parecidas) {
                const QString nombre = qtexto(parecida);
                if (!nombres.contains(nombre))
                    m_resultado.avisos.append(
                        {c->linea, c->columna,
                         QStringLiteral("«%1» no es ninguna especie de la hoja").arg(nombre)});
            }
        }
    }

    std::optional<QString> leerNombre(const CampoCsv &c)
    {
        // Only a truly empty name is refused here. A name made of spaces goes on to the name
        // rules.
        if (c.texto.isEmpty()) {
            error(c, QStringLiteral("falta el nombre de la especie"));
            return std::nullopt;
        }
        if (c.texto.contains(u'\r') || c.texto.contains(u'\n')) {
            error(c, QStringLiteral("el nombre tiene un salto de línea, que en codigos.dat lo "
                                    "partiría en dos líneas"));
            return std::nullopt;
        }
        // A duplicate must match exactly, including case and spaces, and the message names the row
        // where the first one was.
        if (const auto antes = m_lineaDe.constFind(c.texto); antes != m_lineaDe.cend()) {
            error(c, QStringLiteral("la especie «%1» ya está en la línea %2").arg(c.texto).arg(*antes));
            return std::nullopt;
        }
        return reglasDeNombre(c) ? std::optional<QString>(c.texto) : std::nullopt;
    }

    // The name rules every program applies: a fault refuses the name, a
    // warning is noted and the name kept.
    bool reglasDeNombre(const CampoCsv &c)
    {
        const auto texto = [](const std::string &t) { return QString::fromStdString(t); };
        // The rules check the bytes the name would be saved with in codigos.dat.
        const QByteArray bytes = bytesDeNombre(c.texto);
        bool valido = true;
        for (const motor::Problema &p : motor::problemasDelNombre({bytes.data(), std::size_t(bytes.size())})) {
            if (motor::esError(p.tipo)) {
                error(c, texto(p.mensaje));
                valido = false;
            } else {
                m_resultado.avisos.append({c.linea, c.columna, texto(p.mensaje)});
            }
        }
        if (const std::string espacios = motor::avisoDeEspacios(c.texto.toStdString()); !espacios.empty())
            m_resultado.avisos.append({c.linea, c.columna, texto(espacios)});
        return valido;
    }

    ConjuntoRespuestas leerRespuestas(const CampoCsv &c, int caracteristica)
    {
        const Caracteristica &car = caracteristicas()[size_t(caracteristica)];
        ConjuntoRespuestas respuestas = 0;
        // Codes are separated by '|' and empty parts are skipped, so "0||2" and "0|2|" both read
        // as 0 and 2.
        for (const QString &parte : c.texto.split(u'|')) {
            const QString codigo = parte.trimmed();
            if (codigo.isEmpty())
                continue;
            // Only a single digit counts: "12" or "a" give -1 and an error. The field then reads
            // as no answers, and only that one error is reported for it.
            const int valor = codigo.size() == 1 ? codigo.at(0).unicode() - u'0' : -1;
            if (valor < 0 || valor >= numRespuestas(caracteristica)) {
                error(c, QStringLiteral("«%1» no es un código de «%2»: valen del 0 al %3")
                             .arg(codigo, car.titulo.trimmed(), QString(car.codigoMaximo())));
                return 0;
            }
            respuestas |= 1u << valor;
        }
        // A field with no code at all, including a blank one, is an error, because every
        // characteristic needs an answer.
        if (respuestas == 0)
            error(c, QStringLiteral("falta al menos un código de «%1»").arg(car.titulo.trimmed()));
        return respuestas;
    }

    QList<Combinacion> leerCombinaciones(const CampoCsv &c, const RespuestasPorCaracteristica &respuestas)
    {
        QList<Combinacion> lista;
        RespuestasPorCaracteristica usadas{};
        for (const QString &parte : c.texto.split(u'|')) {
            const QString texto = parte.trimmed();
            if (texto.isEmpty())
                continue;
            // Each combination must be six code characters, as in codigos.dat, for example
            // "102011".
            const auto combinacion = texto.size() == kNumCaracteristicas
                ? Combinacion::deTexto(texto.toLatin1())
                : std::nullopt;
            if (!combinacion) {
                error(c, QStringLiteral("«%1» no es una combinación: hacen falta seis códigos "
                                        "válidos, uno por característica").arg(texto));
                return {};
            }
            for (int i = 0; i < kNumCaracteristicas; ++i) {
                const unsigned bit = 1u << combinacion->codigos[size_t(i)];
                // Every code must be among its column's answers. If a column holds "0|1", a
                // combination using 2 there is refused.
                if (!(respuestas[size_t(i)] & bit)) {
                    error(c, QStringLiteral("la combinación %1 usa el código %2 de «%3», que no "
                                            "está en su columna")
                                 .arg(texto)
                                 .arg(combinacion->codigos[size_t(i)])
                                 .arg(caracteristicas()[size_t(i)].titulo.trimmed()));
                    return {};
                }
                usadas[size_t(i)] |= bit;
            }
            // A repeated combination is dropped without an error, and the first one keeps its
            // place.
            if (!lista.contains(*combinacion))
                lista.append(*combinacion);
        }
        // Every listed answer must also be used by some combination. This keeps the columns equal
        // to what the species' respuestas() would write back.
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            if (usadas[size_t(i)] != respuestas[size_t(i)]) {
                error(c, QStringLiteral("la columna «%1» tiene códigos que ninguna combinación usa")
                             .arg(caracteristicas()[size_t(i)].titulo.trimmed()));
                return {};
            }
        }
        return lista;
    }

    ImportacionCsv m_resultado;
    int m_columnas = kColumnasSinFichas;  // the most a row may have: the header's
    QList<Especie> m_especies;  // names unique (m_lineaDe) and on one line
    QList<motor::Ficha> m_fichas;  // one per species
    QMap<int, CampoCsv> m_campoParecidas;  // by species, where its look-alikes were read
    // Maps each species' name to the line of its row, used to find duplicates and to name the
    // earlier row.
    QHash<QString, qint64> m_lineaDe;
};

} // namespace

// Always writes all ten columns with comma separators and CR LF line ends. A species past the end
// of fichas gets an empty sheet.
QByteArray csvDeClave(const Clave &clave, const QList<motor::Ficha> &fichas)
{
    QString texto;
    QStringList columnas;
    for (const QString &titulo : cabecera())
        columnas.append(campo(titulo));
    texto += columnas.join(u',') + QStringLiteral("\r\n");
    for (int e = 0; e < clave.numEspecies(); ++e) {
        const Especie &especie = clave.especie(e);
        columnas = {campo(especie.nombre)};
        const RespuestasPorCaracteristica respuestas = especie.respuestas();
        for (int i = 0; i < kNumCaracteristicas; ++i)
            columnas.append(codigosDe(respuestas[size_t(i)], i));
        QStringList combinaciones;
        // A full product is written as an empty field, which the importer expands again. Such a
        // species comes back with its combinations in ascending order.
        if (!especie.esProductoCompleto()) {
            for (const Combinacion &c : especie.combinaciones)
                combinaciones.append(QString::fromLatin1(c.comoTexto()));
        }
        columnas.append(combinaciones.join(u'|'));
        static const motor::Ficha kSinFicha;
        const motor::Ficha &ficha = e < fichas.size() ? fichas.at(e) : kSinFicha;
        columnas.append(campo(palabraDeComestibilidad(ficha.comestibilidad)));
        columnas.append(campo(qtexto(motor::textoDeParecidas(ficha.parecidas))));
        texto += columnas.join(u',') + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark lets spreadsheets read the text as UTF-8.
    return "\xEF\xBB\xBF" + texto.toUtf8();
}

ImportacionCsv claveDeCsv(QByteArrayView contenido)
{
    // A fresh importer is made for each call, because importar moves its state out.
    return ImportadorCsv().importar(contenido);
}

std::optional<motor::Ficha> fichaImportada(const std::optional<motor::Ficha> &anterior,
                                           const motor::Ficha &columnas, bool conComestibilidad,
                                           bool conParecidas)
{
    // Without an earlier sheet, the columns become a sheet only when they give an edibility or a
    // look-alike. With an earlier sheet, only the fields whose columns the CSV had are replaced,
    // even by empty values. For example, a blank edibility under a 9-column title row clears the
    // edibility and keeps the look-alikes.
    const bool dicenAlgo =
        columnas.comestibilidad != motor::Comestibilidad::NoIndicada || !columnas.parecidas.empty();
    if (!anterior)
        return dicenAlgo ? std::optional(columnas) : std::nullopt;
    motor::Ficha ficha = *anterior;
    if (conComestibilidad)
        ficha.comestibilidad = columnas.comestibilidad;
    if (conParecidas)
        ficha.parecidas = columnas.parecidas;
    return ficha;
}

QString enFormaDeCompilador(const QString &fichero, const ErrorCsv &error, GravedadCsv gravedad)
{
    // Builds a message such as "claves.csv:3:2: error: falta el nombre de la especie".
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(fichero)
        .arg(error.linea)
        .arg(error.columna)
        .arg(gravedad == GravedadCsv::Error ? QStringLiteral("error") : QStringLiteral("aviso"))
        .arg(error.mensaje);
}
