#include "instantanea.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace motor {

namespace {

// "TarneloK", then the header's fields, eight bytes each, the checksum last.
constexpr char kMarca[8] = {'T', 'a', 'r', 'n', 'e', 'l', 'o', 'K'};
constexpr std::uint64_t kVersion = 2;
enum Campo : std::size_t {
    kCampoVersion,
    kCampoRegistros,
    kCampoEspecies,
    kCampoBytesNombres,
    kCampoCodigosEnMedioByte, // 1: every code byte is '0' + 0..15, two to a byte
    kCampoParteCodigos,       // the parts' sizes, as saved (the names' own is
    kCampoParteEspecies,      // theirs: they are kept as they are)
    kCampoParteLongitudes,
    kCampoSuma,
    kCampos
};
constexpr std::size_t kLongitudCabecera = sizeof kMarca + kCampos * sizeof(std::uint64_t);
constexpr std::size_t kCabeceraSumada = kLongitudCabecera - sizeof(std::uint64_t);

constexpr std::uint64_t kMezcla = 0x9e3779b97f4a7c15ull;

std::uint64_t mezclar(std::uint64_t suma, std::uint64_t palabra)
{
    suma = (suma ^ palabra) * kMezcla;
    return suma ^ suma >> 29;
}

// A checksum that catches a snapshot changed by accident (storage gone bad,
// a write cut short), eight bytes at a time, in four sums side by side so
// that no multiplication waits for the one before (a page spends a few
// milliseconds on a key of a million records).
std::uint64_t sumar(std::uint64_t suma, std::string_view bytes)
{
    const char *p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t sumas[4] = {suma, suma + 1, suma + 2, suma + 3};
    for (; n >= sizeof sumas; p += sizeof sumas, n -= sizeof sumas) {
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint64_t palabra;
            std::memcpy(&palabra, p + i * sizeof palabra, sizeof palabra);
            sumas[i] = mezclar(sumas[i], palabra);
        }
    }
    suma = mezclar(mezclar(mezclar(sumas[0], sumas[1]), sumas[2]), sumas[3]);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t palabra;
        std::memcpy(&palabra, p, 8);
        suma = mezclar(suma, palabra);
    }
    std::uint64_t resto = n;
    if (n > 0) // an empty part's view may hold no pointer at all
        std::memcpy(&resto, p, n);
    suma = (suma ^ resto ^ (std::uint64_t(bytes.size()) << 56)) * kMezcla;
    return suma ^ suma >> 32;
}

// The header without its checksum, and each part after it.
std::uint64_t sumar(std::string_view cabecera, std::initializer_list<std::string_view> partes)
{
    std::uint64_t suma = sumar(kVersion, cabecera.substr(0, kCabeceraSumada));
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

std::uint64_t campo(std::string_view cabecera, Campo c)
{
    std::uint64_t valor;
    std::memcpy(&valor, cabecera.data() + sizeof kMarca + c * sizeof valor, sizeof valor);
    return valor;
}

void escribirNumero(std::string &destino, std::uint64_t valor)
{
    for (; valor >= 0x80; valor >>= 7)
        destino += char(valor | 0x80);
    destino += char(valor);
}

// Reads the numbers the saving wrote (seven bits to a byte, the last byte's
// top bit clear), never past their end.
class Lector
{
public:
    explicit Lector(std::string_view datos)
        : m_p(reinterpret_cast<const unsigned char *>(datos.data()))
        , m_fin(m_p + datos.size())
    {
    }

    bool terminado() const { return m_p == m_fin; }

    bool numero(std::uint64_t &valor)
    {
        if (m_p != m_fin && *m_p < 0x80) { // nearly always: one byte
            valor = *m_p++;
            return true;
        }
        valor = 0;
        for (unsigned desplazamiento = 0; desplazamiento < 64 && m_p != m_fin; desplazamiento += 7) {
            const unsigned char b = *m_p++;
            valor |= std::uint64_t(b & 0x7f) << desplazamiento;
            if (b < 0x80)
                return true;
        }
        return false;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_fin;
};

bool enMedioByte(std::string_view codigos)
{
    // Over every byte without stopping, which the compiler can do many at a time.
    unsigned fuera = 0;
    for (const char c : codigos)
        fuera |= static_cast<unsigned char>(c - '0') & ~15u;
    return fuera == 0;
}

std::string codificarCodigos(std::string_view codigos, bool medioByte)
{
    if (!medioByte)
        return std::string(codigos);
    // Six codes to a record: never half a byte left over.
    std::string resultado(codigos.size() / 2, '\0');
    const char *p = codigos.data();
    for (std::size_t i = 0; i < resultado.size(); ++i)
        resultado[i] = char((p[2 * i] - '0') | (p[2 * i + 1] - '0') << 4);
    return resultado;
}

void expandirCodigos(std::string_view parte, bool medioByte, std::string &codigos)
{
    if (!medioByte) {
        codigos.assign(parte);
        return;
    }
    // Each byte's two codes at once, from a table.
    static const std::array<std::uint16_t, 256> kPares = [] {
        std::array<std::uint16_t, 256> pares{};
        for (unsigned b = 0; b < 256; ++b) {
            const char dos[2] = {char('0' + (b & 15)), char('0' + (b >> 4))};
            std::memcpy(&pares[b], dos, 2);
        }
        return pares;
    }();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(parte.data());
    char *destino = codigos.data();
    for (std::size_t i = 0; i < parte.size(); ++i)
        std::memcpy(destino + 2 * i, &kPares[p[i]], 2);
}

// Each record's species: 0 the same as the record before, 1 the next new
// one, any other number n the species n - 2 (one seen before).
std::string codificarEspecies(const std::vector<ClaveCompacta::Especie> &especies)
{
    std::string resultado;
    resultado.reserve(especies.size());
    ClaveCompacta::Especie siguiente = 0;
    for (std::size_t r = 0; r < especies.size(); ++r) {
        const ClaveCompacta::Especie e = especies[r];
        if (r > 0 && e == especies[r - 1]) {
            resultado += '\0';
        } else if (e == siguiente) {
            resultado += '\1';
            ++siguiente;
        } else {
            escribirNumero(resultado, std::uint64_t(e) + 2);
        }
    }
    return resultado;
}

// What reading a code file always gives comes back or nothing: each record's
// species is one seen before or the next one, and every species has a record.
bool expandirEspecies(std::string_view parte, std::vector<ClaveCompacta::Especie> &especies,
                      std::size_t numEspecies)
{
    Lector lector(parte);
    std::uint64_t n;
    // The first record's species is the first new one.
    if (!especies.empty() && (!lector.numero(n) || n != 1))
        return false;
    std::uint64_t siguiente = especies.empty() ? 0 : 1;
    ClaveCompacta::Especie anterior = 0;
    if (!especies.empty())
        especies.front() = anterior;
    for (ClaveCompacta::Especie &especie : std::span(especies).subspan(siguiente)) {
        if (!lector.numero(n))
            return false;
        if (n < 2) {
            // Without a branch: runs of one species come in any lengths.
            anterior = n ? ClaveCompacta::Especie(siguiente) : anterior;
            siguiente += n;
        } else if (n - 2 < siguiente) {
            anterior = ClaveCompacta::Especie(n - 2);
        } else {
            return false;
        }
        especie = anterior;
    }
    return lector.terminado() && siguiente == numEspecies;
}

// Each name's length, the names themselves as they are.
std::string codificarLongitudes(const std::vector<std::uint32_t> &finNombre)
{
    std::string resultado;
    resultado.reserve(finNombre.size());
    std::uint32_t inicio = 0;
    for (const std::uint32_t fin : finNombre) {
        escribirNumero(resultado, fin - inicio);
        inicio = fin;
    }
    return resultado;
}

// The names lie back to back: each ends where its length says.
bool expandirLongitudes(std::string_view parte, std::vector<std::uint32_t> &finNombre, std::uint64_t bytesNombres)
{
    Lector lector(parte);
    std::uint64_t fin = 0;
    for (std::uint32_t &finDeEste : finNombre) {
        std::uint64_t longitud;
        if (!lector.numero(longitud) || longitud > bytesNombres - fin)
            return false;
        fin += longitud;
        finDeEste = std::uint32_t(fin);
    }
    return lector.terminado() && fin == bytesNombres;
}

} // namespace

Instantanea::Instantanea(const ClaveCompacta &clave)
    : m_nombres(clave.m_nombres)
{
    const bool medioByte = enMedioByte(clave.m_codigos);
    m_codigos = codificarCodigos(clave.m_codigos, medioByte);
    m_especies = codificarEspecies(clave.m_especies);
    m_longitudes = codificarLongitudes(clave.m_finNombre);
    m_cabecera.assign(kMarca, sizeof kMarca);
    for (const std::uint64_t valor :
         {kVersion, std::uint64_t(clave.numRegistros()), std::uint64_t(clave.numEspecies()),
          std::uint64_t(m_nombres.size()), std::uint64_t(medioByte), std::uint64_t(m_codigos.size()),
          std::uint64_t(m_especies.size()), std::uint64_t(m_longitudes.size()), std::uint64_t(0)})
        escribirCampo(m_cabecera, valor);
    const std::uint64_t suma = sumar(m_cabecera, {m_codigos, m_especies, m_longitudes, m_nombres});
    std::memcpy(m_cabecera.data() + sizeof kMarca + kCampoSuma * sizeof suma, &suma, sizeof suma);
}

std::vector<std::string_view> Instantanea::trozos() const
{
    return {m_cabecera, m_codigos, m_especies, m_longitudes, m_nombres};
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

Instantanea::Carga::Carga(std::size_t bytesPrevistos)
    : m_bytesPrevistos(bytesPrevistos)
    , m_cabecera(kLongitudCabecera, '\0')
{
}

void Instantanea::Carga::anadir(std::string_view trozo)
{
    while (m_valida && !trozo.empty()) {
        const std::span<char> destino = hueco();
        if (destino.empty()) {
            m_valida = false; // more than the header said
            return;
        }
        const std::size_t n = std::min(trozo.size(), destino.size());
        std::memcpy(destino.data(), trozo.data(), n);
        trozo.remove_prefix(n);
        avanzar(n);
    }
}

// The header, then the parts to expand, then the names straight where the
// key keeps them.
std::span<char> Instantanea::Carga::hueco()
{
    if (!m_valida)
        return {};
    if (m_bytesCabecera < kLongitudCabecera)
        return std::span<char>(m_cabecera).subspan(m_bytesCabecera);
    if (m_hecho < m_cuerpo.size())
        return std::span<char>(m_cuerpo).subspan(m_hecho);
    return std::span<char>(m_clave.m_nombres).subspan(m_hecho - m_cuerpo.size());
}

void Instantanea::Carga::avanzar(std::size_t escritos)
{
    if (m_bytesCabecera < kLongitudCabecera) {
        m_bytesCabecera += escritos;
        if (m_bytesCabecera == kLongitudCabecera)
            m_valida = leerCabecera();
        return;
    }
    m_hecho += escritos;
}

// Only sizes that add up to the snapshot's own are taken: a header gone bad
// asks for no memory beyond what came.
bool Instantanea::Carga::leerCabecera()
{
    if (!std::equal(kMarca, kMarca + sizeof kMarca, m_cabecera.data())
        || campo(m_cabecera, kCampoVersion) != kVersion || m_bytesPrevistos < kLongitudCabecera)
        return false;
    std::uint64_t resto = m_bytesPrevistos - kLongitudCabecera;
    for (const Campo parte : {kCampoParteCodigos, kCampoParteEspecies, kCampoParteLongitudes, kCampoBytesNombres}) {
        if (campo(m_cabecera, parte) > resto)
            return false;
        resto -= campo(m_cabecera, parte);
    }
    if (resto != 0)
        return false;
    m_cuerpo.resize(m_bytesPrevistos - kLongitudCabecera - campo(m_cabecera, kCampoBytesNombres));
    m_clave.m_nombres.resize(campo(m_cabecera, kCampoBytesNombres));
    return true;
}

std::optional<ClaveCompacta> Instantanea::Carga::terminar()
{
    if (!m_valida || m_bytesCabecera < kLongitudCabecera || m_hecho != m_cuerpo.size() + m_clave.m_nombres.size())
        return std::nullopt;
    std::string_view cuerpo = m_cuerpo;
    const auto siguienteParte = [&](Campo c) {
        const std::string_view parte = cuerpo.substr(0, campo(m_cabecera, c));
        cuerpo.remove_prefix(parte.size());
        return parte;
    };
    const std::string_view codigos = siguienteParte(kCampoParteCodigos);
    const std::string_view especies = siguienteParte(kCampoParteEspecies);
    const std::string_view longitudes = siguienteParte(kCampoParteLongitudes);
    const std::string_view nombres = m_clave.m_nombres;
    if (sumar(m_cabecera, {codigos, especies, longitudes, nombres}) != campo(m_cabecera, kCampoSuma))
        return std::nullopt;
    // The header is as saved: its counts fit the parts' sizes (a record or a
    // species takes a byte at least), which the expanding checks again.
    const std::uint64_t registros = campo(m_cabecera, kCampoRegistros);
    const std::uint64_t numEspecies = campo(m_cabecera, kCampoEspecies);
    const bool medioByte = campo(m_cabecera, kCampoCodigosEnMedioByte) == 1;
    if (campo(m_cabecera, kCampoCodigosEnMedioByte) > 1 || registros > especies.size() || numEspecies > longitudes.size() || nombres.size() > UINT32_MAX
        || codigos.size() != registros * kNumCaracteristicas / (medioByte ? 2 : 1))
        return std::nullopt;
    ClaveCompacta clave = std::move(m_clave);
    clave.m_codigos.resize(registros * kNumCaracteristicas);
    clave.m_especies.resize(registros);
    clave.m_finNombre.resize(numEspecies);
    expandirCodigos(codigos, medioByte, clave.m_codigos);
    if (!expandirEspecies(especies, clave.m_especies, numEspecies)
        || !expandirLongitudes(longitudes, clave.m_finNombre, clave.m_nombres.size()))
        return std::nullopt;
    std::string().swap(m_cuerpo);
    return clave;
}

} // namespace motor
