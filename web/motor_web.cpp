// The engine as the page sees it: a thin layer that turns the page's answers
// (the chosen index in each drop-down) into a Patron and the engine's answers
// into JavaScript values. Every rule is the engine's.

#include "clavecompacta.h"
#include "consultas.h"
#include "decodificacion.h"
#include "especies.h"
#include "fichas.h"
#include "fotosrespuestas.h"
#include "instantanea.h"
#include "tabla.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

using emscripten::val;

namespace {

// Bytes the page copied into the module's memory, by their address there.
std::string_view vistaDeMemoria(std::uintptr_t datos, std::size_t longitud)
{
    return std::string_view(reinterpret_cast<const char *>(datos), longitud);
}

// UTF-8 to a JavaScript string; a NUL byte in a name stays in it.
val texto(std::string_view t)
{
    return val(std::string(t));
}

val tabla()
{
    val resultado = val::array();
    for (const motor::Caracteristica &c : motor::caracteristicas()) {
        val respuestas = val::array();
        for (const std::string_view r : c.respuestas)
            respuestas.call<void>("push", texto(r));
        val caracteristica = val::object();
        caracteristica.set("titulo", texto(c.titulo));
        caracteristica.set("corto", texto(c.nombreCorto));
        caracteristica.set("respuestas", respuestas);
        resultado.call<void>("push", caracteristica);
    }
    return resultado;
}

std::string resumen(std::size_t cuenta)
{
    return motor::resumenDeCuenta(cuenta);
}

// Where the photograph of the species named so (UTF-8) lies, relative to the
// page: imgs/<name>.jpg.
std::string rutaFoto(const std::string &nombre)
{
    return motor::rutaRelativaFoto(nombre);
}

// Where the picture of an answer lies, relative to the page:
// respuestas/<question>-<code>.jpg; empty for no answer.
std::string rutaFotoRespuesta(int pregunta, int codigo)
{
    return motor::rutaRelativaFotoRespuesta(pregunta, codigo);
}

// The answer a file name in respuestas/ is the picture of:
// {pregunta, codigo}, or null.
val respuestaDeFichero(const std::string &fichero)
{
    const auto respuesta = motor::respuestaDeFichero(fichero);
    if (!respuesta)
        return val::null();
    val resultado = val::object();
    resultado.set("pregunta", respuesta->pregunta);
    resultado.set("codigo", respuesta->codigo);
    return resultado;
}

// Where the sheet of the species named so (UTF-8) lies, relative to the
// page: fichas/<name>.txt.
std::string rutaFicha(const std::string &nombre)
{
    return motor::rutaRelativaFicha(nombre);
}

// The most of a sheet's bytes worth handing over: leerFicha reads no more.
std::size_t limiteFicha()
{
    return motor::kLimiteFicha + 1;
}

// The edibility words a sheet may give, gravest first:
// [{palabra, rotulo, simbolo, peligrosa}].
val comestibilidades()
{
    val resultado = val::array();
    for (const motor::PalabraDeComestibilidad &p : motor::kComestibilidades) {
        val entrada = val::object();
        entrada.set("palabra", texto(p.palabra));
        entrada.set("rotulo", texto(p.rotulo));
        entrada.set("simbolo", texto(p.simbolo));
        entrada.set("peligrosa", motor::esPeligrosa(p.valor));
        resultado.call<void>("push", entrada);
    }
    return resultado;
}

// A sheet's bytes (a Uint8Array or ArrayBuffer; a string is taken as UTF-8)
// read: {comestibilidad: its word or "", lineaComestibilidad,
// parecidas: [{nombre, linea}], parrafos: [text], hallazgos: [{tipo, linea, mensaje}]}.
val leerFicha(const std::string &bytes)
{
    const motor::FichaLeida leida = motor::leerFicha(bytes);
    const motor::PalabraDeComestibilidad *palabra = motor::palabraDe(leida.ficha.comestibilidad);
    val parecidas = val::array();
    for (std::size_t i = 0; i < leida.ficha.parecidas.size(); ++i) {
        val parecida = val::object();
        parecida.set("nombre", texto(leida.ficha.parecidas[i]));
        parecida.set("linea", leida.lineasParecidas[i]);
        parecidas.call<void>("push", parecida);
    }
    val parrafos = val::array();
    for (const std::string &p : leida.ficha.parrafos)
        parrafos.call<void>("push", texto(p));
    val hallazgos = val::array();
    for (const motor::HallazgoFicha &h : leida.hallazgos) {
        val hallazgo = val::object();
        hallazgo.set("tipo", texto(motor::claveDe(h.tipo)));
        hallazgo.set("linea", h.linea);
        hallazgo.set("mensaje", texto(h.mensaje));
        hallazgos.call<void>("push", hallazgo);
    }
    val resultado = val::object();
    resultado.set("comestibilidad", texto(palabra ? palabra->palabra : std::string_view()));
    resultado.set("lineaComestibilidad", leida.lineaComestibilidad);
    resultado.set("parecidas", parecidas);
    resultado.set("parrafos", parrafos);
    resultado.set("hallazgos", hallazgos);
    return resultado;
}

std::string entradaSinResultados()
{
    return std::string(motor::kEntradaSinResultados);
}

// The Patron of the six chosen indices, an array from the page.
std::string patronDe(const val &indices)
{
    std::array<std::size_t, motor::kNumCaracteristicas> elegidos{};
    for (std::size_t i = 0; i < elegidos.size(); ++i)
        elegidos[i] = indices[i].as<std::size_t>();
    return motor::patronDeIndices(elegidos);
}

// The answers as a Patron's text, to keep them in the page's address.
std::string patron(const val &indices)
{
    return patronDe(indices);
}

// The chosen indices a Patron's text stands for, or null when the text is
// no Patron.
val indicesDePatron(const std::string &patron)
{
    const auto indices = motor::indicesDePatron(patron);
    if (!indices)
        return val::null();
    val resultado = val::array();
    for (const std::size_t i : *indices)
        resultado.call<void>("push", i);
    return resultado;
}

class Clave
{
public:
    // The code file's bytes, copied by the page into the module's memory.
    Clave(std::uintptr_t datos, std::size_t longitud)
        : m_clave(vistaDeMemoria(datos, longitud))
    {
    }
    explicit Clave(motor::ClaveCompacta clave)
        : m_clave(std::move(clave))
    {
    }

    std::size_t numRegistros() const { return m_clave.numRegistros(); }
    std::size_t bytesEnMemoria() const { return m_clave.bytesEnMemoria(); }

    // The key's snapshot, as pieces to be written one after another: views
    // of the module's memory, to be copied before anything else runs in it
    // (and kept until soltarInstantanea).
    val instantanea()
    {
        m_instantanea.emplace(m_clave);
        val resultado = val::array();
        for (const std::string_view t : m_instantanea->trozos())
            resultado.call<void>("push", val(emscripten::typed_memory_view(t.size(), t.data())));
        return resultado;
    }

    void soltarInstantanea() { m_instantanea.reset(); }

    // Determines and keeps the list; gives its count (0: nothing agrees).
    std::size_t determinar(const val &indices)
    {
        m_lista = m_clave.determinar(patronDe(indices));
        return m_lista.size();
    }

    // Entries desde to hasta of the list kept: {nombre, especie}.
    val entradas(std::size_t desde, std::size_t hasta) const
    {
        val resultado = val::array();
        for (std::size_t i = desde; i < hasta && i < m_lista.size(); ++i)
            resultado.call<void>("push", especie(m_lista[i]));
        return resultado;
    }

    // Whether a species of the key is named so (UTF-8), exactly.
    bool tieneEspecie(const std::string &nombre) const
    {
        for (motor::ClaveCompacta::Especie e = 0; e < m_clave.numEspecies(); ++e) {
            if (m_clave.nombre(e) == nombre)
                return true;
        }
        return false;
    }

    // [{nombre, especie, caracteristicas: [indices of the excluding answers]}]
    val casi(const val &indices) const
    {
        val resultado = val::array();
        for (const motor::Casi &c : motor::casi(m_clave, patronDe(indices))) {
            val entrada = especie(c.especie);
            val caracteristicas = val::array();
            for (int i = 0; i < motor::kNumCaracteristicas; ++i) {
                if (c.excluyentes & (1u << i))
                    caracteristicas.call<void>("push", i);
            }
            entrada.set("caracteristicas", caracteristicas);
            resultado.call<void>("push", entrada);
        }
        return resultado;
    }

    // null, or {caracteristica, respuestas: [{respuesta: index in its list, especies}]}
    val siguientePregunta(const val &indices) const
    {
        const motor::Sugerencia s =
            motor::siguientePregunta(m_clave, patronDe(indices), motor::espacioDeCodigos());
        if (s.caracteristica < 0)
            return val::null();
        val respuestas = val::array();
        for (std::size_t codigo = 0; codigo < s.entradasPorCodigo.size(); ++codigo) {
            val r = val::object();
            r.set("respuesta", codigo + 1);
            r.set("especies", s.entradasPorCodigo[codigo]);
            respuestas.call<void>("push", r);
        }
        val resultado = val::object();
        resultado.set("caracteristica", s.caracteristica);
        resultado.set("respuestas", respuestas);
        return resultado;
    }

    // [{caracteristica, respuestas: per species, the answer texts its records hold}]
    val diferencias(const val &especies) const
    {
        std::vector<motor::ClaveCompacta::Especie> elegidas;
        for (unsigned i = 0, n = especies["length"].as<unsigned>(); i < n; ++i)
            elegidas.push_back(especies[i].as<motor::ClaveCompacta::Especie>());
        val resultado = val::array();
        for (const motor::Diferencia &d : motor::diferencias(m_clave, elegidas)) {
            const motor::Caracteristica &c = motor::caracteristicas()[std::size_t(d.caracteristica)];
            val porEspecie = val::array();
            for (const std::string &bytes : d.codigos) {
                val textos = val::array();
                for (const char b : bytes) {
                    const auto r = c.respuestaDeCodigo(b);
                    // A byte that is no code is shown as the record holds it.
                    textos.call<void>("push", r ? texto(*r)
                                                : texto("«" + motor::decodificarNombre({&b, 1}) + "»"));
                }
                porEspecie.call<void>("push", textos);
            }
            val fila = val::object();
            fila.set("caracteristica", d.caracteristica);
            fila.set("respuestas", porEspecie);
            resultado.call<void>("push", fila);
        }
        return resultado;
    }

private:
    val especie(motor::ClaveCompacta::Especie e) const
    {
        val entrada = val::object();
        entrada.set("nombre", texto(m_clave.nombre(e)));
        entrada.set("especie", e);
        return entrada;
    }

    motor::ClaveCompacta m_clave;
    std::vector<motor::ClaveCompacta::Especie> m_lista;
    // The last snapshot's header, which its first piece is a view of.
    std::optional<motor::Instantanea> m_instantanea;
};

// The code file read as the page downloads it: each piece copied by the page
// into the module's memory and read at once.
class LecturaClave
{
public:
    explicit LecturaClave(std::size_t bytesPrevistos)
        : m_lectura(bytesPrevistos)
    {
    }

    void anadir(std::uintptr_t datos, std::size_t longitud)
    {
        m_lectura.anadir(vistaDeMemoria(datos, longitud));
    }

    Clave terminar() { return Clave(m_lectura.terminar()); }

private:
    motor::ClaveCompacta::Lectura m_lectura;
};

// A key's snapshot loaded from the page's storage: the page copies its bytes
// straight to where the key keeps them, a stretch at a time (hueco: a view of
// the module's memory, to be filled before anything else runs in it; then
// avanzar). It ends in the key, or in null when the snapshot is no good (the
// page then reads the code file).
class LecturaInstantanea
{
public:
    explicit LecturaInstantanea(std::size_t bytes)
        : m_carga(bytes)
    {
    }

    val hueco()
    {
        const std::span<char> destino = m_carga.hueco();
        return val(emscripten::typed_memory_view(destino.size(), reinterpret_cast<std::uint8_t *>(destino.data())));
    }

    void avanzar(std::size_t escritos) { m_carga.avanzar(escritos); }

    val terminar()
    {
        std::optional<motor::ClaveCompacta> clave = m_carga.terminar();
        return clave ? val(Clave(std::move(*clave))) : val::null();
    }

private:
    motor::Instantanea::Carga m_carga;
};

} // namespace

EMSCRIPTEN_BINDINGS(tarnelo)
{
    emscripten::function("tabla", &tabla);
    emscripten::function("resumen", &resumen);
    emscripten::function("entradaSinResultados", &entradaSinResultados);
    emscripten::function("rutaFoto", &rutaFoto);
    emscripten::function("rutaFotoRespuesta", &rutaFotoRespuesta);
    emscripten::function("respuestaDeFichero", &respuestaDeFichero);
    emscripten::function("patron", &patron);
    emscripten::function("indicesDePatron", &indicesDePatron);
    emscripten::function("rutaFicha", &rutaFicha);
    emscripten::function("limiteFicha", &limiteFicha);
    emscripten::function("comestibilidades", &comestibilidades);
    emscripten::function("leerFicha", &leerFicha);
    emscripten::class_<Clave>("Clave")
        .constructor<std::uintptr_t, std::size_t>()
        .function("numRegistros", &Clave::numRegistros)
        .function("bytesEnMemoria", &Clave::bytesEnMemoria)
        .function("instantanea", &Clave::instantanea)
        .function("soltarInstantanea", &Clave::soltarInstantanea)
        .function("determinar", &Clave::determinar)
        .function("entradas", &Clave::entradas)
        .function("tieneEspecie", &Clave::tieneEspecie)
        .function("casi", &Clave::casi)
        .function("siguientePregunta", &Clave::siguientePregunta)
        .function("diferencias", &Clave::diferencias);
    emscripten::class_<LecturaClave>("LecturaClave")
        .constructor<std::size_t>()
        .function("anadir", &LecturaClave::anadir)
        .function("terminar", &LecturaClave::terminar);
    emscripten::class_<LecturaInstantanea>("LecturaInstantanea")
        .constructor<std::size_t>()
        .function("hueco", &LecturaInstantanea::hueco)
        .function("avanzar", &LecturaInstantanea::avanzar)
        .function("terminar", &LecturaInstantanea::terminar);
}
