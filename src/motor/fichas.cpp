/*
 * Reads and writes a species sheet: a head of labelled lines (edibility, look-alikes) followed by
 * free text in paragraphs. leerFicha cuts the bytes at kLimiteFicha, drops a leading byte-order
 * mark, and takes them as UTF-8 or else decodes them as Windows-1252. LectorFicha then takes
 * labelled lines until the first line that is no label and turns the rest into paragraphs. Every
 * finding carries a line number, and the findings end sorted by it. escribirFicha goes the other
 * way, so that the text it writes reads back through leerFicha into the same labels and
 * paragraphs.
 */
#include "fichas.h"

#include "decodificacion.h"
#include "especies.h"
#include "lectorlineas.h"

#include <algorithm>
#include <optional>

namespace motor {

namespace {

constexpr std::string_view kMarcaDeOrden = "\xEF\xBB\xBF";

// The text without spaces or tabs at its ends.
std::string_view recortar(std::string_view texto)
{
    // Repeats until a pass shortens nothing, because tabs and spaces may alternate: " \tx" loses
    // the space in the first pass and the tab only in the second.
    std::string_view anterior;
    do {
        anterior = texto;
        while (!texto.empty() && texto.front() == '\t')
            texto.remove_prefix(1);
        while (!texto.empty() && texto.back() == '\t')
            texto.remove_suffix(1);
        texto = sinEspaciosEnLosExtremos(texto);
    } while (texto.size() != anterior.size());
    return texto;
}

bool esBlanca(std::string_view linea)
{
    return recortar(linea).empty();
}

// Lower case for the letters a Spanish word holds: ASCII, and the Latin-1
// capitals (À to Þ but ×), two bytes in UTF-8.
std::string minusculas(std::string_view texto)
{
    std::string resultado(texto);
    for (std::size_t i = 0; i < resultado.size(); ++i) {
        // A 0xC3 lead byte followed by 0x80 to 0x9E (but 0x97, "×") is À to Þ, and adding 0x20
        // gives its small letter: À (C3 80) becomes à (C3 A0). The ++i also skips any other byte
        // after 0xC3, so it is never taken for a lead byte.
        unsigned char &c = reinterpret_cast<unsigned char &>(resultado[i]);
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        } else if (c == 0xC3 && i + 1 < resultado.size()) {
            unsigned char &siguiente = reinterpret_cast<unsigned char &>(resultado[i + 1]);
            if (siguiente >= 0x80 && siguiente <= 0x9E && siguiente != 0x97)
                siguiente += 0x20;
            ++i;
        }
    }
    return resultado;
}

bool igualesSinMayusculas(std::string_view a, std::string_view b)
{
    // Only A to Z are folded; any other byte, an accented capital included, must match exactly.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return minuscula(x) == minuscula(y);
           });
}

enum class Etiqueta { Comestibilidad, SeConfundeCon };

struct LineaEtiquetada {
    Etiqueta etiqueta;
    std::string_view valor; // trimmed
};

std::optional<LineaEtiquetada> leerEtiqueta(std::string_view linea)
{
    for (const auto &[etiqueta, texto] :
         {std::pair{Etiqueta::Comestibilidad, kEtiquetaComestibilidad},
          std::pair{Etiqueta::SeConfundeCon, kEtiquetaSeConfundeCon}}) {
        // The label must start the line, since the line is not trimmed first; spaces or tabs may
        // come before the colon. A label followed by anything but a colon is no label, and the
        // next one is tried.
        if (linea.size() < texto.size() || !igualesSinMayusculas(linea.substr(0, texto.size()), texto))
            continue;
        std::string_view resto = linea.substr(texto.size());
        while (!resto.empty() && (resto.front() == ' ' || resto.front() == '\t'))
            resto.remove_prefix(1);
        if (resto.starts_with(':'))
            return LineaEtiquetada{etiqueta, recortar(resto.substr(1))};
    }
    return std::nullopt;
}

std::string_view textoDe(Etiqueta etiqueta)
{
    return etiqueta == Etiqueta::Comestibilidad ? kEtiquetaComestibilidad : kEtiquetaSeConfundeCon;
}

// The bytes up to the limit, not cutting a UTF-8 character in two.
std::string_view hastaElLimite(std::string_view bytes)
{
    // Precondition: bytes is longer than kLimiteFicha, so bytes[corte] exists (leerFicha calls it
    // only then). The byte at corte is the first one dropped; if it is a continuation byte, the
    // cut moves back onto its lead byte, at most three steps, as a UTF-8 character has at most
    // three continuation bytes. With a limit of 10 and a two-byte character at bytes 9 and 10, the
    // cut falls at 9.
    std::size_t corte = kLimiteFicha;
    for (int i = 0; i < 3 && corte > 0 && (static_cast<unsigned char>(bytes[corte]) & 0xC0) == 0x80; ++i)
        --corte;
    return bytes.substr(0, corte);
}

// Gives 1 when no single line is invalid UTF-8 on its own.
int primeraLineaNoUtf8(std::string_view bytes)
{
    LectorLineas lector;
    lector.abrirMemoria(bytes);
    while (!lector.alFinal()) {
        if (!esUtf8Valido(lector.siguienteLinea()))
            return int(lector.numeroLinea());
    }
    return 1;
}

// Three words give "a, b o c"; a single word stands alone.
std::string listaDePalabras()
{
    std::string lista;
    for (std::size_t i = 0; i < kComestibilidades.size(); ++i) {
        if (i > 0)
            lista += i + 1 == kComestibilidades.size() ? " o " : ", ";
        lista += kComestibilidades[i].palabra;
    }
    return lista;
}

// Reads the labelled lines at the top of a sheet, then gathers its text.
class LectorFicha
{
public:
    // Keeps a reference: the FichaLeida must outlive the reader.
    explicit LectorFicha(FichaLeida &leida)
        : m_leida(leida)
    {
    }

    // The head ends at the first line that is no label, a blank line included; that line and every
    // one after it go to the body, even a labelled one. m_lineas ends as the number of the last
    // line read.
    void leer(std::string_view texto)
    {
        LectorLineas lector;
        lector.abrirMemoria(texto);
        bool enCabecera = true;
        std::string cuerpo;
        while (!lector.alFinal()) {
            const std::string_view linea = lector.siguienteLinea();
            const int numero = int(lector.numeroLinea());
            if (enCabecera) {
                if (const auto etiquetada = leerEtiqueta(linea)) {
                    anotar(*etiquetada, numero);
                    continue;
                }
                enCabecera = false;
            }
            cuerpo.append(linea).push_back('\n');
        }
        m_lineas = int(lector.numeroLinea());
        m_leida.ficha.parrafos = parrafosDeTexto(cuerpo);
    }

    int lineasLeidas() const { return m_lineas; }

private:
    void anotar(const LineaEtiquetada &etiquetada, int numero)
    {
        // A line number of 0 means the label has not been seen yet. The line is noted even when
        // its word is unknown, so a later edibility line with a valid word is still treated as a
        // repeat and ignored. A repeated look-alike line is merged with the first.
        int &vista = etiquetada.etiqueta == Etiqueta::Comestibilidad ? m_lineaComestibilidad
                                                                      : m_lineaParecidas;
        const bool repetida = vista != 0;
        if (repetida) {
            const bool comestibilidad = etiquetada.etiqueta == Etiqueta::Comestibilidad;
            hallazgo(TipoHallazgoFicha::EtiquetaRepetida, numero,
                     "«" + std::string(textoDe(etiquetada.etiqueta)) + ":» ya se dio en la línea "
                         + std::to_string(vista)
                         + (comestibilidad ? ": vale la primera" : ": cuentan los nombres de ambas"));
        } else {
            vista = numero;
        }
        if (etiquetada.etiqueta == Etiqueta::Comestibilidad) {
            if (!repetida)
                anotarComestibilidad(etiquetada.valor, numero);
        } else {
            anotarParecidas(etiquetada.valor, numero);
        }
    }

    void anotarComestibilidad(std::string_view palabra, int numero)
    {
        // An unknown word leaves the sheet's edibility and lineaComestibilidad as they were.
        const Comestibilidad valor = comestibilidadDePalabra(palabra);
        if (valor == Comestibilidad::NoIndicada) {
            hallazgo(TipoHallazgoFicha::ComestibilidadDesconocida, numero,
                     citar(palabra) + " no es una comestibilidad: se espera " + listaDePalabras());
            return;
        }
        m_leida.ficha.comestibilidad = valor;
        m_leida.lineaComestibilidad = numero;
    }

    void anotarParecidas(std::string_view lista, int numero)
    {
        // A name already given, on this line or on an earlier one, is skipped. lineasParecidas
        // runs in step with parecidas and holds each name's line.
        std::vector<std::string> &parecidas = m_leida.ficha.parecidas;
        for (std::string &nombre : parecidasDeTexto(lista)) {
            if (std::find(parecidas.begin(), parecidas.end(), nombre) != parecidas.end())
                continue;
            parecidas.push_back(std::move(nombre));
            m_leida.lineasParecidas.push_back(numero);
        }
    }

    void hallazgo(TipoHallazgoFicha tipo, int linea, std::string mensaje)
    {
        m_leida.hallazgos.push_back({tipo, linea, std::move(mensaje)});
    }

    FichaLeida &m_leida;
    int m_lineaComestibilidad = 0;
    int m_lineaParecidas = 0;
    int m_lineas = 0;
};

} // namespace

std::string rutaRelativaFicha(std::string_view nombre)
{
    return rutaRelativaDeEspecie(kCarpetaFichas, nombre, kExtensionFicha);
}

const PalabraDeComestibilidad *palabraDe(Comestibilidad comestibilidad)
{
    for (const PalabraDeComestibilidad &p : kComestibilidades) {
        if (p.valor == comestibilidad)
            return &p;
    }
    return nullptr;
}

Comestibilidad comestibilidadDePalabra(std::string_view palabra)
{
    // The word is trimmed and lowered before an exact comparison, so only a table word written in
    // lower case can ever match.
    const std::string buscada = minusculas(recortar(palabra));
    for (const PalabraDeComestibilidad &p : kComestibilidades) {
        if (p.palabra == buscada)
            return p.valor;
    }
    return Comestibilidad::NoIndicada;
}

bool esPeligrosa(Comestibilidad comestibilidad)
{
    return comestibilidad == Comestibilidad::Mortal || comestibilidad == Comestibilidad::Toxica;
}

std::string_view claveDe(TipoHallazgoFicha tipo)
{
    switch (tipo) {
    case TipoHallazgoFicha::NoEsUtf8: return "no-es-utf8";
    case TipoHallazgoFicha::DemasiadoGrande: return "ficha-demasiado-grande";
    case TipoHallazgoFicha::EtiquetaRepetida: return "etiqueta-repetida";
    case TipoHallazgoFicha::ComestibilidadDesconocida: return "comestibilidad-desconocida";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

FichaLeida leerFicha(std::string_view bytes)
{
    FichaLeida leida;
    // The cut comes first, so the limit counts raw bytes, a byte-order mark included.
    const bool grande = bytes.size() > kLimiteFicha;
    if (grande)
        bytes = hastaElLimite(bytes);
    if (bytes.starts_with(kMarcaDeOrden))
        bytes.remove_prefix(kMarcaDeOrden.size());

    std::string texto;
    if (esUtf8Valido(bytes)) {
        texto = bytes;
    } else {
        texto = decodificarWindows1252(bytes);
        // Windows-1252 maps every byte below 0x80 to itself, so the line breaks stay where they
        // were and a line number counted in the raw bytes fits the decoded text.
        leida.hallazgos.push_back({TipoHallazgoFicha::NoEsUtf8, primeraLineaNoUtf8(bytes),
                                   "la ficha no está en UTF-8: se lee como Windows-1252, y alguna "
                                   "letra puede no ser la que se escribió"});
    }

    LectorFicha lector(leida);
    lector.leer(texto);
    if (grande)
        leida.hallazgos.push_back({TipoHallazgoFicha::DemasiadoGrande, std::max(lector.lineasLeidas(), 1),
                                   "la ficha pasa de " + std::to_string(kLimiteFicha / 1024)
                                       + " KiB: se lee solo hasta ahí"});
    // A stable sort keeps the order of findings within one line, where NoEsUtf8 was added first
    // and DemasiadoGrande last.
    std::stable_sort(leida.hallazgos.begin(), leida.hallazgos.end(),
                     [](const HallazgoFicha &a, const HallazgoFicha &b) { return a.linea < b.linea; });
    return leida;
}

std::string escribirFicha(const Ficha &ficha)
{
    std::string cabecera;
    // An edibility with no entry in kComestibilidades writes no line.
    if (const PalabraDeComestibilidad *p = palabraDe(ficha.comestibilidad))
        cabecera.append(kEtiquetaComestibilidad).append(": ").append(p->palabra).push_back('\n');
    const std::string parecidas = textoDeParecidas(ficha.parecidas);
    if (!parecidas.empty())
        cabecera.append(kEtiquetaSeConfundeCon).append(": ").append(parecidas).push_back('\n');

    std::vector<std::string> parrafos;
    for (const std::string &parrafo : ficha.parrafos) {
        // Each paragraph is split again, so one holding blank lines becomes several and a blank
        // one vanishes, as they would when read back.
        for (std::string &p : parrafosDeTexto(parrafo))
            parrafos.push_back(std::move(p));
    }
    if (parrafos.empty())
        return cabecera;
    // A blank line ends the labelled lines; with none, it keeps a text that
    // starts like one from being read as one.
    if (!cabecera.empty() || leerEtiqueta(parrafos.front()))
        cabecera.push_back('\n');
    // The text ends in a newline; without paragraphs, the head alone is returned.
    return cabecera + textoDeParrafos(parrafos) + '\n';
}

std::vector<std::string> parecidasDeTexto(std::string_view texto)
{
    std::vector<std::string> nombres;
    while (!texto.empty()) {
        // When no separator is left, find gives npos and the piece runs to the end; removing
        // separador + 1 bytes, capped at the size, empties the text after the last piece. Empty
        // pieces and repeated names are dropped.
        const std::size_t separador = std::min(texto.find(kSeparadorParecidas), texto.size());
        std::string nombre(recortar(texto.substr(0, separador)));
        texto.remove_prefix(std::min(separador + 1, texto.size()));
        if (!nombre.empty() && std::find(nombres.begin(), nombres.end(), nombre) == nombres.end())
            nombres.push_back(std::move(nombre));
    }
    return nombres;
}

std::string textoDeParecidas(const std::vector<std::string> &nombres)
{
    std::string texto;
    std::vector<std::string_view> dados;
    for (const std::string &nombre : nombres) {
        // Names are trimmed before checking for repeats, so " x" and "x" count as one. The views
        // in dados point into nombres, which outlives them.
        const std::string_view limpio = recortar(nombre);
        if (limpio.empty() || std::find(dados.begin(), dados.end(), limpio) != dados.end())
            continue;
        dados.push_back(limpio);
        texto.append(texto.empty() ? "" : "; ").append(limpio);
    }
    return texto;
}

std::vector<std::string> parrafosDeTexto(std::string_view texto)
{
    std::vector<std::string> parrafos;
    std::string parrafo;
    // The string is cleared after the move, since a moved-from string is only valid and
    // unspecified.
    const auto terminar = [&] {
        if (!parrafo.empty())
            parrafos.push_back(std::move(parrafo));
        parrafo.clear();
    };
    LectorLineas lector;
    lector.abrirMemoria(texto);
    while (!lector.alFinal()) {
        std::string_view linea = lector.siguienteLinea();
        // As the line reader drops one at the start of the text: a byte-order
        // mark left at the start of a paragraph by joining files is no text.
        while (parrafo.empty() && linea.starts_with(kMarcaDeOrden))
            linea.remove_prefix(kMarcaDeOrden.size());
        // A line of only spaces or tabs ends the paragraph; a run of such lines gives no empty
        // paragraph, as terminar skips one. The lines inside a paragraph keep their spaces.
        if (esBlanca(linea)) {
            terminar();
            continue;
        }
        if (!parrafo.empty())
            parrafo.push_back('\n');
        parrafo.append(linea);
    }
    terminar();
    return parrafos;
}

std::string textoDeParrafos(const std::vector<std::string> &parrafos)
{
    std::string texto;
    // Paragraphs are separated by one blank line, and the text ends with no newline.
    for (const std::string &parrafo : parrafos) {
        if (!texto.empty())
            texto += "\n\n";
        texto += parrafo;
    }
    return texto;
}

} // namespace motor
