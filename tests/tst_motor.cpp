// The engine on its own, through its standard C++ interface: Qt Test only
// runs the cases. Reading from a file and from memory must give the same
// lines, ends and names, so every reading case runs on both.

#include "casoslector.h"
#include "motor.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using Lineas = std::vector<std::string>;
using Fines = std::vector<unsigned>;

// Registers the sheet type with Qt's meta-type system, so escribirFicha_data can declare a column
// of it and escribirFicha can take it out with QFETCH.
Q_DECLARE_METATYPE(motor::Ficha)

enum class Fuente { Fichero, Memoria };

namespace {

// A folder of its own for one case, removed with everything in it.
class CarpetaTemporal
{
public:
    // Draws random numbers until create_directory makes a new folder named after one of them.
    // create_directory returns false when the folder already exists, so a clash with another run's
    // folder just tries again; a path that cannot be created at all throws instead of looping.
    CarpetaTemporal()
    {
        std::random_device azar;
        do
            m_ruta = fs::temp_directory_path() / ("tarnelo-motor-" + std::to_string(azar()));
        while (!fs::create_directory(m_ruta));
    }
    ~CarpetaTemporal()
    {
        // The error_code overload of remove_all does not throw, so a folder that cannot be removed
        // is left behind rather than an exception escaping the destructor, which would end the
        // program.
        std::error_code ignorado;
        fs::remove_all(m_ruta, ignorado);
    }
    // Copying is forbidden because both copies would hold the same path and both destructors would
    // delete the same folder.
    CarpetaTemporal(const CarpetaTemporal &) = delete;
    CarpetaTemporal &operator=(const CarpetaTemporal &) = delete;

    // Only joins the name to the folder's path and creates nothing, so noAbre can name a file or
    // subfolders that do not exist.
    std::string fichero(const std::string &nombre) const { return (m_ruta / nombre).string(); }

    // Every case writes its bytes to the same name, codigos.dat.
    std::string escribir(const std::string &bytes) const
    {
        const std::string ruta = fichero("codigos.dat");
        // Binary mode writes CR and LF bytes exactly as given. On Windows a text-mode stream would
        // turn each LF into CR LF. The stream is a temporary that is closed at the end of the
        // statement, so all bytes are flushed before the path is returned and opened.
        std::ofstream(ruta, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return ruta;
    }

private:
    fs::path m_ruta;
};

// The bytes of a code file, opened in the reader from where the case says.
class Apertura
{
public:
    // The reader is given the member m_bytes rather than the parameter, which has been moved from.
    // Members are destroyed in reverse order, so m_lector goes before m_bytes, and m_carpeta with
    // its file goes last.
    Apertura(Fuente fuente, std::string bytes)
        : m_bytes(std::move(bytes))
    {
        // Opening from memory reports nothing here, so m_abierto keeps its default of true; only
        // opening a file records a result.
        if (fuente == Fuente::Memoria)
            m_lector.abrirMemoria(m_bytes);
        else
            m_abierto = m_lector.abrirFichero(m_carpeta.escribir(m_bytes));
    }
    bool abierto() const { return m_abierto; }
    motor::LectorLineas &lector() { return m_lector; }

private:
    // Declared first so the folder exists before m_lector opens a file in it and is removed only
    // after the reader is gone.
    CarpetaTemporal m_carpeta;
    std::string m_bytes;
    motor::LectorLineas m_lector;
    bool m_abierto = true;
};

// A readable picture of lines or names for a failure message.
std::string mostrar(const Lineas &lineas)
{
    // Shows at most 60 bytes of each line. Printable ASCII from 0x20 to 0x7E is kept and every
    // other byte becomes \x with two uppercase hex digits, so "a\r" shows as a\x0D.
    std::string texto = "[";
    for (const std::string &linea : lineas) {
        // texto holds only "[" until the first line is added, so the comma goes before every line
        // but the first.
        texto += texto.size() > 1 ? ", \"" : "\"";
        for (const char c : linea.substr(0, 60)) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F) {
                texto += c;
            } else {
                static const char hex[] = "0123456789ABCDEF";
                texto += "\\x";
                texto += hex[b >> 4];
                texto += hex[b & 15];
            }
        }
        // A line longer than 60 bytes gets an ellipsis and its full length: the 3 MiB line of x
        // shows 60 x followed by …(3145728).
        texto += linea.size() > 60 ? "…(" + std::to_string(linea.size()) + ")\"" : "\"";
    }
    return texto + "]";
}

// A macro, so that a failing QCOMPARE or QVERIFY returns from the test function that uses it. When
// the lists differ, their pictures are compared first so the message shows both. The QVERIFY
// catches lists that differ but picture alike, such as two equally long lines that differ past
// byte 60. Each argument is evaluated several times.
#define compararListas(leidas, esperadas)                                                          \
    do {                                                                                           \
        if ((leidas) != (esperadas))                                                               \
            QCOMPARE(mostrar(leidas).c_str(), mostrar(esperadas).c_str());                         \
        QVERIFY((leidas) == (esperadas));                                                          \
    } while (false)

// The explicit length keeps embedded NULs. bytes("1\0\xFF...\r\n", 10) keeps all ten bytes, while
// building from the pointer alone would stop at the NUL and give "1".
std::string bytes(const char *texto, std::size_t n) { return std::string(texto, n); }

// Expected line ends are stored as unsigned values. A 0 in a Fines list marks a last line that has
// no end.
const unsigned crlf = motor::CrLf, cr = motor::Cr, lf = motor::Lf;

// Adds a row for each source of the same bytes.
template <typename... Columnas>
void filaPorFuente(const char *nombre, const Columnas &...columnas)
{
    // Adds two rows named "<nombre> (fichero)" and "<nombre> (memoria)". Each row's first value is
    // the source, and the left fold then streams the other values in the order given. A _data
    // function using this must therefore declare the fuente column first, with the others in the
    // same order.
    for (const auto &[fuente, donde] : {std::pair{Fuente::Fichero, "fichero"},
                                        std::pair{Fuente::Memoria, "memoria"}}) {
        QTestData &fila = QTest::addRow("%s (%s)", nombre, donde) << fuente;
        (fila << ... << columnas);
    }
}

} // namespace

// Each private slot is a test. A slot ending in _data fills a table, and the slot of the same name
// without the suffix runs once for each row.
class TestMotor : public QObject
{
    Q_OBJECT

private slots:
    void escaneo()
    {
        qInfo("line scan: %s", motor::escaneoDeLineas());
#ifdef TARNELO_ESCANEO_ESPERADO
        QCOMPARE(motor::escaneoDeLineas(), TARNELO_ESCANEO_ESPERADO);
#elif defined(__SSE2__)
        // A processor with SSE2 runs the fast scan: a build that lost it fails.
        QCOMPARE(motor::escaneoDeLineas(), "SSE2");
#endif
    }

    // Every line and the end of each, read as the data checker reads them:
    // the end of a line is settled once the next alFinal() has looked past
    // it, so a CR that ends one buffer and the LF that starts the next are
    // one CR LF.
    void lineas_data()
    {
        // The column order must match what filaPorFuente streams: the source first, then bytes,
        // lines, ends and the mixed flag.
        QTest::addColumn<Fuente>("fuente");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<Lineas>("lineas");
        QTest::addColumn<Fines>("fines");
        QTest::addColumn<bool>("mezclados");

        for (const casoslector::Lineas &c : casoslector::lineas())
            filaPorFuente(c.nombre, c.bytes, Lineas(c.lineas), Fines(c.fines), c.mezclados);

        // Lines and line ends that straddle the reader's 1 MiB buffer: a line
        // longer than the buffer is returned whole.
        for (const auto &[nombre, separador, fin] :
             {std::tuple{"long file, CR LF", "\r\n", crlf}, std::tuple{"long file, lone CR", "\r", cr},
              std::tuple{"long file, lone LF", "\n", lf}}) {
            // "100000 Tarnelo " plus i % 97 makes lines of 16 or 17 bytes. Over about 3.4 MB the
            // line ends therefore fall at shifting offsets against each 1 MiB buffer edge, and the
            // 3 MiB line spans several buffers.
            Lineas lineas;
            std::string todo;
            for (int i = 0; i < 200000; ++i) {
                lineas.push_back("100000 Tarnelo " + std::to_string(i % 97));
                todo += lineas.back() + separador;
            }
            lineas.push_back(std::string(3 << 20, 'x'));
            todo += lineas.back() + separador + "final";
            lineas.push_back("final");
            // Every line ends with the row's one separator except "final", which has none, so the
            // last end is 0 and the ends are never mixed.
            Fines fines(lineas.size(), fin);
            fines.back() = 0;
            filaPorFuente(nombre, todo, lineas, fines, false);
        }

        // Lone CRs up to a CR LF split by the buffer's edge.
        const std::size_t borde = 1 << 20;
        std::string relleno;
        Lineas lineas;
        Fines fines;
        // With borde at 1048576 the loop stops at 1048572 bytes, after 174762 lone CRs. The next
        // line, "xxx", fills up to 1048575 bytes, so its CR is the last byte of the first buffer
        // and its LF is the first byte of the second. CR and CR LF both occur, so the row expects
        // mixed ends.
        while (relleno.size() + 6 < borde - 1) {
            relleno += "12345\r";
            lineas.push_back("12345");
            fines.push_back(cr);
        }
        lineas.push_back(std::string(borde - 1 - relleno.size(), 'x'));
        relleno += lineas.back() + "\r\n";
        fines.push_back(crlf);
        filaPorFuente("a CR LF across the buffer edge after lone CRs", relleno, lineas, fines, true);
    }
    void lineas()
    {
        QFETCH(Fuente, fuente);
        QFETCH(std::string, bytes);
        QFETCH(Lineas, lineas);
        QFETCH(Fines, fines);
        QFETCH(bool, mezclados);

        Apertura apertura(fuente, bytes);
        QVERIFY(apertura.abierto());
        motor::LectorLineas &lector = apertura.lector();
        Lineas leidas;
        Fines leidos;
        bool numerados = true;
        // finDeLinea is read only after the following alFinal, and only once a line has been read.
        // That gives one end per line, and the last line's end is read after alFinal reports true.
        for (;;) {
            const bool alFinal = lector.alFinal();
            if (!leidas.empty())
                leidos.push_back(lector.finDeLinea());
            if (alFinal)
                break;
            leidas.emplace_back(lector.siguienteLinea());
            // After each line numeroLinea must equal the number of lines read so far, so numbering
            // starts at 1.
            numerados = numerados && lector.numeroLinea() == std::int64_t(leidas.size());
        }
        compararListas(leidas, lineas);
        QVERIFY(numerados);
        // QVERIFY prints only the expression on failure, not the two lists.
        QVERIFY(leidos == fines);
        QCOMPARE(lector.finesDeLineaMezclados(), mezclados);
    }

    void noAbre_data()
    {
        QTest::addColumn<std::string>("nombre");
        QTest::newRow("a missing file") << std::string("codigos.dat");
        QTest::newRow("a missing folder") << std::string("no/hay/codigos.dat");
        QTest::newRow("a directory") << std::string("carpeta");
    }
    void noAbre()
    {
        QFETCH(std::string, nombre);
        CarpetaTemporal carpeta;
        // Makes a real directory, so the "carpeta" row opens an existing path that is not a file.
        // The other rows name a missing file and a path through missing folders.
        fs::create_directory(carpeta.fichero("carpeta"));
        motor::LectorLineas lector;
        QVERIFY(!lector.abrirFichero(carpeta.fichero(nombre)));
        QVERIFY(lector.alFinal());
        // determinarEnFichero, given the same unopenable path, reports it was not opened.
        QVERIFY(motor::determinarEnFichero("******", carpeta.fichero(nombre)).abierto == false);
    }

    // Both scans against the plain one, for every place of the first line
    // end in a stretch, at every alignment, among bytes that differ from CR
    // and LF only in one bit.
    void primerFinDeLinea()
    {
        // 0x8D and 0x8A are CR and LF with the high bit set, 0x0C differs from CR in the lowest
        // bit, 0x0E differs from LF in one bit, and 0x2D differs from CR in bit 5.
        const char rellenos[] = {'x', '\0', '\x8D', '\x8A', '\x0C', '\x0E', '\x2D', '\xFF'};
        // Sixteen spare bytes let a stretch of up to 64 bytes start at any of 16 offsets: the
        // largest end is 15 + 64 = 79, inside the 80 bytes.
        char bloque[64 + 16];
        for (const char relleno : rellenos) {
            for (std::size_t desplazamiento = 0; desplazamiento < 16; ++desplazamiento) {
                for (std::size_t longitud = 0; longitud <= 64; ++longitud) {
                    // When donde equals longitud no end is placed, so both scans must return hasta
                    // itself.
                    for (std::size_t donde = 0; donde <= longitud; ++donde) {
                        for (const char fin : {'\r', '\n'}) {
                            char *desde = bloque + desplazamiento;
                            std::fill(desde, desde + longitud, relleno);
                            if (donde < longitud)
                                desde[donde] = fin;
                            // A second end further on must not be the one found.
                            if (donde + 3 < longitud)
                                desde[donde + 3] = '\n';
                            // Bytes past hasta keep what earlier rounds wrote, CR and LF among
                            // them, so a scan that looked past hasta would return a different
                            // pointer and fail.
                            const char *hasta = desde + longitud;
                            QCOMPARE(motor::detalle::primerFinDeLinea(desde, hasta) - desde,
                                     std::ptrdiff_t(donde));
                            QCOMPARE(motor::detalle::primerFinDeLineaPortable(desde, hasta) - desde,
                                     std::ptrdiff_t(donde));
                        }
                    }
                }
            }
        }
    }

    void nombres_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("texto");
        QTest::addColumn<bool>("windows1252");

        for (const casoslector::Nombre &c : casoslector::nombres())
            QTest::newRow(c.nombre) << c.bytes << c.texto << c.windows1252;
    }
    void nombres()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, texto);
        QFETCH(bool, windows1252);
        // c_str gives a readable failure message but stops at a NUL, so the next line compares the
        // whole strings.
        QCOMPARE(motor::decodificarNombre(bytes).c_str(), texto.c_str());
        QVERIFY(motor::decodificarNombre(bytes) == texto);
        QCOMPARE(motor::seLeeComoWindows1252(bytes), windows1252);
        // A name is read as Windows-1252 exactly when it is not valid UTF-8, and whichever way it
        // is read, the decoded name must be valid UTF-8.
        QCOMPARE(motor::esUtf8Valido(bytes), !windows1252);
        QVERIFY(motor::esUtf8Valido(motor::decodificarNombre(bytes)));
        const motor::LecturaDeNombre lectura = motor::lecturaDeNombre(bytes);
        QCOMPARE(lectura == motor::LecturaDeNombre::Windows1252, windows1252);
        QCOMPARE(lectura == motor::LecturaDeNombre::Ascii, motor::esAscii(bytes));
        // Where a reader may widen the bytes one by one, that is the text.
        if (motor::seLeeComoLatin1(bytes, lectura)) {
            std::string latin1;
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                // A byte from 0x80 up becomes its two-byte UTF-8 form: 0xE9 gives 0xC0 | 3 = 0xC3
                // and 0x80 | 0x29 = 0xA9, which is é.
                latin1 += byte < 0x80 ? std::string(1, c)
                                      : std::string{char(0xC0 | (byte >> 6)), char(0x80 | (byte & 0x3F))};
            }
            QCOMPARE(motor::decodificarNombre(bytes).c_str(), latin1.c_str());
        }
    }

    void bytesIndefinidos()
    {
        std::vector<int> indefinidos;
        for (int b = 0; b < 256; ++b) {
            if (motor::esByteIndefinidoWindows1252(static_cast<unsigned char>(b)))
                indefinidos.push_back(b);
        }
        // All 256 byte values are checked, so exactly these five are undefined in Windows-1252.
        QVERIFY((indefinidos == std::vector<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    }

    void coincide_data()
    {
        QTest::addColumn<std::string>("patron");
        QTest::addColumn<std::string>("registro");
        QTest::addColumn<bool>("coincide");

        QTest::newRow("all unanswered") << std::string("******") << std::string("123456 A") << true;
        QTest::newRow("every answer equal") << std::string("123456") << std::string("123456 A")
                                            << true;
        QTest::newRow("one answer differs") << std::string("123450") << std::string("123456 A")
                                            << false;
        QTest::newRow("a stored asterisk agrees with an unanswered one only")
            << std::string("1*****") << std::string("1*0000 A") << true;
        // A '*' in the record is matched only by a '*' in the Patron, never taken as any answer.
        QTest::newRow("a stored asterisk is no answer")
            << std::string("11****") << std::string("1*0000 A") << false;
        QTest::newRow("a short Patron agrees only with a record as short")
            << std::string("00000") << std::string("000000 B") << false;
        QTest::newRow("a short Patron and a short record") << std::string("00000")
                                                           << std::string("00000") << true;
        QTest::newRow("the name takes no part") << std::string("100000")
                                                << std::string("100000x1") << true;
        QTest::newRow("a long Patron: only its first six count")
            << std::string("1*****9") << std::string("100000 A") << true;
        // The literal is split so that \xE9 does not swallow the next '0' as a further hex digit.
        QTest::newRow("bytes past ASCII compared as bytes")
            << std::string("*\xE9****") << std::string("0\xE9" "0000 A") << true;
        QTest::newRow("a high byte that differs")
            << std::string("*****\xE9") << std::string("00000\xE8 A") << false;
    }
    void coincide()
    {
        QFETCH(std::string, patron);
        QFETCH(std::string, registro);
        QFETCH(bool, coincide);
        // The filter reads six code bytes through a bare pointer, so rows with shorter records,
        // such as the five-byte "00000", are checked only through coincide.
        QCOMPARE(motor::coincide(patron, registro), coincide);
        // The same answer for the six code bytes a key in memory keeps.
        if (registro.size() >= std::size_t(motor::kNumCaracteristicas))
            QCOMPARE(motor::FiltroDePatron(patron).coincide(registro.data()), coincide);
    }

    void nombreDeRegistro()
    {
        // The name is everything after the seventh byte, whatever that byte is ('x' in
        // "100000xA"), with its spaces kept. A record of six or seven bytes has an empty name.
        QVERIFY(motor::nombreDeRegistro("100000 Tarnelo a ") == "Tarnelo a ");
        QVERIFY(motor::nombreDeRegistro("100000xA") == "A");
        QVERIFY(motor::nombreDeRegistro("100000 ").empty());
        QVERIFY(motor::nombreDeRegistro("100000").empty());
    }

    void determinar_data()
    {
        QTest::addColumn<Fuente>("fuente");
        QTest::addColumn<std::string>("codigos");
        QTest::addColumn<std::string>("patron");
        QTest::addColumn<Lineas>("textos");
        QTest::addColumn<Lineas>("enBytes");

        // QTest checks that each value has its column's exact type, so the pattern is turned into
        // a std::string before it is added.
        const auto fila = [](const char *nombre, const std::string &codigos, const char *patron,
                             const Lineas &textos, const Lineas &enBytes) {
            filaPorFuente(nombre, codigos, std::string(patron), textos, enBytes);
        };
        fila("adjacent repeats merge", "100000 A\r\n100001 A\r\n110000 B\r\n", "1*****",
             {"A", "B"}, {"A", "B"});
        fila("separated repeats do not", "100000 A\r\n110000 B\r\n100001 A\r\n", "1*****",
             {"A", "B", "A"}, {"A", "B", "A"});
        // A record that does not match, lying between two that do, does not break the run: both A
        // records give one name.
        fila("a record that does not agree between repeats",
             "100000 A\r\n200000 B\r\n100001 A\r\n", "1*****", {"A"}, {"A"});
        fila("no record agrees", "300000 A\r\n", "1*****", {}, {});
        fila("an empty file", "", "******", {}, {});
        fila("names keep their spaces", "100000  A b  \r\n", "1*****", {" A b  "}, {" A b  "});
        fila("seven-character records list one empty name", "100000 \r\n100001 \r\n", "1*****",
             {""}, {""});
        fila("lines shorter than seven characters are skipped",
             "100000 A\r\n\r\n100000\r\n1\r\n", "******", {"A"}, {"A"});
        fila("names are decoded", "100000 rub\xE9olus\r\n100001 p\xC3\xA1llens\n", "1*****",
             {"rubéolus", "pállens"}, {"rub\xE9olus", "p\xC3\xA1llens"});
        // The Windows-1252 é (0xE9) and the UTF-8 é (0xC3 0xA9) count as the same text. In byte
        // form the spelling of the first record is the one kept.
        fila("one text in two encodings is one name",
             "100000 rub\xE9olus\r\n100001 rub\xC3\xA9olus\r\n", "1*****", {"rubéolus"},
             {"rub\xE9olus"});
        fila("one name, then the same text in another encoding after a repeat",
             "100000 rub\xE9olus\r\n100001 rub\xE9olus\r\n100002 rub\xC3\xA9olus\r\n"
             "100003 rub\xE9olus\r\n",
             "1*****", {"rubéolus"}, {"rub\xE9olus"});
        fila("one text in two encodings, UTF-8 first",
             "100000 rub\xC3\xA9olus\r\n100001 rub\xE9olus\r\n", "1*****", {"rubéolus"},
             {"rub\xC3\xA9olus"});
        const std::string largo(100'000, 'n');
        fila("a name too long to keep, in two encodings",
             "100000 " + largo + "\xE9\r\n100001 " + largo + "\xC3\xA9\r\n", "1*****",
             {largo + "é"}, {largo + "\xE9"});
        fila("a long name repeated is listed once",
             "100000 " + largo + "\r\n100001 " + largo + "\r\n", "1*****", {largo}, {largo});
        // The six code bytes are 1, NUL, FF, 81, 80 and 01, and the seventh byte is 02. The name
        // is the single byte C3, which is not valid UTF-8, so it reads as the Windows-1252
        // character Ã.
        fila("binary bytes are matched and decoded", bytes("1\0\xFF\x81\x80\x01\x02\xC3\r\n", 10),
             "1*****", {"Ã"}, {"\xC3"});
    }
    void determinar()
    {
        QFETCH(Fuente, fuente);
        QFETCH(std::string, codigos);
        QFETCH(std::string, patron);
        QFETCH(Lineas, textos);
        QFETCH(Lineas, enBytes);

        for (const auto forma : {motor::FormaDeNombres::Texto, motor::FormaDeNombres::Bytes}) {
            // A new Apertura for each form gives each run a reader opened afresh on the same
            // bytes.
            Apertura apertura(fuente, codigos);
            QVERIFY(apertura.abierto());
            const Lineas nombres = motor::determinar(patron, apertura.lector(), forma);
            compararListas(nombres, forma == motor::FormaDeNombres::Texto ? textos : enBytes);
        }
        // The file and memory entry points take a path or bytes directly and must give the text
        // form of the names.
        CarpetaTemporal carpeta;
        const motor::ResultadoDeterminacion enFichero =
            motor::determinarEnFichero(patron, carpeta.escribir(codigos));
        QVERIFY(enFichero.abierto);
        QVERIFY(enFichero.nombres == textos);
        QVERIFY(motor::determinarEnMemoria(patron, codigos) == textos);
    }

    void espacioCodigos()
    {
        const motor::EspacioCodigos espacio({7, 7, 3, 2, 3, 2});
        // The sizes give 7·7·3·2·3·2 = 1764 combinations. A Patron allows one more value per
        // position, for no answer, so there are 8·8·4·3·4·3 = 9216.
        QCOMPARE(espacio.numCombinaciones(), 7 * 7 * 3 * 2 * 3 * 2);
        QCOMPARE(espacio.numPatrones(), 8 * 8 * 4 * 3 * 4 * 3);
        // Position 6 varies fastest.
        QCOMPARE(espacio.combinacion({0, 0, 0, 0, 0, 1}), 1);
        // Mixed radix with the last position fastest, so a 1 in the first position weighs
        // 7·3·2·3·2 = 252. The loop that follows checks that codigosDe inverts combinacion for all
        // 1764.
        QCOMPARE(espacio.combinacion({1, 0, 0, 0, 0, 0}), 7 * 3 * 2 * 3 * 2);
        for (int c = 0; c < espacio.numCombinaciones(); ++c)
            QCOMPARE(espacio.combinacion(espacio.codigosDe(c)), c);
        // '7' is past the first position's codes 0 to 6, and '*' is no code, so both give -1.
        QCOMPARE(espacio.codigo(0, '6'), 6);
        QCOMPARE(espacio.codigo(0, '7'), -1);
        QCOMPARE(espacio.codigo(3, '*'), -1);
        // Weights add up to a Patron. A position that is given no weight, here position 1, reads
        // as -1, meaning no answer.
        const int patron = espacio.pesoEnPatron(0, 2) + espacio.pesoEnPatron(5, 1);
        QCOMPARE(espacio.codigoEnPatron(patron, 0), 2);
        QCOMPARE(espacio.codigoEnPatron(patron, 1), -1);
        QCOMPARE(espacio.codigoEnPatron(patron, 5), 1);
    }

    // Species given by their combinations, worked out by hand.
    void preguntas_data()
    {
        // primera is the best position to ask (-1 when none parts the species), bits is its
        // information gain, esperadas and peor are the mean and most questions needed, and unaSola
        // is the weight that ends at a single species.
        QTest::addColumn<std::vector<std::vector<motor::Codigos>>>("especies");
        QTest::addColumn<int>("primera");
        QTest::addColumn<double>("bits");
        QTest::addColumn<double>("esperadas");
        QTest::addColumn<int>("peor");
        QTest::addColumn<double>("unaSola");

        using E = std::vector<std::vector<motor::Codigos>>;
        // The five-species row adds up like this. Each species weighs 0.2, and D's two
        // combinations share its weight. B ends alone, as does D's 210000: 0.2 + 0.1 = 0.3. B
        // takes one question, {A, E} one, and C and D two each: 0.2 + 0.4 + 0.8 = 1.4.
        QTest::newRow("no species") << E{} << -1 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("one species needs no question")
            << E{{{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}}} << -1 << 0.0 << 0.0 << 0 << 1.0;
        QTest::newRow("two species alike can never be told apart")
            << E{{{0, 0, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0}}} << -1 << 0.0 << 0.0 << 0 << 0.0;
        QTest::newRow("two species apart at one position: one bit, one question")
            << E{{{0, 0, 1, 0, 0, 0}}, {{0, 0, 2, 0, 0, 0}}} << 2 << 1.0 << 1.0 << 1 << 1.0;
        // Positions 1 and 3 each give one bit, and the lower position is chosen.
        QTest::newRow("a tie goes to the lower position")
            << E{{{0, 1, 0, 0, 0, 0}}, {{0, 0, 0, 1, 0, 0}}} << 1 << 1.0 << 1.0 << 1 << 1.0;
        // A 000000, B 100000, C 200000, D 200000 and 210000, E 000000: the cap
        // colour leaves {A, E}, {B} or {C, D}: log2(5) - 0.8 bits, more than the
        // stem colour's. B is then alone, {A, E} can go no further, and in
        // {C, D} the stem colour parts D's 210000 from the rest.
        QTest::newRow("five species, two alike")
            << E{{{0, 0, 0, 0, 0, 0}}, {{1, 0, 0, 0, 0, 0}}, {{2, 0, 0, 0, 0, 0}},
                 {{2, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}}, {{0, 0, 0, 0, 0, 0}}}
            << 0 << std::log2(5.0) - 0.8 << 1.4 << 2 << 0.3;
    }
    void preguntas()
    {
        QFETCH(std::vector<std::vector<motor::Codigos>>, especies);
        QFETCH(int, primera);
        QFETCH(double, bits);
        QFETCH(double, esperadas);
        QFETCH(int, peor);
        QFETCH(double, unaSola);

        const motor::EspacioCodigos espacio({7, 7, 3, 2, 3, 2});
        std::vector<std::vector<int>> combinaciones;
        for (const auto &propias : especies) {
            combinaciones.emplace_back();
            for (const motor::Codigos &codigos : propias)
                combinaciones.back().push_back(espacio.combinacion(codigos));
        }
        // Species become combination numbers through the same space before ejemplaresDe builds the
        // specimens.
        std::vector<motor::Ejemplar> ejemplares = motor::ejemplaresDe(combinaciones, espacio);
        // Specimens in any order give the same figures.
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            // QCOMPARE compares doubles fuzzily, so log2(5) - 0.8 need only agree closely.
            QCOMPARE(motor::mejorPregunta(ejemplares), primera);
            if (primera >= 0)
                QCOMPARE(motor::gananciaDeInformacion(ejemplares, primera), bits);
            const motor::CifrasDePreguntas cifras = motor::preguntasHastaUnaEspecie(ejemplares);
            QCOMPARE(cifras.esperadas, esperadas);
            QCOMPARE(cifras.peor, peor);
            QCOMPARE(cifras.unaSolaEspecie, unaSola);
            // Reversing the specimens makes the second round check that the figures do not depend
            // on order.
            std::reverse(ejemplares.begin(), ejemplares.end());
        }
    }

    void preguntasYaHechas()
    {
        const motor::EspacioCodigos espacio({7, 7, 3, 2, 3, 2});
        // Apart at positions 2 and 4: with position 2 asked, position 4 is next.
        const auto ejemplares = motor::ejemplaresDe(
            {{espacio.combinacion({0, 1, 0, 0, 0, 0})}, {espacio.combinacion({0, 0, 0, 1, 0, 0})}},
            espacio);
        QCOMPARE(motor::mejorPregunta(ejemplares, 0), 1);
        // The second argument marks asked positions, with bit i for position i counting from zero,
        // so 1u << 1 is the comment's position 2. With both bits set no position parts the two
        // species and the answer is -1.
        QCOMPARE(motor::mejorPregunta(ejemplares, 1u << 1), 3);
        QCOMPARE(motor::mejorPregunta(ejemplares, (1u << 1) | (1u << 3)), -1);
    }

    // A Patron kept as text (the web page's address) read back: every answer
    // set of the table goes there and back, and whatever else the text holds
    // gives no answer where it names none.
    void indicesDePatron_data()
    {
        using Indices = std::optional<std::vector<std::size_t>>;
        QTest::addColumn<std::string>("patron");
        QTest::addColumn<Indices>("indices");
        // A '*' reads as index 0, and any other character reads as its code plus one, so "662121"
        // gives the last code of each position.
        QTest::newRow("none") << std::string("******") << Indices({0, 0, 0, 0, 0, 0});
        QTest::newRow("the last of each") << std::string("662121") << Indices({7, 7, 3, 2, 3, 2});
        // The first position has codes 0 to 6, so '7' is no answer; likewise the third position
        // has codes 0 to 2, so '3' is none.
        QTest::newRow("past a list") << std::string("7*****") << Indices();
        QTest::newRow("past the third's") << std::string("**3***") << Indices();
        QTest::newRow("one bad byte") << std::string("1x0***") << Indices();
        QTest::newRow("a byte past ASCII") << std::string("1*0\xff**") << Indices();
        // The literal is split so that \0 is not read together with the following digits as one
        // octal escape. The explicit length 6 keeps the NUL in the string.
        QTest::newRow("NUL") << std::string("1\0" "1111", 6) << Indices();
        QTest::newRow("short") << std::string("12") << Indices();
        QTest::newRow("long") << std::string("1111111") << Indices();
        QTest::newRow("empty") << std::string() << Indices();
    }

    void indicesDePatron()
    {
        QFETCH(std::string, patron);
        using Indices = std::optional<std::vector<std::size_t>>;
        QFETCH(Indices, indices);
        const auto leidos = motor::indicesDePatron(patron);
        // The result is copied into the column's vector form so the two can be compared.
        QCOMPARE(leidos ? Indices(std::vector<std::size_t>(leidos->begin(), leidos->end())) : Indices(), indices);
    }

    void patronIdaYVuelta()
    {
        // Uses the engine's own space rather than the {7, 7, 3, 2, 3, 2} built in the other tests.
        const motor::EspacioCodigos &espacio = motor::espacioDeCodigos();
        for (int n = 0; n < espacio.numPatrones(); ++n) {
            std::array<std::size_t, motor::kNumCaracteristicas> indices{};
            for (int i = 0; i < motor::kNumCaracteristicas; ++i)
                indices[std::size_t(i)] = std::size_t(espacio.codigoEnPatron(n, i) + 1);
            // A position with no answer, -1, becomes index 0, so each of the numPatrones Patrons
            // goes to text and back.
            QVERIFY(motor::indicesDePatron(motor::patronDeIndices(indices)) == indices);
        }
    }

    // What the editor saves of a sheet: the canonical form, whatever the
    // author typed. Reading it back is in the table of cases.
    void escribirFicha_data()
    {
        QTest::addColumn<motor::Ficha>("ficha");
        QTest::addColumn<std::string>("bytes");
        using motor::Comestibilidad;
        // Label lines come first, then one blank line, then the paragraphs separated by blank
        // lines, with a final newline.
        QTest::newRow("everything") << motor::Ficha{Comestibilidad::NoComestible, {"Tarnelo a", "Tarnelo b"},
                                                    {"Sombrero pardo,\nfirme.", "En hayedos."}}
                                    << std::string("Comestibilidad: no comestible\n"
                                                   "Se confunde con: Tarnelo a; Tarnelo b\n\n"
                                                   "Sombrero pardo,\nfirme.\n\nEn hayedos.\n");
        // An empty sheet is written as no bytes at all.
        QTest::newRow("nothing") << motor::Ficha{} << std::string();
        QTest::newRow("labels only") << motor::Ficha{Comestibilidad::Mortal, {}, {}}
                                     << std::string("Comestibilidad: mortal\n");
        // Names are trimmed of surrounding spaces and tabs. Empty names are dropped, and a name
        // already given is dropped after trimming, with the first one kept.
        QTest::newRow("names trimmed, empty and repeated ones left out")
            << motor::Ficha{Comestibilidad::NoIndicada, {" Tarnelo a ", "", "Tarnelo a", "\tTarnelo c"}, {}}
            << std::string("Se confunde con: Tarnelo a; Tarnelo c\n");
        // Lines holding only spaces count as blank, and CR LF inside a paragraph is written as LF.
        QTest::newRow("paragraphs split at blank lines, empty ones left out")
            << motor::Ficha{Comestibilidad::NoIndicada, {}, {"Uno\n\n  \nDos", "", "Tres\r\ncon dos líneas"}}
            << std::string("Uno\n\nDos\n\nTres\ncon dos líneas\n");
        // A leading blank line keeps a paragraph that looks like a label from being read back as
        // one.
        QTest::newRow("a text that starts like a label is kept apart from the labels")
            << motor::Ficha{Comestibilidad::NoIndicada, {}, {"comestibilidad : ninguna"}}
            << std::string("\ncomestibilidad : ninguna\n");
    }
    void escribirFicha()
    {
        QFETCH(motor::Ficha, ficha);
        QFETCH(std::string, bytes);
        QCOMPARE(motor::escribirFicha(ficha), bytes);
    }

    // The edibility words, one table for every reader and writer: each word
    // reads as its edibility and the table's words are the sheet's.
    void comestibilidades()
    {
        for (const motor::PalabraDeComestibilidad &p : motor::kComestibilidades) {
            QCOMPARE(motor::comestibilidadDePalabra(p.palabra), p.valor);
            // palabraDe returns the address of the table entry itself, not a copy.
            QCOMPARE(motor::palabraDe(p.valor), &p);
            QVERIFY(!p.rotulo.empty() && !p.simbolo.empty());
        }
        // NoIndicada has no entry in the table, so palabraDe returns null for it.
        QCOMPARE(motor::palabraDe(motor::Comestibilidad::NoIndicada), nullptr);
        // Reading ignores case and surrounding spaces and tabs and accepts accented words, but a
        // doubled inner space gives NoIndicada.
        QCOMPARE(motor::comestibilidadDePalabra(" NO COMESTIBLE\t"), motor::Comestibilidad::NoComestible);
        QCOMPARE(motor::comestibilidadDePalabra("Tóxica"), motor::Comestibilidad::Toxica);
        QCOMPARE(motor::comestibilidadDePalabra("no  comestible"), motor::Comestibilidad::NoIndicada);
        // Mortal and Toxica count as dangerous; Desconocida does not.
        QVERIFY(motor::esPeligrosa(motor::Comestibilidad::Mortal));
        QVERIFY(motor::esPeligrosa(motor::Comestibilidad::Toxica));
        QVERIFY(!motor::esPeligrosa(motor::Comestibilidad::Desconocida));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include supplies the meta-object
// code for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestMotor)
#include "tst_motor.moc"
