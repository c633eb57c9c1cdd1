#include "csvclave.h"

#include "especies.h"
#include "lectorcodigos.h"

#include <QHash>

namespace {

const QString kColumnaNombre = QStringLiteral("Nombre");
const QString kColumnaCombinaciones = QStringLiteral("Combinaciones");
const QString kColumnaComestibilidad = QString::fromUtf8(motor::kEtiquetaComestibilidad.data(),
                                                         qsizetype(motor::kEtiquetaComestibilidad.size()));
const QString kColumnaParecidas = QString::fromUtf8(motor::kEtiquetaSeConfundeCon.data(),
                                                    qsizetype(motor::kEtiquetaSeConfundeCon.size()));
constexpr int kNumColumnas = kNumCaracteristicas + 2;
// With the sheets' edibility and look-alikes after the combinations.
constexpr int kNumColumnasConFichas = kNumColumnas + 2;
constexpr int kColumnaPrimeraCaracteristica = 2; // 1-based, after the name

QStringList cabecera()
{
    QStringList columnas{kColumnaNombre};
    for (const Caracteristica &c : caracteristicas())
        columnas.append(c.titulo);
    columnas.append(kColumnaCombinaciones);
    columnas.append(kColumnaComestibilidad);
    columnas.append(kColumnaParecidas);
    return columnas;
}

QString comoTexto(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

QString palabraDeComestibilidad(motor::Comestibilidad comestibilidad)
{
    const motor::PalabraDeComestibilidad *palabra = motor::palabraDe(comestibilidad);
    return palabra ? comoTexto(palabra->palabra) : QString();
}

QString parecidasDe(const std::vector<std::string> &parecidas)
{
    return QString::fromStdString(motor::textoDeParecidas(parecidas));
}

// Quoted where a spreadsheet would otherwise split, join or trim it.
QString campo(const QString &texto)
{
    static const QString kEspeciales = QStringLiteral(",;\"\r\n");
    bool comillas = !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace());
    for (const QChar c : texto)
        comillas = comillas || kEspeciales.contains(c);
    if (!comillas)
        return texto;
    QString citado = texto;
    citado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + citado + u'"';
}

QString codigosDe(ConjuntoRespuestas respuestas, int caracteristica)
{
    QStringList codigos;
    for (int c = 0; c < numRespuestas(caracteristica); ++c) {
        if (respuestas & (1u << c))
            codigos.append(QString::number(c));
    }
    return codigos.join(u'|');
}

// --- reading --------------------------------------------------------------

struct Campo {
    QString texto;
    qint64 linea = 0;
    int columna = 0;
};
using Fila = QList<Campo>;

// Splits the text into rows of fields as spreadsheets write them: a field in
// double quotes may hold the separator, line ends and doubled quotes.
class LectorCsv
{
public:
    LectorCsv(const QString &texto, QChar separador) : m_texto(texto), m_separador(separador) {}

    bool alFinal() const { return m_pos >= m_texto.size(); }

    // The next row; sin cerrar is set to the field whose quotes never close.
    Fila siguienteFila(std::optional<Campo> &sinCerrar)
    {
        Fila fila;
        for (;;) {
            Campo c{{}, m_linea, int(fila.size()) + 1};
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

QChar separadorDe(const QString &texto)
{
    // The header row tells: spreadsheets set to a decimal comma write ";".
    int comas = 0;
    int puntosYComa = 0;
    bool citado = false;
    for (const QChar c : texto) {
        if (c == u'"')
            citado = !citado;
        else if (!citado && (c == u'\r' || c == u'\n'))
            break;
        else if (!citado && c == u',')
            ++comas;
        else if (!citado && c == u';')
            ++puntosYComa;
    }
    return puntosYComa > comas ? QChar(u';') : QChar(u',');
}

QString textoDe(QByteArrayView contenido)
{
    if (contenido.startsWith("\xEF\xBB\xBF"))
        contenido = contenido.sliced(3);
    // The same rule as for names: valid UTF-8 is UTF-8, anything else is
    // the Windows code page a spreadsheet saves in.
    return decodificarNombre(contenido);
}

class ImportadorCsv
{
public:
    ImportacionCsv importar(QByteArrayView contenido)
    {
        const QString texto = textoDe(contenido);
        LectorCsv lector(texto, separadorDe(texto));
        bool primera = true;
        while (!lector.alFinal()) {
            std::optional<Campo> sinCerrar;
            const Fila fila = lector.siguienteFila(sinCerrar);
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
        if (primera)
            m_resultado.errores.append({1, 1, QStringLiteral("el fichero está vacío: falta la fila de títulos")});
        if (m_resultado.errores.isEmpty())
            m_resultado.clave = Clave::deEspecies(std::move(m_especies));
        return std::move(m_resultado);
    }

private:
    static bool esVacia(const Fila &fila)
    {
        for (const Campo &c : fila) {
            if (!c.texto.trimmed().isEmpty())
                return false;
        }
        return true;
    }

    void error(const Campo &donde, const QString &mensaje)
    {
        m_resultado.errores.append({donde.linea, donde.columna, mensaje});
    }

    // A spreadsheet may drop the empty columns at a row's end.
    bool columnasBien(const Fila &fila)
    {
        const int cuantas = m_resultado.conFichas ? kNumColumnasConFichas : kNumColumnas;
        if (fila.size() >= kNumColumnas - 1 && fila.size() <= cuantas)
            return true;
        Campo donde = fila.last();
        // The first missing column, or the first one too many.
        donde.columna = fila.size() < cuantas ? int(fila.size()) + 1 : cuantas + 1;
        error(donde, QStringLiteral("la fila tiene %1 columnas y hacen falta %2: el nombre, las "
                                    "seis características y las combinaciones%3")
                         .arg(fila.size())
                         .arg(kNumColumnas)
                         .arg(m_resultado.conFichas ? QStringLiteral(", la comestibilidad y las especies "
                                                                     "con que se confunde")
                                                    : QString()));
        return false;
    }

    void revisarCabecera(const Fila &fila)
    {
        m_resultado.conFichas = fila.size() == kNumColumnasConFichas;
        if (!columnasBien(fila))
            return;
        const QStringList esperada = cabecera();
        for (const Campo &c : fila) {
            const QString &titulo = esperada.at(c.columna - 1);
            if (c.texto.trimmed().compare(titulo.trimmed(), Qt::CaseInsensitive) != 0)
                error(c, QStringLiteral("el título de esta columna debe ser «%1» y es «%2»")
                             .arg(titulo.trimmed(), c.texto));
        }
    }

    void leerEspecie(const Fila &fila)
    {
        if (!columnasBien(fila))
            return;
        const qsizetype erroresAntes = m_resultado.errores.size();
        const std::optional<QString> nombre = leerNombre(fila.at(0));
        RespuestasPorCaracteristica respuestas{};
        for (int i = 0; i < kNumCaracteristicas; ++i)
            respuestas[size_t(i)] = leerRespuestas(fila.at(kColumnaPrimeraCaracteristica - 1 + i), i);
        QList<Combinacion> combinaciones;
        if (fila.size() >= kNumColumnas && !fila.at(kNumColumnas - 1).texto.trimmed().isEmpty())
            combinaciones = leerCombinaciones(fila.at(kNumColumnas - 1), respuestas);
        const motor::Ficha ficha = leerFicha(fila);
        if (m_resultado.errores.size() != erroresAntes)
            return;
        if (m_resultado.conFichas)
            m_resultado.fichas.insert(*nombre, ficha);
        Especie especie;
        especie.nombre = *nombre;
        especie.combinaciones = combinaciones.isEmpty() ? producto(respuestas) : combinaciones;
        m_lineaDe.insert(especie.nombre, fila.at(0).linea);
        m_especies.append(std::move(especie));
    }

    // The sheet's columns: an edibility word (or nothing), names parted by ";".
    motor::Ficha leerFicha(const Fila &fila)
    {
        motor::Ficha ficha;
        if (fila.size() > kNumColumnas) {
            const Campo &c = fila.at(kNumColumnas);
            const QString palabra = c.texto.trimmed();
            ficha.comestibilidad = motor::comestibilidadDePalabra(palabra.toStdString());
            if (!palabra.isEmpty() && ficha.comestibilidad == motor::Comestibilidad::NoIndicada) {
                QStringList palabras;
                for (const motor::PalabraDeComestibilidad &p : motor::kComestibilidades)
                    palabras.append(comoTexto(p.palabra));
                error(c, QStringLiteral("«%1» no es una comestibilidad: valen %2")
                             .arg(palabra, palabras.join(QStringLiteral(", "))));
            }
        }
        if (fila.size() > kNumColumnas + 1)
            ficha.parecidas = motor::parecidasDeTexto(fila.at(kNumColumnas + 1).texto.toStdString());
        return ficha;
    }

    std::optional<QString> leerNombre(const Campo &c)
    {
        if (c.texto.isEmpty()) {
            error(c, QStringLiteral("falta el nombre de la especie"));
            return std::nullopt;
        }
        if (c.texto.contains(u'\r') || c.texto.contains(u'\n')) {
            error(c, QStringLiteral("el nombre tiene un salto de línea, que en codigos.dat lo "
                                    "partiría en dos líneas"));
            return std::nullopt;
        }
        if (const auto antes = m_lineaDe.constFind(c.texto); antes != m_lineaDe.cend()) {
            error(c, QStringLiteral("la especie «%1» ya está en la línea %2").arg(c.texto).arg(*antes));
            return std::nullopt;
        }
        return reglasDeNombre(c) ? std::optional<QString>(c.texto) : std::nullopt;
    }

    // The name rules every program applies: a fault refuses the name, a
    // warning is noted and the name kept.
    bool reglasDeNombre(const Campo &c)
    {
        const auto texto = [](const std::string &t) { return QString::fromStdString(t); };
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

    ConjuntoRespuestas leerRespuestas(const Campo &c, int caracteristica)
    {
        const Caracteristica &car = caracteristicas()[size_t(caracteristica)];
        ConjuntoRespuestas respuestas = 0;
        for (const QString &parte : c.texto.split(u'|')) {
            const QString codigo = parte.trimmed();
            if (codigo.isEmpty())
                continue;
            const int valor = codigo.size() == 1 ? codigo.at(0).unicode() - u'0' : -1;
            if (valor < 0 || valor >= numRespuestas(caracteristica)) {
                error(c, QStringLiteral("«%1» no es un código de «%2»: valen del 0 al %3")
                             .arg(codigo, car.titulo.trimmed(), QString(car.codigoMaximo())));
                return 0;
            }
            respuestas |= 1u << valor;
        }
        if (respuestas == 0)
            error(c, QStringLiteral("falta al menos un código de «%1»").arg(car.titulo.trimmed()));
        return respuestas;
    }

    QList<Combinacion> leerCombinaciones(const Campo &c, const RespuestasPorCaracteristica &respuestas)
    {
        QList<Combinacion> lista;
        RespuestasPorCaracteristica usadas{};
        for (const QString &parte : c.texto.split(u'|')) {
            const QString texto = parte.trimmed();
            if (texto.isEmpty())
                continue;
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
            if (!lista.contains(*combinacion))
                lista.append(*combinacion);
        }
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
    QList<Especie> m_especies;  // names unique (m_lineaDe) and on one line
    QHash<QString, qint64> m_lineaDe;
};

} // namespace

QByteArray csvDeClave(const Clave &clave, const FichasCsv &fichas)
{
    QString texto;
    QStringList columnas;
    for (const QString &titulo : cabecera())
        columnas.append(campo(titulo));
    texto += columnas.join(u',') + QStringLiteral("\r\n");
    for (const Especie &e : clave.especies()) {
        columnas = {campo(e.nombre)};
        const RespuestasPorCaracteristica respuestas = e.respuestas();
        for (int i = 0; i < kNumCaracteristicas; ++i)
            columnas.append(codigosDe(respuestas[size_t(i)], i));
        QStringList combinaciones;
        if (!e.esProductoCompleto()) {
            for (const Combinacion &c : e.combinaciones)
                combinaciones.append(QString::fromLatin1(c.comoTexto()));
        }
        columnas.append(combinaciones.join(u'|'));
        const motor::Ficha ficha = fichas.value(e.nombre);
        columnas.append(campo(palabraDeComestibilidad(ficha.comestibilidad)));
        columnas.append(campo(parecidasDe(ficha.parecidas)));
        texto += columnas.join(u',') + QStringLiteral("\r\n");
    }
    return "\xEF\xBB\xBF" + texto.toUtf8();
}

void ponerDatosDeCsv(motor::Ficha &ficha, const motor::Ficha &deCsv)
{
    ficha.comestibilidad = deCsv.comestibilidad;
    ficha.parecidas = deCsv.parecidas;
}

ImportacionCsv claveDeCsv(QByteArrayView contenido)
{
    return ImportadorCsv().importar(contenido);
}

QString enFormaDeCompilador(const QString &fichero, const ErrorCsv &error, GravedadCsv gravedad)
{
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(fichero)
        .arg(error.linea)
        .arg(error.columna)
        .arg(gravedad == GravedadCsv::Error ? QStringLiteral("error") : QStringLiteral("aviso"))
        .arg(error.mensaje);
}
