/*
 * Runs the checker's command line: it parses the options, prints help or a usage error, picks the
 * folder, runs comprobarCarpeta with the per-type limit, and writes the result as text or JSON,
 * returning the exit status. The help text is built from the characteristics table and the
 * engine's card limit, so the ranges and sizes it cites follow the data. Usage errors and an
 * unreadable folder go to errores, and everything else goes to salida. Each path flushes the
 * stream it wrote to before returning.
 */
#include "ordenes.h"

#include "caracteristicas.h"
#include "comprobacion.h"
#include "fichas.h"
#include "rutaprograma.h"
#include "salida.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 kLimitePorTipo = 100;

// Valid codes per position, for the help. A characteristic at position 3 whose highest code is 5
// gives "3: 0-5", and the parts are joined with commas in table order.
QString rangos()
{
    QStringList partes;
    for (const Caracteristica &c : caracteristicas())
        partes.append(QStringLiteral("%1: 0-%2").arg(c.posicion).arg(c.codigoMaximo()));
    return partes.join(QStringLiteral(", "));
}

// Only existence is checked; whether codigos.dat can be read is left to comprobarCarpeta.
bool tieneCodigos(const QString &carpeta)
{
    return QFileInfo::exists(QDir(carpeta).filePath(kFicheroCodigos));
}

struct CarpetaElegida {
    QString ruta;
    // Set only when the working folder lacks codigos.dat and the program's folder has one; the
    // text output then says which folder it checks.
    bool delPrograma = false; // chosen for want of a codigos.dat in the working folder
};

// A positional argument always wins, even when it holds no codigos.dat. Otherwise the working
// folder is kept when it has one, and also when the program's folder is unknown or lacks one too.
// The fallback therefore happens only when it would find a file that the working folder lacks.
CarpetaElegida elegirCarpeta(const QStringList &posicionales, const QString &carpetaDelPrograma)
{
    if (!posicionales.isEmpty())
        return {posicionales.first()};
    const QString actual = QDir::currentPath();
    if (tieneCodigos(actual) || carpetaDelPrograma.isEmpty() || !tieneCodigos(carpetaDelPrograma))
        return {actual};
    return {QDir::cleanPath(carpetaDelPrograma), true};
}

} // namespace

// The chained arg calls fill the raw text's %1, %2 and %3 in turn: the per-type limit, the code
// ranges, and kLimiteFicha in KB. Every other number in the text is literal.
QString textoDeAyuda()
{
    return QStringLiteral(
R"(Uso: tarnelo-check [opciones] [CARPETA]

Revisa los datos de la clave Tarnelo: CARPETA/codigos.dat, las fotos de
CARPETA/imgs/ y, si las hay, las fotos de las respuestas de
CARPETA/respuestas/ y las fichas de las especies de CARPETA/fichas/. Sin CARPETA, revisa la carpeta actual; si en ella no hay
codigos.dat, la del programa (la de su ejecutable real, donde está la clave
instalada) y dice cuál revisa. Lee el fichero como el programa y escribe
cada hallazgo en una línea, como un compilador, para que el editor salte a
ella:
  codigos.dat:12: error: …
  imgs/Tarnelo x.jpg: aviso: …
Antes que nada, con «¡Peligro!», cada especie que ninguna respuesta separa de
otra mortal con la que su ficha (o la de la otra) dice que se confunde.
Después escribe un informe de la clave y, en la última línea, cuántos errores
y avisos hay.

Opciones:
  --json         Escribe la carpeta, los hallazgos y el informe en un
                 documento JSON, siempre entero.
  --sin-informe  Escribe solo los peligros, los hallazgos y la cuenta de
                 errores y avisos.
  --todos        Escribe todos los hallazgos. Sin ella, de cada tipo solo los
                 %1 primeros, y cuántos más hay.
  -h, --help     Muestra esta ayuda.

Estado de salida: 0 sin errores (puede haber avisos); 1 con algún error;
2 si no se puede leer la carpeta o su codigos.dat, o las opciones no valen.

Errores (el programa no puede funcionar bien con estos datos):
  registro-corto         Una línea de 1 a 6 caracteres: faltan códigos, el
                         separador o el nombre. El programa la salta.
  codigo-fuera-de-rango  En las posiciones 1 a 6, un carácter que no es código
                         de su característica. Valen, por posición:
                         %2.
                         Dice qué hay («un espacio», «la letra «a»»), y si
                         el registro parece tener un código de menos o de
                         más antes del separador. Un registro así solo
                         coincide si esa pregunta queda en «¿?».
  nombre-no-valido       Un nombre vacío, «.» o «..», o con «/», «\» o un
                         carácter de control: no puede ser el de su foto.
  sin-foto               Una especie sin imgs/<nombre>.jpg. Si el nombre tiene
                         espacios en los extremos y la foto está con el
                         nombre sin ellos, lo dice aquí.
  foto-ilegible          Una foto que el lector de imágenes no puede decodificar
                         como JPEG: el programa no la muestra. Si es de otro
                         formato (PNG, GIF…), dice cuál.
  sin-carpeta-de-fotos   No existe la carpeta imgs/.
  sin-especies           codigos.dat no tiene ningún registro.
  foto-de-respuesta-ilegible  Una foto de respuestas/ que no se puede mostrar,
                         por lo mismo que foto-ilegible.
  parecida-desconocida   En «Se confunde con:» de una ficha, un nombre que no es
                         el de ninguna especie de codigos.dat.
  comestibilidad-desconocida  En «Comestibilidad:», una palabra que no es mortal,
                         tóxica, no comestible, comestible ni desconocida.
  ficha-demasiado-grande  Una ficha de más de %3 KB: solo se lee hasta ahí.

Avisos (el programa funciona, pero seguramente no como se quería):
  linea-vacia            Una línea vacía; el programa la salta.
  asterisco-guardado     Un «*» en un registro: solo coincide con «¿?», nunca
                         con una respuesta. Hace falta un registro por código.
  byte-indefinido        Un byte de un nombre leído como Windows-1252 que ese
                         juego no define (0x81, 0x8D, 0x8F, 0x90, 0x9D).
  fines-de-linea-mezclados  Líneas que terminan en CR LF, LF o CR sin más,
                         mezcladas; se señala la primera distinta de la primera.
  registro-repetido      Los mismos seis códigos y el mismo nombre que un
                         registro anterior.
  foto-sin-especie       Un fichero de imgs/ que no es foto de ninguna especie.
  registros-separados    Registros de una especie con registros de otra entre
                         ellos. El programa solo omite un nombre igual al
                         último que listó, así que con alguna respuesta lista
                         la especie dos veces (con todas en «¿?», siempre). Se
                         da la respuesta más concreta (más preguntas
                         contestadas) con la que ocurre.
  espacios-en-nombre     Espacios al principio o al final de un nombre: son
                         parte del nombre y del de su foto.
  caracter-no-admitido-en-windows  Un nombre con : * ? " < > |, que Windows
                         no admite en nombres de fichero.
  nombres-parecidos      Dos nombres que solo difieren en mayúsculas o espacios:
                         el programa los toma por dos especies.
  nombre-en-dos-codificaciones  Un nombre escrito en Windows-1252 en unos
                         registros y en UTF-8 en otros: el programa lo lee
                         como un solo nombre, pero otros programas no.
  fichero-sin-respuesta  Un fichero de respuestas/ que no se llama
                         <pregunta>-<código>.jpg con una respuesta de la
                         tabla: no se muestra nunca.
  ficha-sin-especie      Un fichero de fichas/ que no es la ficha (fichas/
                         <nombre>.txt) de ninguna especie, o que no se puede leer.
  no-es-utf8             Una ficha que no está en UTF-8: se lee como
                         Windows-1252.
  etiqueta-repetida      «Comestibilidad:» o «Se confunde con:» dos veces en una
                         ficha.
  parecida-consigo-misma  Una especie que dice confundirse consigo misma. Que
                         A diga B y B diga A es lo normal y no se avisa.

Informe (solo con los registros de seis códigos válidos):
  Especies, registros y combinaciones distintas. Por especie, las
  características que varían y las combinaciones que faltan del producto de
  los códigos que usa en cada posición (quizá olvidadas; no es un error).
  Las especies que ninguna respuesta separa (las mismas combinaciones) y las
  que nunca salen solas en la lista (cada combinación suya la tiene también
  otra especie; se dice cuáles las tienen todas: las 10 primeras, y cuántas
  más).

  Preguntas hasta una sola especie. Se supone que el ejemplar es de cualquier
  especie con igual probabilidad y, dentro de ella, de cualquiera de sus
  combinaciones con igual probabilidad. Se pregunta cada vez por la
  característica, aún no preguntada, de mayor ganancia de información esperada:
  la que más reduce, en bits, la entropía de la especie del ejemplar; solo
  cuentan las que con alguna respuesta descartan alguna especie, y a igualdad
  gana la de menor posición. Se para cuando queda una sola especie o ninguna
  pregunta puede descartar otra. Se dan la media de preguntas, el máximo, y
  la probabilidad de acabar en una sola especie.

  Lo que aporta cada característica por sí sola: los pares de especies que
  separa (sin ningún código en común en esa posición), las especies que alguna
  de sus respuestas deja solas, y los bits que da si se pregunta la primera.

  Fotos de las respuestas, si hay carpeta respuestas/: cuántas faltan y
  cuáles (cada respuesta sin foto se muestra solo con sus palabras).
)")
        .arg(kLimitePorTipo)
        .arg(rangos())
        .arg(motor::kLimiteFicha / 1024);
}

// The program's folder comes from QCoreApplication, so an application object must exist when this
// is called.
int ejecutarTarneloCheck(const QStringList &argumentos, QTextStream &salida, QTextStream &errores)
{
    return ejecutarTarneloCheck(argumentos, salida, errores,
                                QCoreApplication::applicationDirPath());
}

// The fallback folder is a parameter, so the caller can choose it. An empty one means the working
// folder is always used.
int ejecutarTarneloCheck(const QStringList &argumentos, QTextStream &salida, QTextStream &errores,
                         const QString &carpetaDelPrograma)
{
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption todos(QStringLiteral("todos"));
    const QCommandLineOption sinInforme(QStringLiteral("sin-informe"));
    const QCommandLineOption ayuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({json, todos, sinInforme, ayuda});
    // The description is left empty because the help printed is textoDeAyuda, not the parser's
    // own.
    parser.addPositionalArgument(QStringLiteral("carpeta"), {});

    // Every usage error ends here with exit status 2, after a one-line hint that points to --help.
    const auto usoIncorrecto = [&](const QString &motivo) {
        errores << "tarnelo-check: " << motivo << "\ntarnelo-check --help explica el uso.\n";
        errores.flush();
        return 2;
    };
    if (!parser.parse(argumentos)) {
        const QStringList desconocidas = parser.unknownOptionNames();
        // A failure with no unknown option, such as a value given to an option that takes none,
        // reports the parser's own text.
        if (desconocidas.isEmpty())
            return usoIncorrecto(parser.errorText());
        const QString opcion = desconocidas.first();
        // The parser gives option names without dashes. A one-letter name gets one dash back and a
        // longer name two, so "x" shows as "-x" and "foo" as "--foo".
        const QString guiones = opcion.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return usoIncorrecto(QStringLiteral("opción desconocida: %1%2").arg(guiones, opcion));
    }
    // Help is checked before the count of positionals, so --help with extra arguments still prints
    // the help and returns 0.
    if (parser.isSet(ayuda)) {
        salida << textoDeAyuda();
        salida.flush();
        return 0;
    }
    const QStringList posicionales = parser.positionalArguments();
    // Only the first surplus argument is named in the message.
    if (posicionales.size() > 1)
        return usoIncorrecto(QStringLiteral("sobra «%1»: se revisa una sola carpeta")
                                 .arg(posicionales.at(1)));
    const CarpetaElegida carpeta = elegirCarpeta(posicionales, carpetaDelPrograma);

    const qint64 limite = parser.isSet(todos) ? 0 : kLimitePorTipo;
    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta, limite);
    // An unreadable folder or codigos.dat writes only the reason, to errores; the help documents
    // status 2 for this case.
    if (comprobacion.estado == Comprobacion::Estado::Ilegible) {
        errores << "tarnelo-check: " << comprobacion.motivo << '\n';
        errores.flush();
        return codigoDeSalida(comprobacion);
    }
    // JSON ignores --sin-informe and leaves out the note about the program's folder; the folder
    // checked is a field of the document instead.
    if (parser.isSet(json)) {
        salida << comoJson(comprobacion).toJson(QJsonDocument::Indented);
    } else {
        // The note cites comprobacion.carpeta, the folder as the check reports it, rather than the
        // path chosen here.
        if (carpeta.delPrograma)
            salida << "En la carpeta actual no hay " << kFicheroCodigos
                   << ": se revisa la del programa, " << comprobacion.carpeta << "\n\n";
        escribirTexto(salida, comprobacion,
                      parser.isSet(sinInforme) ? Informe::Sin : Informe::Con);
    }
    // The help gives the meaning of the status: 0 without errors, even with warnings, and 1 with
    // any error.
    salida.flush();
    return codigoDeSalida(comprobacion);
}
