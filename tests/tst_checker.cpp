// tarnelo-check: its findings on small program folders with one fault each,
// its exit statuses, the answers it gives for species listed twice (checked
// against the real determination), and its report on a key checked by hand.

#include "cambioscodigos.h"
#include "caracteristicas.h"
#include "cargarfoto.h"
#include "comprobacion.h"
#include "determinacion.h"
#include "entorno.h"
#include "espaciocodigos.h"
#include "fixtures.h"
#include "fotosdeprueba.h"
#include "lectorcodigos.h"
#include "ordenes.h"
#include "revisorcodigos.h"
#include "rutafoto.h"
#include "salida.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

// A program folder with codigos.dat and a readable photograph for every name
// the file lists, less the one named in sinFoto.
class CarpetaConFotos : public CarpetaPrograma
{
public:
    // Fails when the temporary folder is not valid or when codigos.dat or imgs/ cannot be made;
    // the photograph writes themselves are not checked.
    bool preparar(const QByteArray &codigos, const QString &sinFoto = {})
    {
        if (!esValida() || !escribirCodigos(codigos) || !QDir(ruta()).mkdir(kCarpetaFotos))
            return false;
        // The names come from the program's own determination with every position unanswered, so
        // each photograph is named as the program will look for it.
        const Determinacion todas = determinarConPatron("******", fichero(kFicheroCodigos));
        // An empty summary marks a file with no species, such as an empty codigos.dat; the folder
        // is still ready, with an empty imgs/.
        if (todas.resumen.isEmpty())
            return true; // no species
        for (const QString &nombre : todas.lista) {
            // Names that cannot be file names simply get no photograph.
            if (nombre != sinFoto && !nombre.isEmpty())
                escribirFoto(ficheroFoto(nombre));
        }
        return true;
    }

    // A 16×12 picture of one colour saved as JPEG, which the program can read; the save's result
    // is returned so callers can verify it.
    bool escribirFoto(const QString &nombreFichero) const
    {
        QImage foto(16, 12, QImage::Format_RGB32);
        foto.fill(Qt::darkYellow);
        return foto.save(fichero(kCarpetaFotos + nombreFichero), "JPG");
    }
};

// Puts each finding in the form a compiler prints, one per line, both for failure messages and for
// comparing whole lists as one string.
QString listar(const QList<Hallazgo> &hallazgos)
{
    QStringList lineas;
    for (const Hallazgo &h : hallazgos)
        lineas.append(enFormaDeCompilador(h));
    return lineas.join('\n');
}

// Every Patron the six drop-downs can form, built by the program's own rule.
QStringList todosLosPatrones()
{
    // Starts from one empty set of shown texts and, position by position, multiplies every partial
    // set by that position's answers, so the count is the product of the answer lists' sizes. Each
    // list has one entry more than its position has codes (todasMenos takes size − 1 pictures), so
    // with the ranges the help prints, 0-6, 0-6, 0-2, 0-1, 0-2 and 0-1, this yields 8·8·4·3·4·3 =
    // 9216 patterns.
    QList<TextosMostrados> textos{TextosMostrados{}};
    for (const Caracteristica &c : caracteristicas()) {
        QList<TextosMostrados> siguientes;
        for (const TextosMostrados &t : textos) {
            for (const QString &respuesta : c.respuestas) {
                TextosMostrados u = t;
                // posicion counts from 1.
                u[c.posicion - 1] = respuesta;
                siguientes.append(u);
            }
        }
        textos = siguientes;
    }
    QStringList patrones;
    for (const TextosMostrados &t : textos)
        patrones.append(construirPatron(t));
    return patrones;
}

// Counts the positions that hold an answer: a six-position pattern with two left unanswered gives
// 4.
int respondidas(const QString &patron)
{
    return int(patron.size() - patron.count(kCodigoSinRespuesta));
}

// Two records with different codes and names; with their photographs in place they draw no
// finding, so a row can add one fault to it.
const QByteArray kLimpio = "100000 Tarnelo a\r\n110000 Tarnelo b\r\n";

// Encodes an 8×8 picture in the given format into memory, giving bytes that are a real image of
// another kind to put under a .jpg name.
QByteArray codificada(const char *formato)
{
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

// A file a row adds to imgs/.
enum class FotoExtra {
    Ninguna, // none
    Legible, // a readable JPEG
    Bytes,   // the row's bytes
    Png,     // a PNG
};

// How tarnelo-check is started, and from where.
enum class Arranque { Directo, PorEnlace };
// Whether the working folder holds a codigos.dat of its own.
enum class Trabajo { SinCodigos, ConCodigos };

// Drops one final newline before splitting, so the list has no empty last element; blank lines
// inside the output stay as empty strings.
QStringList lineasDeSalida(QProcess &proceso)
{
    QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    if (texto.endsWith('\n'))
        texto.chop(1);
    return texto.split('\n');
}

} // namespace

// Registers the enums used as test columns so QFETCH can read them back.
Q_DECLARE_METATYPE(FotoExtra)
Q_DECLARE_METATYPE(Gravedad)
Q_DECLARE_METATYPE(Arranque)
Q_DECLARE_METATYPE(Trabajo)

class TstChecker : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the rows its namesake then runs once per row.
    void unHallazgoPorFallo_data();
    void unHallazgoPorFallo();
    void registroDesplazado_data();
    void registroDesplazado();
    void sinCarpetaDeFotos();
    void cadaTipoDeHallazgoSeCuentaAunqueNoSeGuarde();
    void estadoDeSalida_data();
    void estadoDeSalida();
    void ejecutableReal();
    void sinCarpetaLaDelPrograma_data();
    void sinCarpetaLaDelPrograma();
    void respuestasQueListanDosVeces_data();
    void respuestasQueListanDosVeces();
    void separabilidadYPreguntas();
    void combinacionesQueFaltan();
    void muchasEspeciesConLasMismasCombinaciones();
    void muchasEspeciesQueVuelven();
    void registrosRepetidosEnRachas_data();
    void registrosRepetidosEnRachas();
    void datosDeMuestra();
    void datosDeMuestraComoLosEscribeWindows();
    void fotosDeMuestra();
    void fotoCambiadaEntreRevisiones();
    void fotosDeRespuestas_data();
    void fotosDeRespuestas();
    void fichas_data();
    void fichas();
    void ayudaExplicaCadaTipo();
};

void TstChecker::unHallazgoPorFallo_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QString>("sinFoto");
    QTest::addColumn<QString>("ficheroExtra");  // written into imgs/
    QTest::addColumn<FotoExtra>("extra");       // what it holds
    QTest::addColumn<QByteArray>("bytesExtra"); // for FotoExtra::Bytes
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<Gravedad>("gravedad");
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<qint64>("linea");
    QTest::addColumn<QString>("texto"); // part of the message

    // Rows built by fila all expect their finding on codigos.dat.
    const QString codigos = kFicheroCodigos;
    // fila builds rows with every photograph present and no extra file in imgs/.
    const auto fila = [&](const char *nombre, const QByteArray &bytes, const char *tipo,
                          Gravedad gravedad, qint64 linea, const QString &texto) {
        QTest::newRow(nombre) << bytes << QString() << QString() << FotoExtra::Ninguna
                              << QByteArray() << tipo << gravedad << codigos << linea << texto;
    };

    fila("a record of six characters is an error",
         "100000 Tarnelo a\r\n100000\r\n110000 Tarnelo b\r\n", "registro-corto", Gravedad::Error, 2,
         "registro de 6 caracteres");
    fila("a 2 at position 4, whose codes end at 1, is an error",
         "100200 Tarnelo a\r\n110000 Tarnelo b\r\n", "codigo-fuera-de-rango", Gravedad::Error, 1,
         "posición 4 (Color de los poros en los ejemplares adultos): la cifra «2» no es un "
         "código (valen del 0 al 1)");
    fila("a 7 at position 1 is an error", "100000 Tarnelo a\r\n710000 Tarnelo b\r\n",
         "codigo-fuera-de-rango", Gravedad::Error, 2, "(valen del 0 al 6)");
    fila("a letter where a code belongs is an error", "1x0000 Tarnelo a\r\n110000 Tarnelo b\r\n",
         "codigo-fuera-de-rango", Gravedad::Error, 1,
         "posición 2 (Color del pie): la letra «x» no es un código");
    // Six codes and the separator fill the seven characters, leaving the name empty.
    fila("a record of exactly seven characters has an empty name, an error",
         "100000 Tarnelo a\r\n110000 \r\n", "nombre-no-valido", Gravedad::Error, 2,
         "nombre vacío");
    fila("a slash in a name is an error", "100000 Tarnelo a/b\r\n110000 Tarnelo b\r\n",
         "nombre-no-valido", Gravedad::Error, 1, "contiene «/»");
    fila("a backslash in a name is an error", "100000 Tarnelo a\r\n110000 Tarnelo\\b\r\n",
         "nombre-no-valido", Gravedad::Error, 2, "contiene «\\»");
    fila("a tab in a name is an error", "100000 Tarnelo\ta\r\n110000 Tarnelo b\r\n",
         "nombre-no-valido", Gravedad::Error, 1, "carácter de control U+0009");
    fila("a name that is one dot is an error", "100000 .\r\n110000 Tarnelo b\r\n",
         "nombre-no-valido", Gravedad::Error, 1, "el nombre «.»");
    fila("a name of two dots is an error", "100000 Tarnelo a\r\n110000 ..\r\n",
         "nombre-no-valido", Gravedad::Error, 2, "el nombre «..»");
    QTest::newRow("a species without its photograph is an error, at its first record")
        << QByteArray("100000 Tarnelo a\r\n110000 Tarnelo b\r\n111000 Tarnelo b\r\n")
        << "Tarnelo b" << QString() << FotoExtra::Ninguna << QByteArray() << "sin-foto"
        << Gravedad::Error << codigos
        << qint64(2) << "«Tarnelo b» no tiene foto: falta imgs/Tarnelo b.jpg";
    // The species' photograph is withheld and one is written under the name with other capitals,
    // which the message must name.
    QTest::newRow("a photograph saved with other capitals is missing, and named as the cause")
        << kLimpio << "Tarnelo b" << "tarnelo B.jpg" << FotoExtra::Legible << QByteArray()
        << "sin-foto" << Gravedad::Error
        << codigos << qint64(2) << "(hay imgs/tarnelo B.jpg, que solo difiere en mayúsculas)";
    QTest::newRow("a photograph the image reader cannot decode is an error")
        << kLimpio << "Tarnelo b" << "Tarnelo b.jpg" << FotoExtra::Bytes
        << QByteArray("\xFF\xD8\xFF no es una foto")
        << "foto-ilegible" << Gravedad::Error << "imgs/Tarnelo b.jpg" << qint64(0)
        << "el programa no puede mostrar esta foto";
    // The test slot saves an 8×8 image as PNG under the withheld photograph's name.
    QTest::newRow("a PNG under a .jpg name is an error: the program reads JPEG only")
        << kLimpio << "Tarnelo b" << "Tarnelo b.jpg" << FotoExtra::Png << QByteArray()
        << "foto-ilegible"
        << Gravedad::Error << "imgs/Tarnelo b.jpg" << qint64(0) << "es una imagen PNG, no un JPEG";
    QTest::newRow("a BMP under a .jpg name says it is a BMP")
        << kLimpio << "Tarnelo b" << "Tarnelo b.jpg" << FotoExtra::Bytes << codificada("BMP")
        << "foto-ilegible" << Gravedad::Error << "imgs/Tarnelo b.jpg" << qint64(0)
        << "es una imagen BMP, no un JPEG";
    // The photograph for the name with its trailing space is withheld while the trimmed name's is
    // written; the checker joins both facts in this one sin-foto finding, with no separate
    // espacios-en-nombre finding.
    QTest::newRow("a name with an end space whose trimmed name has the photograph: one finding")
        << QByteArray("100000 Tarnelo a\r\n110000 Tarnelo b \r\n") << "Tarnelo b "
        << "Tarnelo b.jpg" << FotoExtra::Legible << QByteArray() << "sin-foto" << Gravedad::Error
        << codigos << qint64(2)
        << "«Tarnelo b » no tiene foto: falta imgs/Tarnelo b .jpg; hay imgs/Tarnelo b.jpg, sin "
           "los espacios: el nombre «Tarnelo b » termina con espacios";
    // An empty file: preparar stops after making imgs/, no photograph finding arises, and
    // sin-especies, on the file as a whole, is the only finding.
    QTest::newRow("a file without records is an error")
        << QByteArray() << QString() << QString() << FotoExtra::Ninguna << QByteArray()
        << "sin-especies" << Gravedad::Error
        << codigos << qint64(0) << "no hay ningún registro";

    fila("an empty line is a warning", "100000 Tarnelo a\r\n\r\n110000 Tarnelo b\r\n",
         "linea-vacia", Gravedad::Aviso, 2, "línea vacía");
    fila("a stored asterisk is a warning", "100000 Tarnelo a\r\n11*000 Tarnelo b\r\n",
         "asterisco-guardado", Gravedad::Aviso, 2,
         "posición 3 (Pie reticulado): un «*» guardado");
    fila("a byte that Windows-1252 leaves undefined is a warning",
         "100000 Tarnelo a\x81\r\n110000 Tarnelo b\r\n", "byte-indefinido", Gravedad::Aviso, 1,
         "el byte 0x81");
    fila("an LF among CR LF is a warning, at the first line that ends so",
         "100000 Tarnelo a\r\n110000 Tarnelo b\n120000 Tarnelo c\n130000 Tarnelo d\r\n",
         "fines-de-linea-mezclados", Gravedad::Aviso, 2,
         "esta línea termina en LF solo y la línea 1 en CR LF");
    fila("the same codes and name twice is a warning",
         "100000 Tarnelo a\r\n100000 Tarnelo a\r\n110000 Tarnelo b\r\n", "registro-repetido",
         Gravedad::Aviso, 2, "en la línea 1");
    // Tarnelo a's records 100000 and 100001 lie apart, with Tarnelo b's 110000 between them. Under
    // 1*000* all three match: position 2 stays open because b differs there, and position 6
    // because a's two records differ there.
    fila("records of one species apart are a warning with the answers that list it twice",
         "100000 Tarnelo a\r\n110000 Tarnelo b\r\n100001 Tarnelo a\r\n", "registros-separados",
         Gravedad::Aviso, 3,
         "con las respuestas 1*000* (Color de la cutícula en los ejemplares adultos: "
         "«Marrón, pardo u ocre»; Pie reticulado: «Enteramente»; Color de los poros en los "
         "ejemplares adultos: «Amarillo o amarillo verdoso»; Al corte, ¿la carne cambia de "
         "color?: «Sí, intensamente»; las demás en «¿?») el programa la lista dos veces");
    fila("a species in five groups is one warning that shows the first four",
         "100000 Tarnelo a\r\n110000 Tarnelo b\r\n100001 Tarnelo a\r\n120000 Tarnelo c\r\n"
         "101000 Tarnelo a\r\n130000 Tarnelo d\r\n101001 Tarnelo a\r\n140000 Tarnelo e\r\n"
         "102000 Tarnelo a\r\n",
         "registros-separados", Gravedad::Aviso, 3,
         "los registros de «Tarnelo a» no están juntos (5 grupos: líneas 1, 3, 5, 7, …)");
    fila("a trailing space in a name is a warning", "100000 Tarnelo a \r\n110000 Tarnelo b\r\n",
         "espacios-en-nombre", Gravedad::Aviso, 1, "termina con espacios");
    fila("a character Windows refuses in file names is a warning",
         "100000 Tarnelo a\r\n110000 Tarnelo b?\r\n", "caracter-no-admitido-en-windows",
         Gravedad::Aviso, 2, "contiene «?»");
    // The expected message treats «tarnelo  A», which also has a doubled space, as differing only
    // in capitals from «Tarnelo a».
    fila("names that differ only in capitals are a warning",
         "100000 Tarnelo a\r\n110000 tarnelo  A\r\n", "nombres-parecidos", Gravedad::Aviso, 2,
         "«tarnelo  A» solo difiere de «Tarnelo a» (línea 1)");
    QTest::newRow("a photograph of no species is a warning")
        << kLimpio << QString() << "Tarnelo z.jpg" << FotoExtra::Legible << QByteArray()
        << "foto-sin-especie"
        << Gravedad::Aviso << "imgs/Tarnelo z.jpg" << qint64(0)
        << "ninguna especie de codigos.dat se llama «Tarnelo z»";
}

void TstChecker::unHallazgoPorFallo()
{
    QFETCH(QByteArray, codigos);
    QFETCH(QString, sinFoto);
    QFETCH(QString, ficheroExtra);
    QFETCH(FotoExtra, extra);
    QFETCH(QByteArray, bytesExtra);
    QFETCH(QString, tipo);
    QFETCH(Gravedad, gravedad);
    QFETCH(QString, fichero);
    QFETCH(qint64, linea);
    QFETCH(QString, texto);

    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar(codigos, sinFoto));
    // The extra file is written after preparar, so it can take the name of the photograph withheld
    // by sinFoto.
    switch (extra) {
    case FotoExtra::Ninguna:
        break;
    case FotoExtra::Legible:
        QVERIFY(carpeta.escribirFoto(ficheroExtra));
        break;
    case FotoExtra::Bytes:
        QVERIFY(carpeta.escribir(kCarpetaFotos + ficheroExtra, bytesExtra));
        break;
    case FotoExtra::Png:
        QVERIFY(QImage(8, 8, QImage::Format_RGB32)
                    .save(carpeta.fichero(kCarpetaFotos + ficheroExtra), "PNG"));
        break;
    }

    // Hecha: the check ran to its end despite the row's fault.
    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QCOMPARE(comprobacion.estado, Comprobacion::Estado::Hecha);
    // Exactly one finding per row; on failure all findings are printed.
    QVERIFY2(comprobacion.hallazgos.size() == 1, qPrintable(listar(comprobacion.hallazgos)));
    const Hallazgo &h = comprobacion.hallazgos.first();
    QCOMPARE(claveDe(h.tipo), tipo);
    QCOMPARE(h.gravedad(), gravedad);
    QCOMPARE(h.fichero, fichero);
    QCOMPARE(h.linea, linea);
    QVERIFY2(h.mensaje.contains(texto), qPrintable(h.mensaje));
    // The totals count that one finding by its severity.
    QCOMPARE(comprobacion.errores, gravedad == Gravedad::Error ? 1 : 0);
    QCOMPARE(comprobacion.avisos, gravedad == Gravedad::Aviso ? 1 : 0);

    // The review of the same bytes held in memory notes the same as that of the file.
    const EspacioCodigos espacio;
    Hallazgos deFichero;
    Hallazgos deMemoria;
    // revisar reads the file from its path and reports whether it could; revisarContenido reads
    // the same bytes from memory.
    QVERIFY(RevisorCodigos(espacio, deFichero).revisar(carpeta.fichero(kFicheroCodigos)));
    RevisorCodigos(espacio, deMemoria).revisarContenido(codigos);
    // Compared in sorted compiler form, so any difference shows as text.
    QCOMPARE(listar(deMemoria.ordenados()), listar(deFichero.ordenados()));
}

// A record with a code too few or too many before the separator is one
// fault: one finding that names what stands where a code belongs and says
// that the record looks shifted.
void TstChecker::registroDesplazado_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QStringList>("hallazgos");
    // Every finding on a shifted or wrong position ends with this explanation.
    const QString fuera = ": el registro solo coincide si esa pregunta queda en «¿?»";

    // Five codes and then the space: the separator stands at position 6, so one code is missing,
    // and this is told once.
    QTest::newRow("a code too few: a space at position 6")
        << QByteArray("10000 Tarnelo a\r\n110000 Tarnelo b\r\n")
        << QStringList{"codigos.dat:1: error: posición 6 (Color de la carne): un espacio no es "
                       "un código (valen del 0 al 1)" + fuera
                       + "; parece que falta un código: el separador está en la posición 6"};
    // Four codes put the separator at position 5; positions 5 and 6 are both wrong but there is
    // one finding, at the first of them.
    QTest::newRow("two codes too few: one finding, not one per position")
        << QByteArray("100000 Tarnelo a\r\n1100 Tarnelo b\r\n")
        << QStringList{"codigos.dat:2: error: posición 5 (Al corte, ¿la carne cambia de color?): "
                       "un espacio no es un código (valen del 0 al 2)" + fuera
                       + "; parece que faltan 2 códigos: el separador está en la posición 5"};
    // Seven digits: positions 1 to 6 read 301201, where only position 4's 2 is out of its range
    // 0-1; the seventh digit stands where the separator belongs, the separator sits at 8, and the
    // name is read from there, space included, as « Tarnelo b», which draws the second finding.
    QTest::newRow("a code too many: a 2 where 0 and 1 are the codes, and a name that starts "
                  "with the space")
        << QByteArray("100000 Tarnelo a\r\n3012011 Tarnelo b\r\n")
        << QStringList{"codigos.dat:2: error: posición 4 (Color de los poros en los ejemplares "
                       "adultos): la cifra «2» no es un código (valen del 0 al 1)" + fuera
                           + "; parece que sobra un código: el separador está en la posición 8",
                       "codigos.dat:2: aviso: el nombre « Tarnelo b» empieza con espacios, que "
                       "son parte del nombre y del de su foto"};
    // The separator is where it belongs, so nothing is shifted and each bad position is a finding
    // of its own: the x at 2 and the hyphen at 4.
    QTest::newRow("a letter in a record that is not shifted: each wrong position")
        << QByteArray("1x0-00 Tarnelo a\r\n110000 Tarnelo b\r\n")
        << QStringList{"codigos.dat:1: error: posición 2 (Color del pie): la letra «x» no es un "
                       "código (valen del 0 al 6)" + fuera,
                       "codigos.dat:1: error: posición 4 (Color de los poros en los ejemplares "
                       "adultos): el carácter «-» no es un código (valen del 0 al 1)" + fuera};
}

void TstChecker::registroDesplazado()
{
    QFETCH(QByteArray, codigos);
    QFETCH(QStringList, hallazgos);
    CarpetaConFotos carpeta;
    // Every name, even the one read with a leading space, gets its photograph, so only the code
    // findings remain.
    QVERIFY(carpeta.preparar(codigos));
    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QCOMPARE(listar(comprobacion.hallazgos), hallazgos.join('\n'));
}

void TstChecker::sinCarpetaDeFotos()
{
    // A folder with codigos.dat but no imgs/: the missing folder is reported once, not as a
    // missing photograph per species.
    CarpetaPrograma carpeta;
    QVERIFY(carpeta.escribirCodigos(kLimpio));
    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QVERIFY2(comprobacion.hallazgos.size() == 1, qPrintable(listar(comprobacion.hallazgos)));
    QCOMPARE(enFormaDeCompilador(comprobacion.hallazgos.first()),
             "imgs/: error: no existe la carpeta de fotos: ninguna especie tiene foto");
}

void TstChecker::cadaTipoDeHallazgoSeCuentaAunqueNoSeGuarde()
{
    QByteArray codigos;
    for (int i = 0; i < 250; ++i)
        codigos += "100000 Tarnelo a\r\n";
    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar(codigos + "1000\r\n"));

    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 100);
    QCOMPARE(comprobacion.avisos, 249);
    QCOMPARE(comprobacion.errores, 1);
    QCOMPARE(comprobacion.omitidos[size_t(TipoHallazgo::RegistroRepetido)], 149);
    QCOMPARE(comprobacion.hallazgos.size(), 101);
    // Kept in line order: the first hundred repeats, then the short record.
    QCOMPARE(comprobacion.hallazgos[99].linea, 101);
    QCOMPARE(comprobacion.hallazgos[100].linea, 251);
}

void TstChecker::estadoDeSalida_data()
{
    QTest::addColumn<Codigos>("queHay"); // at codigos.dat, after the row's bytes
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QStringList>("opciones");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("mensaje"); // part of what goes to the error output

    // conAviso holds only an empty line, a warning; conError a record of four characters, an
    // error.
    const QByteArray conAviso = "100000 Tarnelo a\r\n\r\n110000 Tarnelo b\r\n";
    const QByteArray conError = "100000 Tarnelo a\r\n1100\r\n110000 Tarnelo b\r\n";
    // The statuses: 0 without errors, 1 with errors, 2 when the check cannot run or the arguments
    // are wrong.
    QTest::newRow("clean data give 0")
        << Codigos::Intacto << kLimpio << QStringList() << 0 << QString();
    QTest::newRow("warnings alone give 0")
        << Codigos::Intacto << conAviso << QStringList() << 0 << QString();
    QTest::newRow("one error gives 1")
        << Codigos::Intacto << conError << QStringList() << 1 << QString();
    QTest::newRow("one error gives 1 in JSON too")
        << Codigos::Intacto << conError << QStringList{"--json"} << 1 << QString();
    QTest::newRow("a folder without codigos.dat gives 2")
        << Codigos::Borrado << kLimpio << QStringList() << 2 << "no hay codigos.dat en la carpeta";
    QTest::newRow("a codigos.dat that is a folder gives 2")
        << Codigos::Carpeta << kLimpio << QStringList() << 2 << "es una carpeta, no un fichero";
    // "no-existe" is relative, so it is taken from the working folder, which the test slot sets to
    // the row's folder.
    QTest::newRow("a folder that does not exist gives 2")
        << Codigos::Intacto << kLimpio << QStringList{"no-existe"} << 2 << "no existe la carpeta";
    QTest::newRow("an unknown option gives 2")
        << Codigos::Intacto << kLimpio << QStringList{"--rapido"} << 2
        << "opción desconocida: --rapido";
    // "." names the working folder; a second folder after it is refused.
    QTest::newRow("a second folder gives 2")
        << Codigos::Intacto << kLimpio << QStringList{".", "otra"} << 2 << "sobra «otra»";
}

void TstChecker::estadoDeSalida()
{
    QFETCH(Codigos, queHay);
    QFETCH(QByteArray, codigos);
    QFETCH(QStringList, opciones);
    QFETCH(int, estado);
    QFETCH(QString, mensaje);

    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar(codigos));
    // codigos.dat is altered after preparar, so photographs exist for the row's names whatever the
    // file then becomes.
    QVERIFY(cambiarCodigos(carpeta, queHay));

    // Relative folders are taken from the working folder, as a shell gives them.
    const QString antes = QDir::currentPath();
    // The working folder is restored before any comparison, so a failing row does not leave the
    // process inside a temporary folder for later tests.
    QVERIFY(QDir::setCurrent(carpeta.ruta()));
    QString textoSalida, textoErrores;
    QTextStream salida(&textoSalida), errores(&textoErrores);
    // The first argument stands for the program's name, as in argv.
    const int obtenido =
        ejecutarTarneloCheck(QStringList{"tarnelo-check"} + opciones, salida, errores);
    QVERIFY(QDir::setCurrent(antes));

    QCOMPARE(obtenido, estado);
    QVERIFY2(textoErrores.contains(mensaje), qPrintable(textoErrores));
    // Standard output stays empty exactly when the status is 2.
    QCOMPARE(textoSalida.isEmpty(), estado == 2);
}

void TstChecker::ejecutableReal()
{
    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar("100000 Tarnelo a\r\n1100\r\n110000 Tarnelo b\r\n\r\n"));

    const entorno::CarpetasPrivadas privadas;
    QVERIFY(privadas.esValida());
    QProcess proceso;
    // The built executable runs with the environment entornoCon builds from the private folders.
    proceso.setProcessEnvironment(entorno::entornoCon(privadas, {}).deUnProceso());
    proceso.start(TARNELO_CHECK, {carpeta.ruta()});
    QVERIFY(proceso.waitForFinished());
    QCOMPARE(proceso.exitStatus(), QProcess::NormalExit);
    QCOMPARE(proceso.exitCode(), 1);
    // The findings first, the count of them last, where a terminal still
    // shows it after the report.
    const QStringList lineas = lineasDeSalida(proceso);
    // More than five lines are needed before the first two and the last two are indexed.
    QVERIFY(lineas.size() > 5);
    QVERIFY2(lineas[0].startsWith("codigos.dat:2: error: registro de 4 caracteres"),
             qPrintable(lineas[0]));
    QCOMPARE(lineas[1], "codigos.dat:4: aviso: línea vacía: el programa la salta");
    // When the report is printed, a blank line and its heading follow the findings.
    QCOMPARE(lineas.mid(2, 2), (QStringList{"", "Informe"}));
    QCOMPARE(lineas.mid(lineas.size() - 2), (QStringList{"", "1 error y 1 aviso."}));

    proceso.start(TARNELO_CHECK, {"--sin-informe", carpeta.ruta()});
    QVERIFY(proceso.waitForFinished());
    QCOMPARE(proceso.exitCode(), 1);
    // mid(1) skips the error line; with --sin-informe no blank line or report follows the
    // findings, only the count.
    QCOMPARE(lineasDeSalida(proceso).mid(1), (QStringList{
        "codigos.dat:4: aviso: línea vacía: el programa la salta", "1 error y 1 aviso."}));

    // JSON is always whole: --sin-informe shortens only the text.
    proceso.start(TARNELO_CHECK, {"--json", "--sin-informe", carpeta.ruta()});
    QVERIFY(proceso.waitForFinished());
    QCOMPARE(proceso.exitCode(), 1);
    QJsonParseError error;
    const QJsonObject json =
        QJsonDocument::fromJson(proceso.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json["errores"].toInt(), 1);
    const QJsonObject primero = json["hallazgos"].toArray().first().toObject();
    QCOMPARE(primero["fichero"].toString(), "codigos.dat");
    QCOMPARE(primero["linea"].toInt(), 2);
    QCOMPARE(primero["gravedad"].toString(), "error");
    QCOMPARE(primero["tipo"].toString(), "registro-corto");
    QCOMPARE(json["informe"].toObject()["especies"].toArray().size(), 2);
    // The folder given as a path comes back absolute in the JSON.
    QCOMPARE(json["carpeta"].toString(), QFileInfo(carpeta.ruta()).absoluteFilePath());

    proceso.start(TARNELO_CHECK, {"--help"});
    QVERIFY(proceso.waitForFinished());
    QCOMPARE(proceso.exitCode(), 0);
    const QString ayuda = QString::fromUtf8(proceso.readAllStandardOutput());
    // The help starts with the usage line, and asking for it exits with 0.
    QVERIFY(ayuda.startsWith("Uso: tarnelo-check [opciones] [CARPETA]"));
    // The ranges come from the answer table.
    QVERIFY(ayuda.contains("1: 0-6, 2: 0-6, 3: 0-2, 4: 0-1, 5: 0-2, 6: 0-1."));
}

// Without a folder it checks the working folder, or, when that has no
// codigos.dat, the key beside its own real executable (an installed copy's
// lib/tarnelo/, the build's programa/), and says which.
void TstChecker::sinCarpetaLaDelPrograma_data()
{
    QTest::addColumn<Arranque>("arranque");
    QTest::addColumn<Trabajo>("trabajo");
    QTest::newRow("from a folder without codigos.dat: the program's")
        << Arranque::Directo << Trabajo::SinCodigos;
    QTest::newRow("through a link elsewhere, as an installed bin/ has it: the real program's")
        << Arranque::PorEnlace << Trabajo::SinCodigos;
    QTest::newRow("a codigos.dat in the working folder is the one checked")
        << Arranque::PorEnlace << Trabajo::ConCodigos;
}

void TstChecker::sinCarpetaLaDelPrograma()
{
    QFETCH(Arranque, arranque);
    QFETCH(Trabajo, trabajo);
    CarpetaPrograma trabajoPropio, enlaces;
    QVERIFY(trabajoPropio.esValida() && enlaces.esValida());
    if (trabajo == Trabajo::ConCodigos)
        QVERIFY(trabajoPropio.escribirCodigos("1000\r\n")); // one error, no photographs folder
    QString programa = TARNELO_CHECK;
    if (arranque == Arranque::PorEnlace) {
        programa = enlaces.fichero("tarnelo-check");
        // A symbolic link in another folder stands for an installed bin/; the expected message
        // names the real program's folder, so the program must follow the link to find its key.
        QVERIFY(QFile::link(TARNELO_CHECK, programa));
    }

    const entorno::CarpetasPrivadas privadas;
    QProcess proceso;
    proceso.setProcessEnvironment(entorno::entornoCon(privadas, {}).deUnProceso());
    // The working folder is trabajoPropio and no folder is given, so the working folder is tried
    // first.
    proceso.setWorkingDirectory(trabajoPropio.ruta());
    proceso.start(programa, {});
    QVERIFY(proceso.waitForFinished());
    const QStringList lineas = lineasDeSalida(proceso);
    if (trabajo == Trabajo::ConCodigos) {
        QCOMPARE(proceso.exitCode(), 1);
        // The first finding is on the file as a whole, hence no line number after codigos.dat.
        QVERIFY2(lineas.first().startsWith("codigos.dat: error: no hay ningún registro"),
                 qPrintable(lineas.first()));
        QCOMPARE(lineas.last(), "3 errores y 0 avisos."); // and no imgs/ folder
        return;
    }
    QCOMPARE(proceso.exitCode(), 0);
    // The expected path is canonical, with any link in the build path resolved, as the program
    // reports it.
    QCOMPARE(lineas.first(), "En la carpeta actual no hay codigos.dat: se revisa la del "
                             "programa, " + QFileInfo(TARNELO_PROGRAM_DIR).canonicalFilePath());
    // The sample key passes with no finding, so the status is 0.
    QCOMPARE(lineas.last(), "0 errores y 0 avisos.");
}

// The checker names, for a species whose records are apart, the most specific
// answers under which the program lists it twice. Checked here against the
// real determination under every Patron the drop-downs can form.
void TstChecker::respuestasQueListanDosVeces_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<QStringList>("esperados"); // per species, in order; "" for none

    QTest::newRow("the earlier record that agrees most with the later one wins")
        << QByteArray("100000 Tarnelo a\r\n101000 Tarnelo a\r\n201000 Tarnelo b\r\n"
                      "110000 Tarnelo c\r\n101001 Tarnelo a\r\n")
        << QStringList{"*0100*", "", ""};
    // All records share one combination, so the pattern that lists a twice answers all six
    // positions.
    QTest::newRow("a species between two runs of the same codes: all six answered")
        << QByteArray("312011 Tarnelo a\r\n312011 Tarnelo b\r\n312011 Tarnelo a\r\n")
        << QStringList{"312011", ""};
    // b's x at position 2 matches only while that position is open, so the pattern leaves just
    // position 2 unanswered.
    QTest::newRow("a record that matches only with its invalid position unanswered")
        << QByteArray("100000 Tarnelo a\r\n1x0000 Tarnelo b\r\n100000 Tarnelo a\r\n")
        << QStringList{"1*0000", ""};
    // A short record is no species, so a's two records are adjacent and nothing is named.
    QTest::newRow("a short record between does not separate")
        << QByteArray("100000 Tarnelo a\r\n1000\r\n100001 Tarnelo a\r\n") << QStringList{""};
    // a's first and third records are both 522101; c's 522100 lies between them and differs only
    // at position 6, so under 52210* a, c and a match while b and a's 100000 do not.
    QTest::newRow("three runs: the first and the last agree best")
        << QByteArray("522101 Tarnelo a\r\n000000 Tarnelo b\r\n100000 Tarnelo a\r\n"
                      "522100 Tarnelo c\r\n522101 Tarnelo a\r\n")
        << QStringList{"52210*", "", ""};
}

void TstChecker::respuestasQueListanDosVeces()
{
    QFETCH(QByteArray, codigos);
    QFETCH(QStringList, esperados);
    CarpetaPrograma carpeta;
    QVERIFY(carpeta.escribirCodigos(codigos));
    const QString ruta = carpeta.fichero(kFicheroCodigos);

    const EspacioCodigos espacio;
    Hallazgos hallazgos;
    RevisorCodigos revisor(espacio, hallazgos);
    QVERIFY(revisor.revisar(ruta));
    const QList<EspecieLeida> &especies = revisor.lectura().especies;
    // The checker reads one entry per species, in file order, as the expected list is written.
    QCOMPARE(especies.size(), esperados.size());

    // The most answered Patron under which the determination lists each species twice.
    QHash<QString, int> masRespondidas;
    // Runs the real determination for every pattern the drop-downs can form and keeps, for each
    // species listed more than once, the highest count of answered positions seen; -1 is only the
    // starting value.
    for (const QString &patron : todosLosPatrones()) {
        const QStringList lista = determinarConPatron(patron, ruta).lista;
        for (const QString &nombre : lista) {
            if (lista.count(nombre) > 1)
                masRespondidas[nombre] =
                    std::max(masRespondidas.value(nombre, -1), respondidas(patron));
        }
    }

    for (qsizetype e = 0; e < especies.size(); ++e) {
        const EspecieLeida &especie = especies[e];
        // A negative patronRepetido means the checker names no pattern.
        const QString patron = especie.patronRepetido < 0
                                   ? QString()
                                   : espacio.textoDePatron(especie.patronRepetido);
        QCOMPARE(patron, esperados[e]);
        if (patron.isEmpty()) {
            // When the checker names none, no pattern lists the species twice either.
            QVERIFY(!masRespondidas.contains(especie.nombre));
            continue;
        }
        // The named pattern lists the species exactly twice and answers as many positions as the
        // best one found by trying them all; it need not be the same pattern, only as specific.
        QCOMPARE(determinarConPatron(patron, ruta).lista.count(especie.nombre), 2);
        QCOMPARE(respondidas(patron), masRespondidas.value(especie.nombre));
    }
}

// A key worked out by hand:
//   A 000000          B 100000          C 200000
//   D 200000, 210000  E 000000
// A and E are coded alike; C's only combination is also D's. Asked first, the
// cap colour (1) leaves {A, E}, {B} or {C, D}, 2.32 - 0.8 = 1.52 bits; the stem
// colour (2) leaves {A, B, C, E and half of D} or {D}, 2.32 - 0.9 × 2.28 =
// 0.27 bits. So 1 is asked first: B is then alone; {A, E} can go no further;
// in {C, D} the stem colour parts D's 210000 from the rest. Questions:
// A, E, B one each; C two; D two either way: 0.2 × 1 × 3 + 0.2 × 2 × 2 = 1.4,
// at most 2. Single species at the end: B, and D's 210000: 0.2 + 0.1.
void TstChecker::separabilidadYPreguntas()
{
    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar("000000 A\r\n100000 B\r\n200000 C\r\n200000 D\r\n210000 D\r\n"
                             "000000 E\r\n"));
    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QVERIFY2(comprobacion.hallazgos.isEmpty(), qPrintable(listar(comprobacion.hallazgos)));
    const InformeClave &informe = comprobacion.informe;
    // Species indices follow the file: A is 0 and E is 4.
    enum { A, B, C, D, E };

    // A and E share their one combination, 000000, so no answer tells them apart.
    QCOMPARE(informe.indistinguibles, (QList<QList<int>>{{A, E}}));
    QList<int> nuncaSolas;
    for (int e = A; e <= E; ++e) {
        if (informe.especies[e].nuncaSola)
            nuncaSolas.append(e);
    }
    // B, and D through its 210000, can end alone; A and E never leave each other, and C never
    // leaves D.
    QCOMPARE(nuncaSolas, (QList<int>{A, C, E}));
    QCOMPARE(informe.especies[C].contenidaEn, QList<int>{D});
    QCOMPARE(informe.especies[A].contenidaEn, QList<int>{E});

    // Five species make 5 · 4 / 2 = 10 pairs.
    QCOMPARE(informe.pares, 10);
    QCOMPARE(informe.preguntas.esperadas, 1.4);
    QCOMPARE(informe.preguntas.peor, 2);
    QCOMPARE(informe.preguntas.unaSolaEspecie, 0.3);

    const auto &cap = informe.caracteristicas[0];
    QCOMPARE(cap.paresQueSepara, 8); // all but A-E and C-D
    QCOMPARE(cap.especiesQueDejaSolas, 1); // B
    // Asked first, the cap colour splits weights 0.4, 0.2 and 0.4 into {A, E}, {B} and {C, D}; the
    // two pairs keep one bit each, 0.4 + 0.4 = 0.8, taken from log2 5.
    QCOMPARE(cap.bits, std::log2(5.0) - 0.8);
    // The cap colour's codes run from 0 to 6 and the key uses 0, 1 and 2, so 3 to 6 have no
    // species.
    QCOMPARE(cap.codigosSinEspecie, (QList<int>{3, 4, 5, 6}));
    const auto &pie = informe.caracteristicas[1];
    QCOMPARE(pie.paresQueSepara, 0); // D shares the code 0 with everyone
    QCOMPARE(pie.especiesQueDejaSolas, 1); // D, by the answer 1
    // The stem colour leaves D's 210000 alone, weight 0.1, and the rest, weight 0.9, in which A,
    // B, C and E weigh 2/9 each and D's other half 1/9; that group keeps 8/9 · log2(9/2) + 1/9 ·
    // log2 9 = log2 9 − 8/9 bits, about 2.28.
    QCOMPARE(pie.bits, std::log2(5.0) - 0.9 * (std::log2(9.0) - 8.0 / 9.0));
    // The other positions are 0 in every record, so they separate nothing and give no bits.
    for (int i = 2; i < kNumCaracteristicas; ++i) {
        QCOMPARE(informe.caracteristicas[i].paresQueSepara, 0);
        QCOMPARE(informe.caracteristicas[i].bits, 0.0);
    }
}

void TstChecker::combinacionesQueFaltan()
{
    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar("300000 F\r\n311000 F\r\n311010 F\r\n400000 G\r\n"));
    const InformeClave informe = comprobarCarpeta(carpeta.ruta(), 0).informe;
    const EspacioCodigos espacio;
    const PerfilEspecie &f = informe.especies[0];

    // Codes used: 3 | 0,1 | 0,1 | 0 | 0,1 | 0: a product of 8, of which it has 3.
    QStringList faltan;
    for (const int c : f.faltan)
        faltan.append(espacio.textoDeCombinacion(c));
    // The five missing are 8 − 3, listed in ascending order of their text.
    QCOMPARE(faltan, (QStringList{"300010", "301000", "301010", "310000", "310010"}));
    // codigosUsados is a bit mask per position, bit c set when code c is used: position 2 uses 0
    // and 1, giving 0b11; position 1 uses only 3, giving 1 << 3.
    QCOMPARE(f.codigosUsados[1], 0b11u);
    QCOMPARE(f.codigosUsados[0], 1u << 3);
    // G has one record, a product of one combination, so nothing is missing.
    QVERIFY(informe.especies[1].faltan.isEmpty());
}

// Thirteen species coded alike: each is held whole by the twelve others, of
// which the report names ten and counts the rest, in text and in JSON.
void TstChecker::muchasEspeciesConLasMismasCombinaciones()
{
    QByteArray codigos;
    // Thirteen names, T0 to T12, all with 000000.
    for (int e = 0; e < 13; ++e)
        codigos += "000000 T" + QByteArray::number(e) + "\r\n";
    const Comprobacion comprobacion = comprobarContenido(codigos, {}, 0);
    // The count covers all twelve others, though the text and the JSON name only ten.
    QCOMPARE(comprobacion.informe.especies[0].numContenidaEn, 12);

    QString texto;
    QTextStream salida(&texto);
    escribirTexto(salida, comprobacion);
    salida.flush();
    QVERIFY2(texto.contains("  «T0»: todas sus combinaciones son también de «T1», «T2», «T3», "
                            "«T4», «T5», «T6», «T7», «T8», «T9», «T10» y 2 especies más.\n"),
             qPrintable(texto));
    // T12's list starts at T0: the others in file order, itself skipped.
    QVERIFY2(texto.contains("  «T12»: todas sus combinaciones son también de «T0», «T1», "),
             qPrintable(texto));

    const QJsonObject t0 =
        comoJson(comprobacion)["informe"]["especies"].toArray()[0].toObject();
    QCOMPARE(t0["contenidaEn"].toArray().size(), 10);
    QCOMPARE(t0["contenidaEnOmitidas"].toInt(), 2);
}

// Thousands of species, each met again after all the others: the reading's
// tables grow many times over, and still each species stays one and each
// record written again points at its own first line.
void TstChecker::muchasEspeciesQueVuelven()
{
    constexpr int kEspecies = 5000;
    // Position 1 is e mod 7, 2 is e / 7 mod 7, 3 is e / 49 mod 3, 5 is e / 147 mod 3, 6 is e / 441
    // mod 2, and 4 the variant; e = 50 gives 1, 0, 1, variant, 0, 0. Only 7·7·3·3·2 = 882 such
    // codes exist, so many of the 5000 species share codes while their names stay distinct.
    const auto registro = [](int e, int variante) {
        QByteArray codigos = QByteArray::number(e % 7) + QByteArray::number(e / 7 % 7)
                             + QByteArray::number(e / 49 % 3) + QByteArray::number(variante)
                             + QByteArray::number(e / 147 % 3) + QByteArray::number(e / 441 % 2);
        return codigos + " Tarnelo " + QByteArray::number(e) + "\r\n";
    };
    QByteArray codigos;
    for (int e = 0; e < kEspecies; ++e)
        codigos += registro(e, 0) + registro(e, 1);
    for (int e = 0; e < kEspecies; ++e)
        codigos += registro(e, 1);

    const Comprobacion comprobacion = comprobarContenido(codigos, {}, 0);
    QCOMPARE(comprobacion.especies.size(), kEspecies);
    int repetidos = 0;
    int separados = 0;
    for (const Hallazgo &h : comprobacion.hallazgos) {
        if (h.tipo == TipoHallazgo::RegistroRepetido) {
            const qint64 e = h.linea - 2 * kEspecies - 1;
            QVERIFY2(h.mensaje.endsWith(QStringLiteral("línea %1").arg(2 * e + 2)),
                     qPrintable(h.mensaje));
            ++repetidos;
        }
        separados += h.tipo == TipoHallazgo::RegistrosSeparados ? 1 : 0;
    }
    // One repeat and one separated-records warning per species, 5000 of each.
    QCOMPARE(repetidos, kEspecies);
    QCOMPARE(separados, kEspecies);
}

// A repeated record is told with the first line of its species that holds
// the same codes, however the species' runs fall: a short run, a run of more
// distinct records than the checker looks through one by one, a species back
// after others. Checked against a plain map of every record read.
void TstChecker::registrosRepetidosEnRachas_data()
{
    QTest::addColumn<int>("especies");
    QTest::addColumn<int>("distintos"); // code combinations a species draws from
    QTest::addColumn<double>("cambio"); // chance that a record starts another run
    QTest::newRow("rachas cortas que vuelven") << 40 << 4 << 0.3;
    QTest::newRow("rachas largas de muchos registros distintos") << 3 << 80 << 0.01;
    // With cambio 0 the species never changes, so every record belongs to species 0.
    QTest::newRow("una especie, muchos registros distintos") << 1 << 300 << 0.0;
    QTest::newRow("barajada") << 8 << 50 << 0.9;
}

void TstChecker::registrosRepetidosEnRachas()
{
    QFETCH(int, especies);
    QFETCH(int, distintos);
    QFETCH(double, cambio);
    // A fixed seed makes every run build the same 3000 lines.
    QRandomGenerator azar(17);
    const EspacioCodigos espacio;
    QByteArray codigos;
    QMap<std::pair<int, int>, qint64> primera; // (species, combination) → first line
    QStringList esperados;
    int especie = 0;
    for (qint64 linea = 1; linea <= 3000; ++linea) {
        // With chance cambio the next records belong to a species drawn afresh, which may be the
        // same one.
        if (azar.generateDouble() < cambio)
            especie = int(azar.bounded(especies));
        // Each species draws from distintos combinations spread by the factors 97 and 13 and
        // wrapped into the space's count; two species may share a combination but never a name.
        const int combinacion = (especie * 97 + int(azar.bounded(distintos)) * 13)
                                % espacio.numCombinaciones();
        // Lines end in LF alone throughout, so no mixed line endings are reported.
        codigos += espacio.textoDeCombinacion(combinacion).toLatin1() + " Tarnelo "
                   + QByteArray::number(especie) + "\n";
        // The map keeps the first line of each (species, combination); a later line with the same
        // pair is a repeat that must name that first line.
        const auto donde = primera.constFind({especie, combinacion});
        if (donde == primera.cend())
            primera.insert({especie, combinacion}, linea);
        else
            esperados.append(QStringLiteral("%1:%2").arg(linea).arg(*donde));
    }
    QStringList hallados;
    const Comprobacion comprobacion = comprobarContenido(codigos, {}, 0);
    for (const Hallazgo &h : comprobacion.hallazgos) {
        if (h.tipo == TipoHallazgo::RegistroRepetido)
            hallados.append(QStringLiteral("%1:%2").arg(h.linea).arg(h.mensaje.section(u' ', -1)));
    }
    // Guards that the seed and the row did produce repeats, so the comparison tests something.
    QVERIFY(!esperados.isEmpty());
    QCOMPARE(hallados, esperados);
}

// The sample data pass with no error or warning (tst_readme checks that the
// README shows their report as the checker prints it).
void TstChecker::datosDeMuestra()
{
    const Comprobacion comprobacion = comprobarCarpeta(TARNELO_PROGRAM_DIR, 0);
    QCOMPARE(comprobacion.estado, Comprobacion::Estado::Hecha);
    QVERIFY2(comprobacion.hallazgos.isEmpty(), qPrintable(listar(comprobacion.hallazgos)));
}

// What the checker leaves to the sample data's authors: codigos.dat as a data
// author on Windows writes it, CR LF after every record (the last included),
// no byte-order mark, and names in Windows-1252, some with letters beyond
// ASCII, so that the program's decoding is what shows them.
void TstChecker::datosDeMuestraComoLosEscribeWindows()
{
    QFile fichero(QDir(TARNELO_PROGRAM_DIR).filePath(kFicheroCodigos));
    QVERIFY2(fichero.open(QIODevice::ReadOnly), qPrintable(fichero.errorString()));
    const QByteArray bytes = fichero.readAll();

    // No UTF-8 byte-order mark, EF BB BF, at the start.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every CR and every LF belongs to a CR LF pair.
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    bool hayLetraNoAscii = false;
    // The final CR LF is dropped before splitting, so no empty piece follows the last record.
    for (const QByteArray &linea : bytes.chopped(2).split('\n')) {
        const QByteArray registro = linea.chopped(1); // its CR
        // A line passes outright when all its bytes are below 0x80; any other must be one the
        // program reads as Windows-1252.
        const bool ascii = std::all_of(registro.cbegin(), registro.cend(),
                                       [](char c) { return uchar(c) < 0x80; });
        // A name saved as UTF-8 would be read as UTF-8.
        QVERIFY2(ascii || seLeeComoWindows1252(registro), registro.constData());
        // At least one decoded name must hold a letter beyond ASCII, so the decoding is exercised.
        for (const QChar c : decodificarNombre(nombreDeRegistro(registro)))
            hayLetraNoAscii = hayLetraNoAscii || (c.unicode() >= 0x80 && c.isLetter());
    }
    QVERIFY(hayLetraNoAscii);
}

// A key of a genus' size, each species with a photograph of the size the
// picture window was designed around.
// The editor checks again after every edit, and what it learnt of a
// photograph stands only while the file is unchanged: the same name, the same
// size, damaged and then mended between two checks of one process, once the
// photograph has been there long enough to be remembered.
void TstChecker::fotoCambiadaEntreRevisiones()
{
    const QByteArray buena = jpeg({32, 24});
    const QByteArray danada = cabecerasDanadas(buena);
    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar("000000 Tarnelo alfa\r\n"));
    // The photograph's relative path, named as the program names it for Tarnelo alfa.
    const QString foto = kCarpetaFotos + ficheroFoto(QStringLiteral("Tarnelo alfa"));
    // Each call runs a whole new check in this process and counts its foto-ilegible findings.
    const auto ilegibles = [&carpeta] {
        const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
        return std::count_if(comprobacion.hallazgos.cbegin(), comprobacion.hallazgos.cend(),
                             [](const Hallazgo &h) { return h.tipo == TipoHallazgo::FotoIlegible; });
    };
    QVERIFY(carpeta.escribir(foto, buena));
    QCOMPARE(ilegibles(), 0);
    // The next check comes 2.2 s after the write, so its verdict may come from what was
    // remembered, and it must still find nothing.
    QTest::qSleep(2200);
    QCOMPARE(ilegibles(), 0);
    // The damaged copy replaces the good one under the same name; the next two checks must both
    // see it.
    QVERIFY(carpeta.escribir(foto, danada));
    QCOMPARE(ilegibles(), 1);
    QCOMPARE(ilegibles(), 1);
    // Once the photograph is mended the finding must go.
    QVERIFY(carpeta.escribir(foto, buena));
    QCOMPARE(ilegibles(), 0);
}

void TstChecker::fotosDeMuestra()
{
    // With every position unanswered the determination lists all species of the sample key.
    const Determinacion todas = determinarConPatron(
        QString(kNumCaracteristicas, kCodigoSinRespuesta),
        QDir(TARNELO_PROGRAM_DIR).filePath(kFicheroCodigos));
    // The sample key must hold from 30 to 45 species.
    QVERIFY2(todas.lista.size() >= 30 && todas.lista.size() <= 45,
             qPrintable(QString::number(todas.lista.size())));
    for (const QString &especie : todas.lista) {
        const QImage foto = cargarFotoDeEspecie(TARNELO_PROGRAM_DIR, especie);
        // Each photograph must be 320 to 640 pixels wide and 240 to 480 high; a failure names its
        // path and the size found.
        QVERIFY2(foto.width() >= 320 && foto.width() <= 640 && foto.height() >= 240
                     && foto.height() <= 480,
                 qPrintable(QStringLiteral("%1: %2×%3")
                                .arg(rutaRelativaFoto(especie))
                                .arg(foto.width())
                                .arg(foto.height())));
    }
}

namespace {

// What lies in respuestas/ under one name.
enum class EnRespuestas { Legible, Png, Cortada, Gigante, Carpeta, Tuberia };

// One entry of respuestas/ that a row creates: its name and what it holds.
struct FicheroDeRespuesta {
    QString nombre;
    EnRespuestas que;
};

} // namespace

Q_DECLARE_METATYPE(EnRespuestas)
Q_DECLARE_METATYPE(QList<FicheroDeRespuesta>)

namespace {

bool escribirEnRespuestas(const CarpetaPrograma &carpeta, const FicheroDeRespuesta &f)
{
    const QString relativa = kCarpetaRespuestas + f.nombre;
    switch (f.que) {
    // Legible writes a 24×24 JPEG; the other kinds write the fixtures' PNG or damaged bytes, a
    // folder, or a named pipe.
    case EnRespuestas::Legible: return carpeta.escribir(relativa, jpeg({24, 24}));
    case EnRespuestas::Png: return carpeta.escribir(relativa, codificar(dibujo({24, 24}), "PNG"));
    case EnRespuestas::Cortada: return carpeta.escribir(relativa, cortadoEnElBarrido(jpeg({64, 64})));
    case EnRespuestas::Gigante: return carpeta.escribir(relativa, cabeceraGigante());
    case EnRespuestas::Carpeta: return QDir(carpeta.ruta()).mkdir(relativa);
    case EnRespuestas::Tuberia:
        // mkfifo makes a named pipe that only its owner may read and write, and returns 0 on
        // success.
        return ::mkfifo(QFile::encodeName(carpeta.fichero(relativa)).constData(), 0600) == 0;
    }
    // A value outside the enumerators writes nothing and fails.
    return false;
}

// Every answer's picture name, less those listed.
QList<FicheroDeRespuesta> todasMenos(const QStringList &sin)
{
    QList<FicheroDeRespuesta> todas;
    for (const Caracteristica &c : caracteristicas()) {
        // A position's answers list one entry more than it has codes, so codes run from 0 to size
        // − 2, naming <position>-<code>.jpg: 24 names in all.
        for (qsizetype codigo = 0; codigo + 1 < c.respuestas.size(); ++codigo) {
            const QString nombre = QStringLiteral("%1-%2.jpg").arg(c.posicion).arg(codigo);
            if (!sin.contains(nombre))
                todas.append({nombre, EnRespuestas::Legible});
        }
    }
    return todas;
}

} // namespace

// The answer pictures of a fixture folder: each fault one finding on its
// file, a missing picture none (the report counts them), and a key without
// respuestas/ nothing at all.
void TstChecker::fotosDeRespuestas_data()
{
    QTest::addColumn<bool>("conCarpeta");
    QTest::addColumn<QList<FicheroDeRespuesta>>("ficheros");
    QTest::addColumn<QStringList>("hallazgos"); // "kind file: part of the message"
    QTest::addColumn<QString>("lineaDelInforme"); // empty: none

    // Without respuestas/ there is no finding and no report line.
    QTest::newRow("a key without respuestas/ gets no finding and no line")
        << false << QList<FicheroDeRespuesta>() << QStringList() << QString();
    QTest::newRow("every answer with a readable picture")
        << true << todasMenos({}) << QStringList()
        << "Fotos de las respuestas (respuestas/): están las 24.";
    // An empty respuestas/ misses all 24, listed in one report line and drawing no finding.
    QTest::newRow("an empty respuestas/: every picture missing, in one line")
        << true << QList<FicheroDeRespuesta>() << QStringList()
        << "Fotos de las respuestas (respuestas/): faltan 24 de 24 (1-0.jpg, 1-1.jpg, 1-2.jpg, "
           "1-3.jpg, 1-4.jpg, 1-5.jpg, 1-6.jpg, 2-0.jpg, 2-1.jpg, 2-2.jpg, 2-3.jpg, 2-4.jpg, "
           "2-5.jpg, 2-6.jpg, 3-0.jpg, 3-1.jpg, 3-2.jpg, 4-0.jpg, 4-1.jpg, 5-0.jpg, 5-1.jpg, "
           "5-2.jpg, 6-0.jpg, 6-1.jpg); esas respuestas se muestran sin foto.";
    // Six names are withheld and five come back faulty, leaving 2-3.jpg missing; faulty files are
    // errors, not missing, and their findings are expected in file-name order.
    QTest::newRow("unreadable pictures are errors, named with their answer; not missing")
        << true
        << todasMenos({"1-4.jpg", "3-1.jpg", "5-0.jpg", "6-1.jpg", "2-2.jpg", "2-3.jpg"})
               + QList<FicheroDeRespuesta>{{"1-4.jpg", EnRespuestas::Png},
                                           {"3-1.jpg", EnRespuestas::Cortada},
                                           {"5-0.jpg", EnRespuestas::Gigante},
                                           {"6-1.jpg", EnRespuestas::Carpeta},
                                           {"2-2.jpg", EnRespuestas::Tuberia}}
        << QStringList{
               "foto-de-respuesta-ilegible respuestas/1-4.jpg: no se puede mostrar esta foto "
               "de «Color de la cutícula en los ejemplares adultos: Rosado anaranjado o rojo "
               "cobrizo»: es una imagen PNG, no un JPEG",
               "foto-de-respuesta-ilegible respuestas/2-2.jpg: no es un JPEG completo",
               "foto-de-respuesta-ilegible respuestas/3-1.jpg: «Pie reticulado: Sólo en alguna "
               "parte»: no es un JPEG completo que se pueda decodificar, o pasa de 128 MB",
               "foto-de-respuesta-ilegible respuestas/5-0.jpg: o pasa de 128 MB",
               "foto-de-respuesta-ilegible respuestas/6-1.jpg: no es un JPEG completo"}
        << "Fotos de las respuestas (respuestas/): falta 1 de 24 (2-3.jpg); esas respuestas "
           "se muestran sin foto.";
    // Each extra name breaks the rule <question>-<code>.jpg: code 3 is outside position 3's 0-2,
    // .JPG has capitals, 03 a leading zero, .3-1.jpg a leading dot, viejas is a folder and
    // notas.txt a text name; they are expected in byte order, .3-1.jpg first.
    QTest::newRow("names that name no answer are warnings, by the engine's rule")
        << true
        << todasMenos({})
               + QList<FicheroDeRespuesta>{{"3-3.jpg", EnRespuestas::Legible},
                                           {"3-1.JPG", EnRespuestas::Legible},
                                           {"03-1.jpg", EnRespuestas::Legible},
                                           {".3-1.jpg", EnRespuestas::Legible},
                                           {"viejas", EnRespuestas::Carpeta},
                                           {"notas.txt", EnRespuestas::Png}}
        << QStringList{"fichero-sin-respuesta respuestas/.3-1.jpg: no es la foto de ninguna "
                       "respuesta, y no se muestra: las fotos se llaman <pregunta>-<código>.jpg "
                       "(1-0 a 1-6, 2-0 a 2-6, 3-0 a 3-2, 4-0 a 4-1, 5-0 a 5-2, 6-0 a 6-1)",
                       "fichero-sin-respuesta respuestas/03-1.jpg: ninguna respuesta",
                       "fichero-sin-respuesta respuestas/3-1.JPG: ninguna respuesta",
                       "fichero-sin-respuesta respuestas/3-3.jpg: ninguna respuesta",
                       "fichero-sin-respuesta respuestas/notas.txt: ninguna respuesta",
                       "fichero-sin-respuesta respuestas/viejas: ninguna respuesta"}
        << "Fotos de las respuestas (respuestas/): están las 24.";
}

void TstChecker::fotosDeRespuestas()
{
    QFETCH(bool, conCarpeta);
    QFETCH(QList<FicheroDeRespuesta>, ficheros);
    QFETCH(QStringList, hallazgos);
    QFETCH(QString, lineaDelInforme);

    CarpetaConFotos carpeta;
    // kLimpio with its photographs, so only the answers' pictures can draw findings.
    QVERIFY(carpeta.preparar(kLimpio));
    if (conCarpeta)
        QVERIFY(QDir(carpeta.ruta()).mkdir(kCarpetaRespuestas));
    for (const FicheroDeRespuesta &f : ficheros)
        QVERIFY2(escribirEnRespuestas(carpeta, f), qPrintable(f.nombre));

    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QCOMPARE(comprobacion.hallazgos.size(), hallazgos.size());
    for (qsizetype i = 0; i < hallazgos.size(); ++i) {
        const Hallazgo &h = comprobacion.hallazgos[i];
        const QString esperado = hallazgos[i];
        // The expected text starts with kind, file and ": "; the rest of it must appear somewhere
        // in the message.
        const QString cabeza = claveDe(h.tipo) + u' ' + h.fichero + QStringLiteral(": ");
        QVERIFY2(esperado.startsWith(cabeza) && h.mensaje.contains(esperado.mid(cabeza.size())),
                 qPrintable(QStringLiteral("%1\n  esperado: %2").arg(enFormaDeCompilador(h), esperado)));
        // Findings on picture files carry no line.
        QCOMPARE(h.linea, 0);
    }

    QString texto;
    QTextStream salida(&texto);
    escribirTexto(salida, comprobacion);
    salida.flush();
    // The text ends with a newline, so the last element is empty and the one before it is the
    // count, used by the final check.
    const QStringList lineas = texto.split(u'\n');
    const auto linea = std::find_if(lineas.cbegin(), lineas.cend(), [](const QString &l) {
        return l.startsWith(QStringLiteral("Fotos de las respuestas"));
    });
    // The report line is found by how it starts; a missing line compares as empty, which is what
    // the row without respuestas/ expects.
    QCOMPARE(linea == lineas.cend() ? QString() : *linea, lineaDelInforme);
    const QJsonObject json = comoJson(comprobacion).object().value("fotosDeRespuestas").toObject();
    // The JSON says whether the folder exists and lists as many missing pictures as the checker
    // counts.
    QCOMPARE(json.value("carpeta").toBool(), conCarpeta);
    QCOMPARE(json.value("faltan").toArray().size(), comprobacion.fotosDeRespuestas.faltan.size());
    // The line closes the report, just before the count.
    if (!lineaDelInforme.isEmpty())
        QVERIFY(texto.endsWith(lineaDelInforme + QStringLiteral("\n\n") + lineas.at(lineas.size() - 2)
                               + u'\n'));
}

using Fichas = QList<std::pair<QString, QByteArray>>; // fichas/<first>: its bytes

// The species sheets of a fixture folder: the reader's findings at their
// lines, look-alikes checked against the key, and the mortal look-alikes no
// answer separates told before anything else.
void TstChecker::fichas_data()
{
    QTest::addColumn<QByteArray>("codigos");
    QTest::addColumn<Fichas>("fichas");
    QTest::addColumn<QStringList>("hallazgos"); // compiler form, the message's start
    QTest::addColumn<QStringList>("peligros");  // the first lines of the text

    // Tarnelo b has two records, and a and b share 100000.
    const QByteArray tres = "100000 Tarnelo a\r\n100000 Tarnelo b\r\n110000 Tarnelo b\r\n"
                            "120000 Tarnelo c\r\n";
    QTest::newRow("a key without fichas/, or with sheets that say nothing wrong")
        << tres
        << Fichas{{"Tarnelo a.txt", "Comestibilidad: comestible\nSe confunde con: Tarnelo c\n\n"
                                    "Sombrero pardo.\n"},
                  {"Tarnelo c.txt", "Comestibilidad: tóxica\nSe confunde con: Tarnelo a\n"}}
        << QStringList() << QStringList();
    // Tarnelo a's "Se confunde con: x" comes after blank lines and draws no finding. c's list,
    // split at ";" with or without a space, names itself (a warning), "tarnelo a" (an error
    // suggesting Tarnelo a), Tarnelo a (fine) and Tarnelo z (an error).
    QTest::newRow("look-alikes: unknown ones errors at their line, the species itself a warning")
        << tres
        << Fichas{{"Tarnelo a.txt", "Comestibilidad: comestible\n\n\nSe confunde con: x\n"},
                  {"Tarnelo c.txt", "Comestibilidad: tóxica\n"
                                    "Se confunde con: Tarnelo c; tarnelo a; Tarnelo a;Tarnelo z\n"}}
        << QStringList{"fichas/Tarnelo c.txt:2: aviso: «Tarnelo c» dice que se confunde consigo "
                       "misma",
                       "fichas/Tarnelo c.txt:2: error: «Se confunde con» nombra «tarnelo a», que "
                       "no es ninguna especie de codigos.dat (¿quería decir «Tarnelo a»?)",
                       "fichas/Tarnelo c.txt:2: error: «Se confunde con» nombra «Tarnelo z», que "
                       "no es ninguna especie de codigos.dat"}
        << QStringList();
    QTest::newRow("the reader's findings at their lines: edibility, a label twice, encoding")
        << tres
        << Fichas{{"Tarnelo a.txt", "Se confunde con: Tarnelo c\nComestibilidad: venenosa\n"},
                  {"Tarnelo b.txt", "Comestibilidad: mortal\nComestibilidad: mortal\n"},
                  {"Tarnelo c.txt", "Comestibilidad: t\xF3xica\n"}}
        << QStringList{"fichas/Tarnelo a.txt:2: error: «venenosa» no es una comestibilidad",
                       "fichas/Tarnelo b.txt:2: aviso: ",
                       "fichas/Tarnelo c.txt:1: aviso: la ficha no está en UTF-8"}
        << QStringList();
    QTest::newRow("a sheet past the limit is read up to it, and an error")
        << tres << Fichas{{"Tarnelo a.txt", "Comestibilidad: comestible\n\n"
                                            + QByteArray(70 * 1024, 'x')}}
        << QStringList{"fichas/Tarnelo a.txt:3: error: "} << QStringList();
    // "Tarnelo c.txt/" ends in a slash, which the test slot turns into a folder.
    QTest::newRow("sheets of no species are warnings; a folder under a sheet's name too")
        << tres
        << Fichas{{"Tarnelo z.txt", "Comestibilidad: comestible\n"},
                  {"Tarnelo a.TXT", ""},
                  {"Tarnelo c.txt/", ""}}
        << QStringList{"fichas/Tarnelo a.TXT: aviso: no es la ficha de ninguna especie: solo se "
                       "leen fichas/<nombre>.txt",
                       "fichas/Tarnelo c.txt: aviso: no es un fichero de texto que se pueda leer",
                       "fichas/Tarnelo z.txt: aviso: ninguna especie de codigos.dat se llama "
                       "«Tarnelo z»"}
        << QStringList();
    // a and b share 100000 and b's sheet names a; f and b share 110000 and f's sheet names b. b
    // and c, and d and a, are named too but share no combination. The final "" is the blank line
    // after the dangers.
    QTest::newRow("a mortal look-alike no answer separates, named by either sheet, comes first")
        << tres + "130000 Tarnelo d\r\n100000 Tarnelo e\r\n110000 Tarnelo f\r\n"
        << Fichas{{"Tarnelo a.txt", "Comestibilidad: comestible\n"},
                  {"Tarnelo b.txt", "Comestibilidad: mortal\nSe confunde con: Tarnelo c; Tarnelo a; "
                                    "Tarnelo e\n"},
                  {"Tarnelo c.txt", "Comestibilidad: comestible\nSe confunde con: Tarnelo b\n"},
                  {"Tarnelo d.txt", "Comestibilidad: mortal\nSe confunde con: Tarnelo a\n"},
                  {"Tarnelo e.txt", "Comestibilidad: mortal\n"},
                  {"Tarnelo f.txt", "Se confunde con: Tarnelo b\n"}}
        << QStringList()
        << QStringList{"¡Peligro! «Tarnelo a» se confunde con «Tarnelo b», que es mortal, y "
                       "ninguna respuesta las separa: las dos salen con 100000.",
                       "¡Peligro! «Tarnelo f» se confunde con «Tarnelo b», que es mortal, y "
                       "ninguna respuesta las separa: las dos salen con 110000.",
                       ""};
    // a and b share three combinations; the first is shown and the other two counted.
    QTest::newRow("sharing several combinations says how many")
        << QByteArray("100000 Tarnelo a\r\n110000 Tarnelo a\r\n120000 Tarnelo a\r\n"
                      "100000 Tarnelo b\r\n110000 Tarnelo b\r\n120000 Tarnelo b\r\n")
        << Fichas{{"Tarnelo a.txt", "Comestibilidad: tóxica\nSe confunde con: Tarnelo b\n"},
                  {"Tarnelo b.txt", "Comestibilidad: mortal\n"}}
        << QStringList()
        << QStringList{"¡Peligro! «Tarnelo a» se confunde con «Tarnelo b», que es mortal, y "
                       "ninguna respuesta las separa: las dos salen con 100000 (y con 2 "
                       "combinaciones más).",
                       ""};
}

void TstChecker::fichas()
{
    QFETCH(QByteArray, codigos);
    QFETCH(Fichas, fichas);
    QFETCH(QStringList, hallazgos);
    QFETCH(QStringList, peligros);

    CarpetaConFotos carpeta;
    QVERIFY(carpeta.preparar(codigos));
    // fichas/ is made only for rows that have sheets.
    if (!fichas.isEmpty())
        QVERIFY(QDir(carpeta.ruta()).mkdir(QStringLiteral("fichas")));
    for (const auto &[nombre, bytes] : fichas) {
        const QString ruta = QStringLiteral("fichas/") + nombre;
        // A name ending with a slash becomes a folder; any other is written with its bytes.
        QVERIFY(ruta.endsWith(u'/') ? QDir(carpeta.ruta()).mkdir(ruta) : carpeta.escribir(ruta, bytes));
    }

    const Comprobacion comprobacion = comprobarCarpeta(carpeta.ruta(), 0);
    QStringList vistos;
    for (const Hallazgo &h : comprobacion.hallazgos)
        vistos.append(enFormaDeCompilador(h));
    QCOMPARE(vistos.size(), hallazgos.size());
    for (qsizetype i = 0; i < hallazgos.size(); ++i)
        QVERIFY2(vistos[i].startsWith(hallazgos[i]), qPrintable(vistos[i]));

    QString texto;
    QTextStream salida(&texto);
    // Written without the report, so the dangers open the text.
    escribirTexto(salida, comprobacion, Informe::Sin);
    salida.flush();
    if (peligros.isEmpty())
        QVERIFY2(!texto.contains(QStringLiteral("Peligro")), qPrintable(texto));
    else
        QCOMPARE(texto.split(u'\n').first(peligros.size()), peligros);
    // The expected lines end with a blank one, so the JSON holds one danger fewer; a row with no
    // dangers expects 0.
    QCOMPARE(comoJson(comprobacion).object().value("peligros").toArray().size(),
             qMax(qsizetype(0), peligros.size() - 1));
}

// --help is where an author learns what a finding means: it names every kind.
void TstChecker::ayudaExplicaCadaTipo()
{
    const QString ayuda = textoDeAyuda();
    // Every index below kNumTiposHallazgo is cast to a kind, so each kind counted there needs a
    // non-empty key that --help lists after a newline and two spaces, followed by a space.
    for (int t = 0; t < kNumTiposHallazgo; ++t) {
        const QString clave = claveDe(TipoHallazgo(t));
        QVERIFY2(!clave.isEmpty() && ayuda.contains(QStringLiteral("\n  ") + clave + u' '),
                 qPrintable(clave));
    }
}

// Runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TstChecker)
#include "tst_checker.moc"
