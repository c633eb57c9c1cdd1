#include "instantanea.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace motor {

namespace {

// "TarneloK", the format's version, the counts, the checksum of the parts.
constexpr char kMarca[8] = {'T', 'a', 'r', 'n', 'e', 'l', 'o', 'K'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kCampos = 5; // version, records, species, name bytes, checksum
constexpr std::size_t kLongitudCabecera = sizeof kMarca + kCampos * sizeof(std::uint64_t);

// A checksum that catches a snapshot changed by accident (storage gone bad,
// a write cut short), eight bytes at a time: loading a key of a million
// records spends a few milliseconds on it.
std::uint64_t sumar(std::uint64_t suma, std::string_view bytes)
{
    constexpr std::uint64_t kMezcla = 0x9e3779b97f4a7c15ull;
    const char *p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t palabra;
        std::memcpy(&palabra, p, 8);
        suma = (suma ^ palabra) * kMezcla;
        suma ^= suma >> 29;
    }
    std::uint64_t resto = n;
    if (n > 0) // an empty part's view may hold no pointer at all
        std::memcpy(&resto, p, n);
    suma = (suma ^ resto ^ (std::uint64_t(bytes.size()) << 56)) * kMezcla;
    return suma ^ suma >> 32;
}

std::uint64_t sumar(const std::vector<std::string_view> &partes)
{
    std::uint64_t suma = kVersion;
    for (const std::string_view parte : partes)
        suma = sumar(suma, parte);
    return suma;
}

void escribirCampo(std::string &cabecera, std::uint64_t valor)
{
    char bytes[sizeof valor];
    std::memcpy(bytes, &valor, sizeof valor);
    cabecera.append(bytes, sizeof bytes);
}

std::uint64_t campo(std::string_view cabecera, std::size_t i)
{
    std::uint64_t valor;
    std::memcpy(&valor, cabecera.data() + sizeof kMarca + i * sizeof valor, sizeof valor);
    return valor;
}

template<typename T>
std::string_view comoBytes(const std::vector<T> &v)
{
    return {reinterpret_cast<const char *>(v.data()), v.size() * sizeof(T)};
}

} // namespace

Instantanea::Instantanea(const ClaveCompacta &clave)
    : m_clave(clave)
{
    m_cabecera.assign(kMarca, sizeof kMarca);
    escribirCampo(m_cabecera, kVersion);
    escribirCampo(m_cabecera, clave.numRegistros());
    escribirCampo(m_cabecera, clave.numEspecies());
    escribirCampo(m_cabecera, clave.m_nombres.size());
    escribirCampo(m_cabecera, sumar(partes(clave)));
}

std::vector<std::string_view> Instantanea::trozos() const
{
    std::vector<std::string_view> resultado{m_cabecera};
    for (const std::string_view parte : partes(m_clave))
        resultado.push_back(parte);
    return resultado;
}

std::string Instantanea::bytes() const
{
    std::string resultado;
    for (const std::string_view trozo : trozos())
        resultado += trozo;
    return resultado;
}

std::optional<ClaveCompacta> Instantanea::cargar(std::string_view bytes)
{
    Carga carga(bytes.size());
    carga.anadir(bytes);
    return carga.terminar();
}

std::vector<std::string_view> Instantanea::partes(const ClaveCompacta &clave)
{
    return {clave.m_codigos, comoBytes(clave.m_especies), comoBytes(clave.m_finNombre),
            clave.m_nombres};
}

std::vector<char *> Instantanea::partes(ClaveCompacta &clave)
{
    return {clave.m_codigos.data(), reinterpret_cast<char *>(clave.m_especies.data()),
            reinterpret_cast<char *>(clave.m_finNombre.data()), clave.m_nombres.data()};
}

void Instantanea::dimensionar(ClaveCompacta &clave, std::size_t registros, std::size_t especies,
                              std::size_t bytesNombres)
{
    clave.m_codigos.resize(registros * kNumCaracteristicas);
    clave.m_especies.resize(registros);
    clave.m_finNombre.resize(especies);
    clave.m_nombres.resize(bytesNombres);
}

// What reading a code file always gives: each record's species is one seen
// before or the next one (species are numbered in the order of their first
// record), every species has a record, and the names lie back to back.
bool Instantanea::consistente(const ClaveCompacta &clave)
{
    ClaveCompacta::Especie siguiente = 0;
    for (const ClaveCompacta::Especie e : clave.m_especies) {
        if (e > siguiente)
            return false;
        siguiente += e == siguiente;
    }
    if (siguiente != clave.numEspecies())
        return false;
    const auto &fin = clave.m_finNombre;
    return std::is_sorted(fin.begin(), fin.end())
        && (fin.empty() ? clave.m_nombres.empty() : fin.back() == clave.m_nombres.size());
}

Instantanea::Carga::Carga(std::size_t bytesPrevistos)
    : m_bytesPrevistos(bytesPrevistos)
{
}

void Instantanea::Carga::anadir(std::string_view trozo)
{
    if (m_cabecera.size() < kLongitudCabecera) {
        const std::size_t falta = std::min(trozo.size(), kLongitudCabecera - m_cabecera.size());
        m_cabecera.append(trozo.substr(0, falta));
        trozo.remove_prefix(falta);
        if (m_cabecera.size() == kLongitudCabecera)
            m_valida = leerCabecera();
    }
    while (m_valida && !trozo.empty()) {
        if (m_parte == m_destinos.size()) {
            m_valida = false; // more than the header said
            return;
        }
        const std::size_t n = std::min(trozo.size(), m_longitudes[m_parte] - m_hecho);
        std::memcpy(m_destinos[m_parte] + m_hecho, trozo.data(), n);
        trozo.remove_prefix(n);
        m_hecho += n;
        if (m_hecho == m_longitudes[m_parte]) {
            m_hecho = 0;
            ++m_parte;
            saltarVacias();
        }
    }
}

// Sizes are taken only when they add up to the snapshot's own: a header
// gone bad asks for no memory beyond what came.
bool Instantanea::Carga::leerCabecera()
{
    if (!std::equal(kMarca, kMarca + sizeof kMarca, m_cabecera.data()) || campo(m_cabecera, 0) != kVersion)
        return false;
    const std::uint64_t registros = campo(m_cabecera, 1);
    const std::uint64_t especies = campo(m_cabecera, 2);
    const std::uint64_t bytesNombres = campo(m_cabecera, 3);
    const std::uint64_t resto = m_bytesPrevistos - kLongitudCabecera;
    if (m_bytesPrevistos < kLongitudCabecera || registros > resto || especies > resto || bytesNombres > resto
        || registros * (kNumCaracteristicas + sizeof(ClaveCompacta::Especie))
                   + especies * sizeof(std::uint32_t) + bytesNombres
               != resto)
        return false;
    m_suma = campo(m_cabecera, 4);
    dimensionar(m_clave, registros, especies, bytesNombres);
    m_destinos = partes(m_clave);
    for (const std::string_view parte : Instantanea::partes(std::as_const(m_clave)))
        m_longitudes.push_back(parte.size());
    saltarVacias();
    return true;
}

// An empty part (a key without records, names all empty) is complete at once.
void Instantanea::Carga::saltarVacias()
{
    while (m_parte < m_longitudes.size() && m_longitudes[m_parte] == 0)
        ++m_parte;
}

std::optional<ClaveCompacta> Instantanea::Carga::terminar()
{
    if (!m_valida || m_cabecera.size() < kLongitudCabecera || m_parte != m_destinos.size()
        || sumar(Instantanea::partes(std::as_const(m_clave))) != m_suma || !consistente(m_clave))
        return std::nullopt;
    return std::move(m_clave);
}

} // namespace motor
