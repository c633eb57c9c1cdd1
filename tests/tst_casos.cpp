// The table of cases (tests/casos/casos.json) through every native layer that
// answers each question: the engine, the engine's key for the web page, its Qt
// wrapper, the checker, the editor's model and the editor's command line. The
// engine in WebAssembly runs the same table in tests/web/tst_casos.js.

#include "clave.h"
#include "clavecompacta.h"
#include "comprobacion.h"
#include "consultas.h"
#include "csvclave.h"
#include "decodificacion.h"
#include "determinacion.h"
#include "especies.h"
#include "fichas.h"
#include "fotosrespuestas.h"
#include "hallazgos.h"
#include "ordeneseditor.h"
#include "probarclave.h"
#include "revisionclave.h"
#include "revisorcodigos.h"
#include "rutafoto.h"
#include "tabla.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Each value is one layer that can answer a question of the table; a row of a _data slot carries
// one, and the test slot switches on it to reach that layer.
enum class Capa { Motor, ClaveWeb, MotorQt, Checker, ModeloEditor, LineaEditor };

// Gives the label that filas and filasDeCaso put in each row's name, so a failing row says which
// layer answered; the return after the switch yields an empty label for a value outside the
// enumerators.
QString nombreDeCapa(Capa capa)
{
    switch (capa) {
    case Capa::Motor: return QStringLiteral("motor");
    case Capa::ClaveWeb: return QStringLiteral("clave de la web");
    case Capa::MotorQt: return QStringLiteral("motorqt");
    case Capa::Checker: return QStringLiteral("checker");
    case Capa::ModeloEditor: return QStringLiteral("modelo del editor");
    case Capa::LineaEditor: return QStringLiteral("línea de órdenes del editor");
    }
    return {};
}

// Reads the table afresh on every call, once per _data slot. An unreadable file ends the whole run
// through qFatal; a file that is not a JSON object, or that lacks "casos", gives an empty array,
// so the slots get no rows at all.
QJsonArray casos()
{
    QFile fichero(QStringLiteral(TARNELO_SOURCE_DIR "/tests/casos/casos.json"));
    if (!fichero.open(QIODevice::ReadOnly))
        qFatal("cannot read tests/casos/casos.json");
    return QJsonDocument::fromJson(fichero.readAll()).object().value("casos").toArray();
}

// Lends the array's bytes to the engine's std::string_view interfaces without copying, so the view
// is good only while that QByteArray lives unchanged; every caller here passes a local that
// outlives the call.
std::string_view vista(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// Turns the engine's std::string results into Qt strings, reading each as UTF-8 and keeping order
// and duplicates, so a list can be compared with the table's by QCOMPARE.
QStringList textos(const std::vector<std::string> &lista)
{
    QStringList t;
    for (const std::string &s : lista)
        t.append(QString::fromStdString(s));
    return t;
}

// Uses the view's explicit length, so the engine's text need not end with a zero byte.
QString texto(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// A sheet's bytes as a row of the table gives them.
QByteArray bytesDeFicha(const QJsonValue &fila)
{
    const bool utf8 = fila["texto"].isString();
    const auto codificar = [&](const QString &t) { return utf8 ? t.toUtf8() : t.toLatin1(); };
    QByteArray bytes = codificar(fila[utf8 ? "texto" : "bytes"].toString());
    // "repetir" is a pair [text, count], encoded the same way and appended count times, so a large
    // sheet needs no large JSON: ["x", 3] adds "xxx". An absent or empty "repetir" adds nothing.
    if (const QJsonArray repetir = fila["repetir"].toArray(); !repetir.isEmpty())
        bytes += codificar(repetir.at(0).toString()).repeated(repetir.at(1).toInt());
    return bytes;
}

// Anything but an array yields an empty list, and an element that is not a string becomes an empty
// string, so a malformed answer fails a comparison instead of stopping the run.
QStringList cadenas(const QJsonValue &valor)
{
    QStringList lista;
    for (const QJsonValue &v : valor.toArray())
        lista.append(v.toString());
    return lista;
}

// Maps the species indices that ClaveCompacta::determinar returns to their names in the same
// order, duplicates kept, so the web key's list compares with the other layers' lists.
QStringList nombresCompactos(const motor::ClaveCompacta &clave,
                             const std::vector<motor::ClaveCompacta::Especie> &especies)
{
    QStringList nombres;
    for (const auto e : especies)
        nombres.append(QString::fromStdString(std::string(clave.nombre(e))));
    return nombres;
}

// The checker's findings on a code file, as "line:kind".
QList<Hallazgo> hallazgosDelChecker(const QByteArray &codigos)
{
    // The revisor writes its findings into the Hallazgos it is given, and ordenados hands them
    // back in one fixed order, the order that the hallazgos and noRegistros answers of the table
    // are written in.
    const EspacioCodigos espacio;
    Hallazgos hallazgos;
    RevisorCodigos revisor(espacio, hallazgos);
    revisor.revisarContenido(codigos);
    // Spaces in names are noted by this separate call, made once the content has been reviewed;
    // juicioDelChecker depends on it to match the engine, whose avisoDeEspacios juicioDelMotor
    // adds to the name's problems.
    revisor.anotarEspaciosEnNombres();
    return hallazgos.ordenados();
}

// Translates the engine's kinds of name problem into the checker's finding keys, so the Motor and
// Checker rows of "nombres" compare one "tipo" string; an unknown value gives an empty key.
QString claveDeProblema(motor::ProblemaDeNombre tipo)
{
    switch (tipo) {
    case motor::ProblemaDeNombre::NoValido: return claveDe(TipoHallazgo::NombreNoValido);
    case motor::ProblemaDeNombre::ByteIndefinido: return claveDe(TipoHallazgo::ByteIndefinido);
    case motor::ProblemaDeNombre::NoAdmitidoEnWindows:
        return claveDe(TipoHallazgo::CaracterNoAdmitidoEnWindows);
    case motor::ProblemaDeNombre::Espacios: return claveDe(TipoHallazgo::EspaciosEnNombre);
    }
    return {};
}

// Registro maps to an empty key, being no fault; noRegistros calls this only for the other
// classes, so the engine's line kinds read like the checker's.
QString claveDeClase(motor::ClaseDeLinea clase)
{
    switch (clase) {
    case motor::ClaseDeLinea::Vacia: return claveDe(TipoHallazgo::LineaVacia);
    case motor::ClaseDeLinea::Corta: return claveDe(TipoHallazgo::RegistroCorto);
    case motor::ClaseDeLinea::CodigoFueraDeRango: return claveDe(TipoHallazgo::CodigoFueraDeRango);
    case motor::ClaseDeLinea::AsteriscoGuardado: return claveDe(TipoHallazgo::AsteriscoGuardado);
    case motor::ClaseDeLinea::Registro: break;
    }
    return {};
}

// The same mapping for the reasons the editor's model sets a line aside, so all three layers of
// noRegistros produce identical "line:kind" strings.
QString claveDeMotivo(LineaApartada::Motivo motivo)
{
    switch (motivo) {
    case LineaApartada::Motivo::Vacia: return claveDe(TipoHallazgo::LineaVacia);
    case LineaApartada::Motivo::Corta: return claveDe(TipoHallazgo::RegistroCorto);
    case LineaApartada::Motivo::CodigoFueraDeRango: return claveDe(TipoHallazgo::CodigoFueraDeRango);
    case LineaApartada::Motivo::AsteriscoGuardado: return claveDe(TipoHallazgo::AsteriscoGuardado);
    }
    return {};
}

// A name's gravest fault as "gravedad", "kind" and message: the first error,
// else the first warning; "ninguna" when it has none.
struct Juicio {
    // Starts at "ninguna" so a name without problems compares equal to the table's answer;
    // juicioDeLaLinea may overwrite it with a description of an unexpected exit, which then fails
    // the comparison in plain view.
    QString gravedad = QStringLiteral("ninguna");
    QString tipo;
    QString mensaje;
};

Juicio juicioDelMotor(const QString &nombre)
{
    // The engine takes names as UTF-8 bytes.
    const std::string utf8 = nombre.toStdString();
    std::vector<motor::Problema> problemas = motor::problemasDelNombre(utf8);
    // The spaces warning comes from a separate engine call and is appended last, so it can win
    // only when no other problem came before it.
    if (const std::string espacios = motor::avisoDeEspacios(utf8); !espacios.empty())
        problemas.push_back({motor::ProblemaDeNombre::Espacios, espacios});
    Juicio juicio;
    for (const motor::Problema &p : problemas) {
        const bool error = motor::esError(p.tipo);
        // The first problem always fills the verdict; a later one replaces it only when it is an
        // error and the verdict is not an error yet. For [warning W, error E1, error E2] the
        // verdict is first W, then E1, and E2 is ignored.
        if (juicio.gravedad == u"ninguna" || (error && juicio.gravedad != u"error"))
            juicio = {error ? QStringLiteral("error") : QStringLiteral("aviso"),
                      claveDeProblema(p.tipo), QString::fromStdString(p.mensaje)};
    }
    return juicio;
}

Juicio juicioDelChecker(const QString &nombre)
{
    Juicio juicio;
    for (const Hallazgo &h : hallazgosDelChecker("000000 " + nombre.toUtf8() + "\r\n")) {
        const bool error = h.gravedad() == Gravedad::Error;
        if (juicio.gravedad == u"ninguna" || (error && juicio.gravedad != u"error"))
            juicio = {error ? QStringLiteral("error") : QStringLiteral("aviso"), claveDe(h.tipo),
                      h.mensaje};
    }
    return juicio;
}

// The editor's model says no kind; the message tells it.
Juicio juicioDelModelo(const QString &nombre, const QByteArray &codigos)
{
    // The model is asked with the key read from the case's codes; NoValido counts as an error, any
    // other verdict that carries a message as a warning, and no message as "ninguna".
    const ComprobacionNombre c = comprobarNombre(Clave::deBytes(codigos), nombre);
    Juicio juicio;
    if (c.validez == ComprobacionNombre::Validez::NoValido)
        juicio.gravedad = QStringLiteral("error");
    else if (!c.mensaje.isEmpty())
        juicio.gravedad = QStringLiteral("aviso");
    juicio.mensaje = c.mensaje;
    return juicio;
}

// tarnelo-editor --importar of a sheet holding the one species: an error
// refuses it (exit 1), a warning is printed and the key written (exit 0).
Juicio juicioDeLaLinea(const QString &nombre)
{
    // The temporary folder holds both the sheet and what the import writes, and is removed when
    // this function returns.
    QTemporaryDir carpeta;
    const QString hoja = carpeta.filePath(QStringLiteral("casos.csv"));
    QByteArray csv = csvDeClave(Clave());
    QString campo = nombre;
    // CSV quoting: inner quotes are doubled and the field is wrapped in quotes, so a name with a
    // comma or a quote stays one field; a"b becomes "a""b".
    campo.replace(u'"', QStringLiteral("\"\""));
    // The name is followed by six 0 codes and an empty last field.
    csv += "\"" + campo.toUtf8() + "\",0,0,0,0,0,0,\r\n";
    QFile f(hoja);
    // A partial write aborts the run, since importing a truncated sheet would test something else.
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        qFatal("cannot write the sheet");
    f.close();

    QString salida, errores;
    QTextStream flujoSalida(&salida), flujoErrores(&errores);
    // The output folder passed to --importar is the same temporary folder.
    const int estado = ejecutarOrdenEditor({QStringLiteral("--importar"), hoja, carpeta.path()},
                                           flujoSalida, flujoErrores);
    // Flushed so that the captured string holds everything written before it is read.
    flujoErrores.flush();
    Juicio juicio;
    // Only the first line of the error output is judged; it must start with the sheet's path,
    // :2:1:, the severity and ": ", and what follows is taken as the message.
    const QString linea = errores.section(u'\n', 0, 0);
    // Both prefixes are tried and at most one can match; a line matching neither leaves "ninguna"
    // with an empty message.
    for (const QString &gravedad : {QStringLiteral("error"), QStringLiteral("aviso")}) {
        const QString prefijo = hoja + QStringLiteral(":2:1: ") + gravedad + QStringLiteral(": ");
        if (linea.startsWith(prefijo))
            juicio = {gravedad, {}, linea.mid(prefijo.size())};
    }
    // An error must come with exit 1, a warning or nothing with exit 0; otherwise the severity is
    // replaced by the status and the whole error output, e.g. "salida 1 con «…»" for a warning
    // that was refused.
    const int esperado = juicio.gravedad == u"error" ? 1 : 0;
    if (estado != esperado)
        juicio.gravedad = QStringLiteral("salida %1 con «%2»").arg(estado).arg(errores);
    return juicio;
}

} // namespace

// Lets Capa be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Capa)

class TstCasos : public QObject
{
    Q_OBJECT

private slots:
    // Only layers that list a whole key's species answer this question: ClaveWeb, Checker and
    // ModeloEditor.
    void especies_data() { filasDeCaso("especies", {Capa::ClaveWeb, Capa::Checker, Capa::ModeloEditor}); }
    void especies()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        QStringList especies;
        switch (capa) {
        case Capa::ClaveWeb: {
            const motor::ClaveCompacta clave(vista(codigos));
            // ClaveCompacta numbers species from 0 to numEspecies() − 1; the names are gathered in
            // that order.
            for (motor::ClaveCompacta::Especie e = 0; e < clave.numEspecies(); ++e)
                especies.append(QString::fromStdString(std::string(clave.nombre(e))));
            break;
        }
        case Capa::Checker: {
            const EspacioCodigos espacio;
            Hallazgos hallazgos;
            RevisorCodigos revisor(espacio, hallazgos);
            revisor.revisarContenido(codigos);
            // The checker's reading lists the species it found, in the order it read them.
            for (const EspecieLeida &e : revisor.lectura().especies)
                especies.append(e.nombre);
            break;
        }
        // ModeloEditor, the only other layer with rows here.
        default: {
            const Clave clave = Clave::deBytes(codigos);
            for (const Especie &e : clave.especies())
                especies.append(e.nombre);
        }
        }
        // The comparison is sensitive to order and count, so every layer must list the same
        // species in the same order.
        QCOMPARE(especies, cadenas(pregunta));
    }

    void listas_data() { filas("listas", {Capa::Motor, Capa::ClaveWeb, Capa::MotorQt, Capa::ModeloEditor}); }
    void listas()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        // Each question of "listas" holds a pattern and the names it must list, "entradas".
        const QString patron = pregunta["patron"].toString();
        const std::string patronMotor = patron.toStdString();
        QStringList lista;
        switch (capa) {
        case Capa::Motor:
            lista = textos(motor::determinarEnMemoria(patronMotor, vista(codigos)));
            break;
        case Capa::ClaveWeb: {
            const motor::ClaveCompacta clave(vista(codigos));
            // determinar returns species indices, turned into names in the order returned.
            lista = nombresCompactos(clave, clave.determinar(patronMotor));
            break;
        }
        case Capa::MotorQt: {
            const Determinacion d = determinarEnMemoria(patron, codigos);
            lista = d.lista;
            // The wrapper also builds a summary, which must be the text resumenDeCuenta gives for
            // the expected count, so the count and the list cannot disagree.
            QCOMPARE(d.resumen, resumenDeCuenta(cadenas(pregunta["entradas"]).size()));
            break;
        }
        // ModeloEditor: the editor's determination on a key read from the same bytes.
        default:
            lista = determinarEnClaveConPatron(Clave::deBytes(codigos), patron).lista;
        }
        QCOMPARE(lista, cadenas(pregunta["entradas"]));
    }

    // What each answer of the next question offers is what the list then
    // holds, as its summary counts it.
    void siguiente_data() { filas("siguiente", {Capa::ClaveWeb}); }
    void siguiente()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        const motor::ClaveCompacta clave(vista(codigos));
        const std::string patron = pregunta["patron"].toString().toStdString();
        // The suggestion names a position of the pattern, used directly below as a 0-based index
        // into it, and, per code, how many entries that answer would leave.
        const motor::Sugerencia s = motor::siguientePregunta(clave, patron, motor::espacioDeCodigos());
        QCOMPARE(s.caracteristica, pregunta["caracteristica"].toInt());
        QList<qsizetype> entradas, enLaLista;
        // Each offer is checked against a real determination: the pattern gets
        // codigoDeIndice(codigo + 1) at the suggested position, so index 0 of entradasPorCodigo
        // pairs with codigoDeIndice(1), and the list's size must equal the offer.
        for (std::size_t codigo = 0; codigo < s.entradasPorCodigo.size(); ++codigo) {
            entradas.append(qsizetype(s.entradasPorCodigo[codigo]));
            std::string elegida = patron;
            elegida[std::size_t(s.caracteristica)] = motor::Caracteristica::codigoDeIndice(codigo + 1);
            enLaLista.append(qsizetype(clave.determinar(elegida).size()));
        }
        QCOMPARE(entradas, enLaLista);
        QList<qsizetype> esperadas;
        for (const QJsonValue &v : pregunta["entradas"].toArray())
            esperadas.append(v.toInt());
        // Only the first esperadas.size() offers are compared; first(n) needs n no greater than
        // the number of offers, so the table must not list more.
        QCOMPARE(entradas.first(esperadas.size()), esperadas);
    }

    void hallazgos_data() { filasDeCaso("hallazgos", {Capa::Checker}); }
    void hallazgos()
    {
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        QStringList vistos;
        for (const Hallazgo &h : hallazgosDelChecker(codigos))
            vistos.append(QStringLiteral("%1:%2").arg(h.linea).arg(claveDe(h.tipo)));
        // Both sides are joined with spaces, so a mismatch prints as one readable line of
        // "line:kind" items.
        QCOMPARE(vistos.join(u' '), cadenas(pregunta).join(u' '));
    }

    // Why a line is no record of six codes, as the engine classifies it, the
    // checker reports it and the editor's model keeps it aside.
    void noRegistros_data() { filasDeCaso("noRegistros", {Capa::Motor, Capa::Checker, Capa::ModeloEditor}); }
    void noRegistros()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        QStringList vistas;
        switch (capa) {
        case Capa::Motor: {
            const QList<QByteArray> lineas = codigos.split('\n');
            for (qsizetype n = 0; n + 1 < lineas.size(); ++n) {
                const QByteArray linea = lineas[n].chopped(1); // the CR
                const motor::ClaseDeLinea clase = motor::clasificarLinea(vista(linea));
                if (clase != motor::ClaseDeLinea::Registro)
                    vistas.append(QStringLiteral("%1:%2").arg(n + 1).arg(claveDeClase(clase)));
            }
            break;
        }
        case Capa::Checker: {
            // The checker reports many other kinds on the same codes; only the four that describe
            // a line's shape are kept, to match what the engine classifies.
            const QStringList deLinea{claveDe(TipoHallazgo::LineaVacia), claveDe(TipoHallazgo::RegistroCorto),
                                      claveDe(TipoHallazgo::AsteriscoGuardado),
                                      claveDe(TipoHallazgo::CodigoFueraDeRango)};
            for (const Hallazgo &h : hallazgosDelChecker(codigos)) {
                if (deLinea.contains(claveDe(h.tipo)))
                    vistas.append(QStringLiteral("%1:%2").arg(h.linea).arg(claveDe(h.tipo)));
            }
            break;
        }
        default: {
            const Clave clave = Clave::deBytes(codigos);
            // The model keeps each set-aside line with its line number in the file and its reason.
            for (const LineaApartada &a : clave.apartadas())
                vistas.append(QStringLiteral("%1:%2").arg(a.lineaOrigen).arg(claveDeMotivo(a.motivo)));
        }
        }
        QCOMPARE(vistas.join(u' '), cadenas(pregunta).join(u' '));
    }

    void nombres_data()
    {
        filas("nombres", {Capa::Motor, Capa::Checker, Capa::ModeloEditor, Capa::LineaEditor});
    }
    void nombres()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        const QString nombre = pregunta["nombre"].toString();
        // The engine's verdict is taken for every layer because its message is the one each layer
        // must repeat, as the last comparison checks.
        const Juicio delMotor = juicioDelMotor(nombre);
        Juicio juicio;
        switch (capa) {
        case Capa::Motor: juicio = delMotor; break;
        case Capa::Checker: juicio = juicioDelChecker(nombre); break;
        case Capa::ModeloEditor: juicio = juicioDelModelo(nombre, codigos); break;
        default: juicio = juicioDeLaLinea(nombre);
        }
        QCOMPARE(juicio.gravedad, pregunta["gravedad"].toString());
        // Only the engine and the checker give a kind; the model's and the command line's verdicts
        // leave it empty.
        if (capa == Capa::Motor || capa == Capa::Checker)
            QCOMPARE(juicio.tipo, pregunta["tipo"].toString());
        QCOMPARE(juicio.mensaje, delMotor.mensaje);
    }

    void fotos_data() { filas("fotos", {Capa::Motor, Capa::MotorQt}); }
    void fotos()
    {
        QFETCH(Capa, capa);
        QFETCH(QJsonValue, pregunta);
        const QString nombre = pregunta["nombre"].toString();
        // The engine's function works on std::string and the wrapper on QString; both must give
        // the row's path.
        const QString ruta = capa == Capa::Motor
            ? QString::fromStdString(motor::rutaRelativaFoto(nombre.toStdString()))
            : rutaRelativaFoto(nombre);
        QCOMPARE(ruta, pregunta["ruta"].toString());
        // Only rows that give "ficha" check the sheet's path.
        if (!pregunta["ficha"].isString())
            return;
        const QString ficha = capa == Capa::Motor
            ? QString::fromStdString(motor::rutaRelativaFicha(nombre.toStdString()))
            : rutaRelativaFicha(nombre);
        QCOMPARE(ficha, pregunta["ficha"].toString());
    }

    // A species' sheet as the engine reads it; and what the engine writes of
    // it reads back as the same sheet.
    // The checker reads each sheet from its file and reports what the
    // reader finds, at the same lines.
    void fichas_data() { filas("fichas", {Capa::Motor, Capa::Checker}); }
    void fichas()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        const QByteArray bytes = bytesDeFicha(pregunta);
        // The checker's layer is checked on a real folder and compared with the reader's kinds
        // only.
        if (capa == Capa::Checker) {
            QCOMPARE(hallazgosDeFichaEnElChecker(codigos, bytes), cadenas(pregunta["hallazgos"]));
            return;
        }
        const motor::FichaLeida leida = motor::leerFicha(vista(bytes));
        const motor::Ficha &ficha = leida.ficha;

        QString comestibilidad;
        // palabraDe yields null when the edibility has no word; the string then stays empty,
        // matching a row whose "comestibilidad" is absent or empty.
        if (const motor::PalabraDeComestibilidad *p = motor::palabraDe(ficha.comestibilidad))
            comestibilidad = QStringLiteral("%1:%2").arg(leida.lineaComestibilidad).arg(texto(p->palabra));
        QCOMPARE(comestibilidad, pregunta["comestibilidad"].toString());
        QStringList parecidas;
        // lineasParecidas runs parallel to parecidas; their sizes are compared before indexing, so
        // the loop cannot read past either.
        QCOMPARE(leida.lineasParecidas.size(), ficha.parecidas.size());
        for (std::size_t i = 0; i < ficha.parecidas.size(); ++i)
            parecidas.append(QStringLiteral("%1:%2").arg(leida.lineasParecidas[i]).arg(texto(ficha.parecidas[i])));
        QCOMPARE(parecidas, cadenas(pregunta["parecidas"]));
        QStringList hallazgos;
        for (const motor::HallazgoFicha &h : leida.hallazgos) {
            // Each reader finding must carry a message, though only its line and kind are
            // compared.
            QVERIFY(!h.mensaje.empty());
            hallazgos.append(QStringLiteral("%1:%2").arg(h.linea).arg(texto(motor::claveDe(h.tipo))));
        }
        QCOMPARE(hallazgos, cadenas(pregunta["hallazgos"]));
        // "parrafos" and "bytesParrafos" are both optional: the first compares each paragraph's
        // text, the second only each paragraph's length in bytes.
        if (pregunta["parrafos"].isArray())
            QCOMPARE(textos(ficha.parrafos), cadenas(pregunta["parrafos"]));
        if (pregunta["bytesParrafos"].isArray()) {
            QList<qsizetype> longitudes, esperadas;
            for (const std::string &p : ficha.parrafos)
                longitudes.append(qsizetype(p.size()));
            for (const QJsonValue &v : pregunta["bytesParrafos"].toArray())
                esperadas.append(v.toInteger());
            QCOMPARE(longitudes, esperadas);
        }

        // Decoding may make a sheet outgrow the limit: then only as much reads back.
        const std::string escrita = motor::escribirFicha(ficha);
        QVERIFY(motor::esUtf8Valido(escrita));
        const motor::FichaLeida releida = motor::leerFicha(escrita);
        if (escrita.size() <= motor::kLimiteFicha)
            QVERIFY(releida.ficha == ficha && releida.hallazgos.empty());
        else
            QCOMPARE(releida.hallazgos.back().tipo, motor::TipoHallazgoFicha::DemasiadoGrande);
    }

    // The answers' pictures: the name a file must have, both ways; the
    // checker warns of a readable JPEG in respuestas/ exactly when its name
    // names no answer.
    void respuestas_data() { filas("respuestas", {Capa::Motor, Capa::Checker}); }
    void respuestas()
    {
        QFETCH(Capa, capa);
        QFETCH(QByteArray, codigos);
        QFETCH(QJsonValue, pregunta);
        if (capa == Capa::Checker) {
            verificarRespuestaEnElChecker(codigos, pregunta);
            return;
        }
        const std::string fichero = pregunta["fichero"].toString().toStdString();
        const QJsonArray esperada = pregunta["respuesta"].toArray();
        // respuestaDeFichero gives no value for a name that names no answer; the row's "respuesta"
        // is then an empty array, and otherwise [question, code].
        const auto respuesta = motor::respuestaDeFichero(fichero);
        QCOMPARE(respuesta.has_value(), !esperada.isEmpty());
        if (!respuesta)
            return;
        QCOMPARE(respuesta->pregunta, esperada.at(0).toInt());
        QCOMPARE(respuesta->codigo, esperada.at(1).toInt());
        // Going back from question and code must give the same file name, and the same name under
        // respuestas/, so names and answers map both ways.
        QCOMPARE(motor::ficheroFotoRespuesta(respuesta->pregunta, respuesta->codigo), fichero);
        QCOMPARE(motor::rutaRelativaFotoRespuesta(respuesta->pregunta, respuesta->codigo),
                 "respuestas/" + fichero);
    }

    void sinFoto_data() { filas("sinFoto", {Capa::Motor}); }
    void sinFoto()
    {
        QFETCH(QJsonValue, pregunta);
        // A row is a pair [question, code] that is no answer; no file name and no path come of it,
        // both empty strings.
        const int numero = pregunta[0].toInt(), codigo = pregunta[1].toInt();
        QVERIFY(!motor::esRespuesta(numero, codigo));
        QCOMPARE(motor::ficheroFotoRespuesta(numero, codigo), std::string());
        QCOMPARE(motor::rutaRelativaFotoRespuesta(numero, codigo), std::string());
    }

private:
    // The checker's findings of the sheet reader's kinds on the first
    // species' sheet, as "line:kind".
    static QStringList hallazgosDeFichaEnElChecker(const QByteArray &codigos, const QByteArray &ficha)
    {
        QTemporaryDir carpeta;
        // The sheet belongs to species 0 of the case's key, so the case must hold at least one
        // species.
        const QString especie = Clave::deBytes(codigos).especie(0).nombre;
        const QString relativa = QString::fromStdString(motor::rutaRelativaFicha(especie.toStdString()));
        // fichas/ is made first because the sheet's relative path, as rutaRelativaFicha gives it,
        // lies inside it.
        QDir(carpeta.path()).mkpath(QStringLiteral("fichas"));
        // Writes the sheet and codigos.dat only; without imgs/ the checker reports that too, which
        // the filter below drops.
        for (const auto &[ruta, contenido] : {std::pair(relativa, ficha), std::pair(QString(kFicheroCodigos), codigos)}) {
            QFile f(carpeta.filePath(ruta));
            if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
                qFatal("cannot write the folder");
        }
        QSet<QString> delLector;
        // Only the four kinds the engine's reader produces are kept, so the checker's other
        // findings on the same folder do not count.
        for (const auto tipo : {motor::TipoHallazgoFicha::NoEsUtf8, motor::TipoHallazgoFicha::DemasiadoGrande,
                                motor::TipoHallazgoFicha::EtiquetaRepetida,
                                motor::TipoHallazgoFicha::ComestibilidadDesconocida})
            delLector.insert(texto(motor::claveDe(tipo)));
        QStringList hallazgos;
        // The second argument caps the findings kept per kind
        // (cadaTipoDeHallazgoSeCuentaAunqueNoSeGuarde passes 100); 0 is what every full comparison
        // here passes.
        for (const Hallazgo &h : comprobarCarpeta(carpeta.path(), 0).hallazgos) {
            // Only findings on this sheet's file and of those kinds remain, as "line:kind" in the
            // checker's order.
            if (h.fichero == relativa && delLector.contains(claveDe(h.tipo)))
                hallazgos.append(QStringLiteral("%1:%2").arg(h.linea).arg(claveDe(h.tipo)));
        }
        return hallazgos;
    }

    static void verificarRespuestaEnElChecker(const QByteArray &codigos, const QJsonValue &pregunta)
    {
        const QString fichero = pregunta["fichero"].toString();
        // An empty name or one with a slash cannot be a file directly in respuestas/, so the
        // checker's layer skips the row.
        if (fichero.isEmpty() || fichero.contains(u'/'))
            QSKIP("no file in respuestas/ can have this name");
        QTemporaryDir carpeta;
        QVERIFY(QDir(carpeta.path()).mkpath(kCarpetaRespuestas));
        // A small picture of one colour saved as JPEG gives a file the checker can decode, so only
        // its name can draw a finding.
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        // The constant ends with its slash, as the expected paths such as respuestas/3-3.jpg show,
        // so appending the name gives the file's relative path.
        QVERIFY(foto.save(carpeta.filePath(kCarpetaRespuestas + fichero), "JPEG"));
        // No imgs/ is made, so the photograph findings this folder draws lie outside respuestas/
        // and are dropped by the filter below.
        QFile f(carpeta.filePath(kFicheroCodigos));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(codigos) == codigos.size());
        f.close();

        const Comprobacion comprobacion = comprobarCarpeta(carpeta.path(), 0);
        QStringList sobreRespuestas;
        for (const Hallazgo &h : comprobacion.hallazgos) {
            if (h.fichero.startsWith(kCarpetaRespuestas))
                sobreRespuestas.append(claveDe(h.tipo) + u' ' + h.fichero);
        }
        const bool nombraRespuesta = !pregunta["respuesta"].toArray().isEmpty();
        // A name that names an answer draws nothing under respuestas/; any other name draws
        // exactly one FicheroSinRespuesta on that file.
        QCOMPARE(sobreRespuestas,
                 nombraRespuesta ? QStringList()
                                 : QStringList{claveDe(TipoHallazgo::FicheroSinRespuesta) + u' '
                                               + kCarpetaRespuestas + fichero});
        // The written file is never counted missing, and the missing are all answers less the one
        // this file shows: with 24 answers, 3-1.jpg leaves 23 missing and notas.txt 24.
        QCOMPARE(comprobacion.fotosDeRespuestas.faltan.contains(fichero), false);
        QCOMPARE(comprobacion.fotosDeRespuestas.faltan.size(),
                 comprobacion.fotosDeRespuestas.respuestas - (nombraRespuesta ? 1 : 0));
    }

    // The editor's layers answer about the key as the editor would save it.
    static bool respondeAlCaso(Capa capa, const QJsonValue &caso)
    {
        const bool delEditor = capa == Capa::ModeloEditor || capa == Capa::LineaEditor;
        // A case flagged elEditorLoGuardaDistinto gets no editor rows; an absent flag reads as
        // false, so other cases run on every layer listed.
        return !delEditor || !caso["elEditorLoGuardaDistinto"].toBool();
    }

    // The three columns every row carries; QTest needs them declared before the first row, so both
    // row builders call this first.
    static void columnas()
    {
        QTest::addColumn<Capa>("capa");
        QTest::addColumn<QByteArray>("codigos");
        QTest::addColumn<QJsonValue>("pregunta");
    }

    // A row per question of that kind in each case, per layer.
    static void filas(const char *tipo, std::initializer_list<Capa> capas)
    {
        columnas();
        for (const QJsonValue &caso : casos()) {
            // Codes are stored in the JSON as text and taken as Latin-1, one byte per character,
            // so the table can spell bytes beyond ASCII.
            const QByteArray codigos = caso["codigos"].toString().toLatin1();
            // A case without this question yields an empty array and so no rows.
            const QJsonArray preguntas = caso[tipo].toArray();
            for (qsizetype i = 0; i < preguntas.size(); ++i) {
                for (const Capa capa : capas) {
                    if (!respondeAlCaso(capa, caso))
                        continue;
                    // Rows are named "case #n, layer" with n counted from 1, so each question of a
                    // case has its own row per layer.
                    QTest::addRow("%s #%lld, %s", qPrintable(caso["caso"].toString()),
                                  static_cast<long long>(i + 1), qPrintable(nombreDeCapa(capa)))
                        << capa << codigos << preguntas.at(i);
                }
            }
        }
    }

    // A row per case that asks it, per layer: the whole answer is one list.
    static void filasDeCaso(const char *tipo, std::initializer_list<Capa> capas)
    {
        columnas();
        for (const QJsonValue &caso : casos()) {
            // Absence, not emptiness, skips a case: a case whose answer is an empty list still
            // gets rows, asserting that nothing is found.
            if (!caso.toObject().contains(tipo))
                continue;
            const QByteArray codigos = caso["codigos"].toString().toLatin1();
            for (const Capa capa : capas) {
                // The whole value under the question's key is passed as the question.
                if (respondeAlCaso(capa, caso))
                    QTest::addRow("%s, %s", qPrintable(caso["caso"].toString()),
                                  qPrintable(nombreDeCapa(capa)))
                        << capa << codigos << caso[tipo];
            }
        }
    }
};

// Runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TstCasos)
#include "tst_casos.moc"
