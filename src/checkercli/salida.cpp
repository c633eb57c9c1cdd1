/*
 * Writes a check's results in one of two forms. As text: dangers first, then findings in compiler
 * form, tallies of the findings left out, the key's report with the answer pictures, and a last
 * line counting errors and warnings. As JSON: one document holding all of it. The text report goes
 * through EscrituraTexto and through one TextosDelInforme per report, which caches each species'
 * quoted name and each combination's text. Most of the output is thus appended as UTF-8 bytes
 * rather than converted piece by piece.
 */
#include "salida.h"

#include "escrituratexto.h"
#include "especies.h"
#include "salidaadjuntos.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringEncoder>

#include <algorithm>
#include <bit>

namespace {

// Built on first use and shared by every writer here; each call returns the same object.
const EspacioCodigos &espacio()
{
    static const EspacioCodigos e;
    return e;
}

// Spanish formatting, so the decimal mark is a comma: 2.5 with the default two places gives
// "2,50".
QString decimal(double x, int decimales = 2)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(x, 'f', decimales);
}

// A zero total gives "0 %" rather than dividing. A parte of 3 out of 4 gives "75 %", rounded to a
// whole number.
QString porcentaje(double parte, double total)
{
    return decimal(total > 0 ? 100.0 * parte / total : 0.0, 0) + QStringLiteral(" %");
}

// Only 1 takes the singular, so 0 reads "0 errores".
QString plural(qint64 n, const QString &uno, const QString &varios)
{
    return QString::number(n) + u' ' + (n == 1 ? uno : varios);
}

// "a", "a y b", "a, b y c".
QString enumerar(const QStringList &partes)
{
    // Fewer than two parts are joined as they stand, so an empty list gives an empty text.
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.first(partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ")
           + partes.last();
}

// i counts from 0; the number shown is the characteristic's own position.
QString tituloDe(int i)
{
    const Caracteristica &c = caracteristicas()[i];
    return QString::number(c.posicion) + u' ' + c.titulo.trimmed();
}

// Bit c of usados stands for code c. The loop stops once no higher bit is set, so 0b1010 gives "1"
// and "3".
QStringList codigosDe(unsigned usados)
{
    QStringList codigos;
    for (int c = 0; usados >> c; ++c) {
        if (usados & (1u << c))
            codigos.append(QString::number(c));
    }
    return codigos;
}

// Returns indices from 0 of the characteristics where the species uses more than one code.
QList<int> varian(const PerfilEspecie &ficha)
{
    QList<int> posiciones;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (std::popcount(ficha.codigosUsados[i]) > 1)
            posiciones.append(i);
    }
    return posiciones;
}

// A negative maximo lists every combination. With maximo 2 and five combinations, it gives two
// texts and "… (3 más)".
QStringList textosDeCombinaciones(const QList<int> &combinaciones, qsizetype maximo = -1)
{
    QStringList textos;
    for (const int c : combinaciones) {
        if (maximo >= 0 && textos.size() == maximo) {
            textos.append(QStringLiteral("… (%1 más)").arg(combinaciones.size() - maximo));
            break;
        }
        textos.append(espacio().textoDeCombinacion(c));
    }
    return textos;
}

// What the report writes again and again, worked out once: on a key of many
// species it cites most names several times, and runs to megabytes.
struct TextosDelInforme {
    // Each characteristic's position and title, converted once.
    std::array<std::string, kNumCaracteristicas> titulos;
    // Indexed by combination number; an empty entry has not been built yet.
    mutable std::vector<std::string> combinaciones; // per number, as first asked

    explicit TextosDelInforme(const InformeClave &informe)
    {
        // One after another in one text: hundreds of thousands of small
        // ones would cost more to free than to write.
        finDeCita.reserve(size_t(informe.especies.size()) + 1);
        // finDeCita[e] and finDeCita[e + 1] bound species e's quote in citas, hence the leading 0
        // and one more entry than there are species.
        finDeCita.push_back(0);
        QStringEncoder aUtf8(QStringEncoder::Utf8);
        std::string utf8;
        for (const PerfilEspecie &ficha : informe.especies) {
            // The buffer is sized to the encoder's upper bound, then cut to the bytes actually
            // written; it is reused for each name.
            utf8.resize(size_t(aUtf8.requiredSpace(ficha.nombre.size())));
            utf8.resize(size_t(aUtf8.appendToBuffer(utf8.data(), ficha.nombre) - utf8.data()));
            motor::citarEn(citas, utf8);
            // Records where the quote just added to citas ends.
            finDeCita.push_back(citas.size());
        }
        for (int i = 0; i < kNumCaracteristicas; ++i)
            titulos[size_t(i)] = tituloDe(i).toStdString();
        // One slot per combination, so combinacion(c) indexes the cache directly.
        combinaciones.resize(size_t(espacio().numCombinaciones()));
    }

    std::string_view cita(int e) const
    {
        return std::string_view(citas).substr(finDeCita[size_t(e)],
                                              finDeCita[size_t(e) + 1] - finDeCita[size_t(e)]);
    }

    // A combination's text is built the first time it is asked for; mutable lets the const report
    // fill the cache.
    const std::string &combinacion(int c) const
    {
        std::string &texto = combinaciones[size_t(c)];
        if (texto.empty())
            texto = espacio().textoDeCombinacion(c).toStdString();
        return texto;
    }

private:
    std::string citas; // every species' name as the report quotes it
    std::vector<size_t> finDeCita;
};

// "a", "a y b", "a, b y c", each part written by escribir(k).
template <typename Funcion>
void enumerarEn(EscrituraTexto &salida, qsizetype partes, Funcion &&escribir)
{
    // " y " goes before the last part and ", " before every other part from the second on, so
    // three parts give "a, b y c".
    for (qsizetype k = 0; k < partes; ++k) {
        if (k > 0)
            salida << (k == partes - 1 ? " y " : ", ");
        escribir(k);
    }
}

// The species named, and "y 240 especies más" for those left unnamed.
void escribirNombres(EscrituraTexto &salida, const TextosDelInforme &textos,
                     const QList<int> &especies, qint64 sinNombrar = 0)
{
    // The tally becomes one more part, so ten names and 240 more end with "…, j y 240 especies
    // más".
    enumerarEn(salida, especies.size() + (sinNombrar > 0 ? 1 : 0), [&](qsizetype k) {
        if (k < especies.size())
            salida << textos.cita(especies[k]);
        else
            salida << sinNombrar << (sinNombrar == 1 ? " especie más" : " especies más");
    });
}

void escribirEspecie(EscrituraTexto &salida, const PerfilEspecie &ficha,
                     const TextosDelInforme &textos, int e)
{
    salida << "  " << textos.cita(e) << " (línea " << ficha.linea << ", "
           << ficha.registros << (ficha.registros == 1 ? " registro" : " registros") << "): ";
    // No combination means no record with six valid codes, and nothing more is reported for the
    // species.
    if (ficha.combinaciones.isEmpty()) {
        salida << "ningún registro con seis códigos válidos; queda fuera del análisis.\n";
        return;
    }
    const QList<int> posiciones = varian(ficha);
    if (posiciones.isEmpty()) {
        salida << "no varía.\n";
        return;
    }
    salida << (posiciones.size() == 1 ? "varía " : "varían ");
    enumerarEn(salida, posiciones.size(), [&](qsizetype k) {
        const int i = posiciones[k];
        salida << textos.titulos[size_t(i)] << " (";
        // A comma goes before a code only when a lower code is set, so 0b10110 prints "1, 2, 4".
        const unsigned usados = ficha.codigosUsados[size_t(i)];
        for (int c = 0; usados >> c; ++c) {
            if (usados & (1u << c))
                salida << ((usados & ((1u << c) - 1)) ? ", " : "") << c;
        }
        salida << ')';
    });
    // Present and missing combinations together make the product of the codes used. Codes {0, 1}
    // at one position and {2, 3, 5} at another give 6, for instance 4 present and 2 missing.
    const qsizetype producto = ficha.combinaciones.size() + ficha.faltan.size();
    if (ficha.faltan.isEmpty()) {
        salida << "; están las " << producto << " combinaciones.\n";
        return;
    }
    salida << "; faltan " << ficha.faltan.size() << " de las " << producto
           << " combinaciones de esos códigos: ";
    // At most 12 missing combinations are shown. At the 13th, the tally takes its place after the
    // usual space.
    constexpr qsizetype kMostradas = 12;
    for (qsizetype k = 0; k < ficha.faltan.size(); ++k) {
        if (k > 0)
            salida << ' ';
        if (k == kMostradas) {
            salida << "… (" << ficha.faltan.size() - kMostradas << " más)";
            break;
        }
        salida << textos.combinacion(ficha.faltan[k]);
    }
    salida << ".\n";
}

void escribirSeparabilidad(EscrituraTexto &salida, const InformeClave &informe,
                           const TextosDelInforme &textos)
{
    salida << "\nEspecies que ninguna respuesta separa (tienen las mismas combinaciones):\n";
    if (informe.indistinguibles.isEmpty())
        salida << "  ninguna.\n";
    for (const QList<int> &grupo : informe.indistinguibles) {
        salida << "  ";
        escribirNombres(salida, textos, grupo);
        salida << ".\n";
    }

    salida << "\nEspecies que nunca salen solas en la lista (cada combinación suya la tiene "
              "también otra especie):\n";
    bool alguna = false;
    // Goes through informe.analizadas in its own order, not through every species.
    for (const int e : informe.analizadas) {
        const PerfilEspecie &ficha = informe.especies[e];
        if (!ficha.nuncaSola)
            continue;
        alguna = true;
        salida << "  " << textos.cita(e) << ": ";
        // nuncaSola with no containing species: each combination is shared with some other
        // species, but no single one has them all.
        if (ficha.contenidaEn.isEmpty()) {
            salida << "cada una la tiene alguna otra especie, ninguna todas.\n";
            continue;
        }
        salida << "todas sus combinaciones son también de ";
        // numContenidaEn counts every containing species; those beyond the listed ones are given
        // as a tally.
        escribirNombres(salida, textos, ficha.contenidaEn,
                        ficha.numContenidaEn - ficha.contenidaEn.size());
        salida << ".\n";
    }
    if (!alguna)
        salida << "  ninguna.\n";
}

void escribirPreguntas(EscrituraTexto &salida, const InformeClave &informe)
{
    const motor::CifrasDePreguntas &p = informe.preguntas;
    // unaSolaEspecie is a fraction, hence the total of 1.0: 0.873 becomes "87 %".
    salida << "\nPreguntas hasta una sola especie (siempre la que más información da; la medida "
              "se explica en --help):\n"
           << "  esperadas " << decimal(p.esperadas) << ", en el peor caso " << p.peor
           << "; acaba en una sola especie el " << porcentaje(p.unaSolaEspecie, 1.0)
           << " de los ejemplares.\n";

    // porcentaje gives "0 %" for every characteristic when there are no pairs.
    salida << "\nLo que aporta cada característica por sí sola (de " << informe.pares
           << " pares de especies):\n";
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        const PoderDeCaracteristica &c = informe.caracteristicas[i];
        salida << "  " << tituloDe(i) << ": separa " << c.paresQueSepara << " pares ("
               << porcentaje(double(c.paresQueSepara), double(informe.pares)) << "), "
               << (c.especiesQueDejaSolas == 0 ? QStringLiteral("no deja sola a ninguna especie")
                   : c.especiesQueDejaSolas == 1
                       ? QStringLiteral("deja sola a 1 especie")
                       : QStringLiteral("deja solas a %1 especies").arg(c.especiesQueDejaSolas))
               << ", " << decimal(c.bits) << " bits";
        if (!c.codigosSinEspecie.isEmpty()) {
            QStringList respuestas;
            const QStringList &lista = caracteristicas()[i].respuestas;
            // Code c's text is at c + 1 in the answers list.
            for (const int codigo : c.codigosSinEspecie)
                respuestas.append(QStringLiteral("«%1»").arg(lista[codigo + 1]));
            salida << "; ninguna especie tiene " << enumerar(respuestas);
        }
        salida << ".\n";
    }
}

void escribirInforme(EscrituraTexto &salida, const InformeClave &informe)
{
    salida << "Informe\n  " << plural(informe.especies.size(), QStringLiteral("especie"),
                                       QStringLiteral("especies"))
           << ", "
           << plural(informe.registros, QStringLiteral("registro"), QStringLiteral("registros"))
           << " (" << informe.registrosValidos << " con seis códigos válidos) en "
           << plural(informe.lineas, QStringLiteral("línea"), QStringLiteral("líneas")) << ", "
           << plural(informe.combinacionesDistintas, QStringLiteral("combinación distinta"),
                     QStringLiteral("combinaciones distintas"))
           << ".\n\nEspecies (línea de su primer registro, registros; lo que varía; "
              "combinaciones que faltan del producto de sus códigos):\n";
    // Built after the header and used by every species line and list below it.
    const TextosDelInforme textos(informe);
    for (int e = 0; e < informe.especies.size(); ++e)
        escribirEspecie(salida, informe.especies[e], textos, e);
    escribirSeparabilidad(salida, informe, textos);
    escribirPreguntas(salida, informe);
}

QJsonArray numeros(const QList<int> &lista)
{
    QJsonArray a;
    for (const int n : lista)
        a.append(n);
    return a;
}

// In JSON, posicion counts from 1 and contenidaEn holds names. contenidaEnOmitidas appears only
// when some containing species were left unlisted.
QJsonObject especieEnJson(const PerfilEspecie &ficha, const InformeClave &informe)
{
    QJsonArray varia;
    for (const int i : varian(ficha))
        varia.append(QJsonObject{
            {"posicion", i + 1},
            {"codigos", QJsonArray::fromStringList(codigosDe(ficha.codigosUsados[i]))},
        });
    QJsonArray contenida;
    for (const int e : ficha.contenidaEn)
        contenida.append(informe.especies[e].nombre);
    QJsonObject especie{
        {"nombre", ficha.nombre},
        {"linea", ficha.linea},
        {"registros", ficha.registros},
        {"combinaciones", QJsonArray::fromStringList(textosDeCombinaciones(ficha.combinaciones))},
        {"varia", varia},
        {"faltan", QJsonArray::fromStringList(textosDeCombinaciones(ficha.faltan))},
        {"nuncaSola", ficha.nuncaSola},
        {"contenidaEn", contenida},
    };
    if (const qint64 sinNombrar = ficha.numContenidaEn - ficha.contenidaEn.size())
        especie.insert("contenidaEnOmitidas", sinNombrar);
    return especie;
}

// Lists are written whole and by plain species name, where the text report uses quotes.
QJsonObject informeEnJson(const InformeClave &informe)
{
    QJsonArray especies;
    for (const PerfilEspecie &ficha : informe.especies)
        especies.append(especieEnJson(ficha, informe));
    QJsonArray indistinguibles;
    for (const QList<int> &grupo : informe.indistinguibles) {
        QJsonArray g;
        for (const int e : grupo)
            g.append(informe.especies[e].nombre);
        indistinguibles.append(g);
    }
    QJsonArray porCaracteristica;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        const PoderDeCaracteristica &c = informe.caracteristicas[i];
        porCaracteristica.append(QJsonObject{
            {"posicion", i + 1},
            {"titulo", caracteristicas()[i].titulo},
            {"paresQueSepara", c.paresQueSepara},
            {"especiesQueDejaSolas", c.especiesQueDejaSolas},
            {"bits", c.bits},
            {"codigosSinEspecie", numeros(c.codigosSinEspecie)},
        });
    }
    const motor::CifrasDePreguntas &p = informe.preguntas;
    return {
        {"lineas", informe.lineas},
        {"registros", informe.registros},
        {"registrosValidos", informe.registrosValidos},
        {"combinacionesDistintas", informe.combinacionesDistintas},
        {"especies", especies},
        {"indistinguibles", indistinguibles},
        {"paresDeEspecies", informe.pares},
        {"preguntas", QJsonObject{{"esperadas", p.esperadas},
                                  {"peor", p.peor},
                                  {"unaSolaEspecie", p.unaSolaEspecie}}},
        {"caracteristicas", porCaracteristica},
    };
}

} // namespace

void escribirTexto(QTextStream &flujo, const Comprobacion &comprobacion, Informe informe)
{
    // Dangers go to the stream before EscrituraTexto exists, and its constructor flushes the
    // stream when writing to the device, so they come first. The rest is gathered and handed over
    // at the latest by the destructor at the end of this function.
    escribirPeligros(flujo, comprobacion);
    EscrituraTexto salida(flujo);
    for (const Hallazgo &h : comprobacion.hallazgos)
        salida << enFormaDeCompilador(h) << '\n';
    for (int t = 0; t < kNumTiposHallazgo; ++t) {
        if (const qint64 n = comprobacion.omitidos[size_t(t)])
            salida << "(y " << n << " más de tipo " << claveDe(TipoHallazgo(t))
                   << ", que --todos muestra)\n";
    }
    if (informe == Informe::Con) {
        // The blank line separates the report from findings or tallies, and is left out when there
        // are none.
        const bool antesHallazgos = !comprobacion.hallazgos.isEmpty()
            || std::any_of(comprobacion.omitidos.cbegin(), comprobacion.omitidos.cend(),
                           [](qint64 n) { return n > 0; });
        if (antesHallazgos)
            salida << '\n';
        escribirInforme(salida, comprobacion.informe);
        // The pictures' section writes to the stream itself; enElFlujo first hands over the
        // gathered report, so the order holds.
        salida.enElFlujo([&](QTextStream &flujoEntero) {
            escribirFotosDeRespuestas(flujoEntero, comprobacion.fotosDeRespuestas);
        });
        salida << '\n';
    }
    // Always the last line, with or without the report.
    salida << plural(comprobacion.errores, QStringLiteral("error"), QStringLiteral("errores"))
           << " y "
           << plural(comprobacion.avisos, QStringLiteral("aviso"), QStringLiteral("avisos"))
           << ".\n";
}

// Every section is included whatever the text options: findings, tallies, the report, the answer
// pictures and the dangers.
QJsonDocument comoJson(const Comprobacion &comprobacion)
{
    QJsonArray hallazgos;
    for (const Hallazgo &h : comprobacion.hallazgos) {
        QJsonObject o{
            {"fichero", h.fichero},
            {"gravedad", h.gravedad() == Gravedad::Error ? "error" : "aviso"},
            {"tipo", claveDe(h.tipo)},
            {"mensaje", h.mensaje},
        };
        // A linea of 0 marks a finding about a whole file, and then the key is left out.
        if (h.linea > 0)
            o.insert("linea", h.linea);
        hallazgos.append(o);
    }
    QJsonObject omitidos;
    for (int t = 0; t < kNumTiposHallazgo; ++t) {
        if (const qint64 n = comprobacion.omitidos[size_t(t)])
            omitidos.insert(claveDe(TipoHallazgo(t)), n);
    }
    return QJsonDocument(QJsonObject{
        {"carpeta", comprobacion.carpeta},
        {"errores", comprobacion.errores},
        {"avisos", comprobacion.avisos},
        {"hallazgos", hallazgos},
        {"omitidos", omitidos},
        {"informe", informeEnJson(comprobacion.informe)},
        {"fotosDeRespuestas", fotosDeRespuestasEnJson(comprobacion.fotosDeRespuestas)},
        {"peligros", peligrosEnJson(comprobacion)},
    });
}
