#include "salida.h"

#include "nombres.h"
#include "salidaadjuntos.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <bit>

namespace {

const EspacioCodigos &espacio()
{
    static const EspacioCodigos e;
    return e;
}

QString decimal(double x, int decimales = 2)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(x, 'f', decimales);
}

QString porcentaje(double parte, double total)
{
    return decimal(total > 0 ? 100.0 * parte / total : 0.0, 0) + QStringLiteral(" %");
}

QString plural(qint64 n, const QString &uno, const QString &varios)
{
    return QString::number(n) + u' ' + (n == 1 ? uno : varios);
}

// "a", "a y b", "a, b y c".
QString enumerar(const QStringList &partes)
{
    if (partes.size() < 2)
        return partes.join(QString());
    return partes.first(partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ")
           + partes.last();
}

QString tituloDe(int i)
{
    const Caracteristica &c = caracteristicas()[i];
    return QString::number(c.posicion) + u' ' + c.titulo.trimmed();
}

QStringList codigosDe(unsigned usados)
{
    QStringList codigos;
    for (int c = 0; usados >> c; ++c) {
        if (usados & (1u << c))
            codigos.append(QString::number(c));
    }
    return codigos;
}

QList<int> varian(const PerfilEspecie &ficha)
{
    QList<int> posiciones;
    for (int i = 0; i < kNumCaracteristicas; ++i) {
        if (std::popcount(ficha.codigosUsados[i]) > 1)
            posiciones.append(i);
    }
    return posiciones;
}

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

// Each species' name as the report cites it, worked out once: on a key of
// many species the report cites most names several times.
QStringList citasDe(const InformeClave &informe)
{
    QStringList citas;
    citas.reserve(informe.especies.size());
    for (const PerfilEspecie &ficha : informe.especies)
        citas.append(citar(ficha.nombre));
    return citas;
}

// The species named, and "y 240 especies más" for those left unnamed.
QString nombres(const QStringList &citas, const QList<int> &especies, qint64 sinNombrar = 0)
{
    QStringList citados;
    citados.reserve(especies.size() + 1);
    for (const int e : especies)
        citados.append(citas[e]);
    if (sinNombrar > 0)
        citados.append(plural(sinNombrar, QStringLiteral("especie más"),
                              QStringLiteral("especies más")));
    return enumerar(citados);
}

void escribirEspecie(QTextStream &salida, const PerfilEspecie &ficha, const QString &cita)
{
    salida << "  " << cita << " (línea " << ficha.linea << ", "
           << plural(ficha.registros, QStringLiteral("registro"), QStringLiteral("registros"))
           << "): ";
    if (ficha.combinaciones.isEmpty()) {
        salida << "ningún registro con seis códigos válidos; queda fuera del análisis.\n";
        return;
    }
    const QList<int> posiciones = varian(ficha);
    if (posiciones.isEmpty()) {
        salida << "no varía.\n";
        return;
    }
    QStringList partes;
    for (const int i : posiciones)
        partes.append(tituloDe(i) + QStringLiteral(" (")
                      + codigosDe(ficha.codigosUsados[i]).join(QStringLiteral(", ")) + u')');
    salida << (posiciones.size() == 1 ? "varía " : "varían ") << enumerar(partes);
    const qsizetype producto = ficha.combinaciones.size() + ficha.faltan.size();
    if (ficha.faltan.isEmpty())
        salida << "; están las " << producto << " combinaciones.\n";
    else
        salida << "; faltan " << ficha.faltan.size() << " de las " << producto
               << " combinaciones de esos códigos: "
               << textosDeCombinaciones(ficha.faltan, 12).join(QStringLiteral(" ")) << ".\n";
}

void escribirSeparabilidad(QTextStream &salida, const InformeClave &informe,
                           const QStringList &citas)
{
    salida << "\nEspecies que ninguna respuesta separa (tienen las mismas combinaciones):\n";
    if (informe.indistinguibles.isEmpty())
        salida << "  ninguna.\n";
    for (const QList<int> &grupo : informe.indistinguibles)
        salida << "  " << nombres(citas, grupo) << ".\n";

    salida << "\nEspecies que nunca salen solas en la lista (cada combinación suya la tiene "
              "también otra especie):\n";
    bool alguna = false;
    for (const int e : informe.analizadas) {
        const PerfilEspecie &ficha = informe.especies[e];
        if (!ficha.nuncaSola)
            continue;
        alguna = true;
        salida << "  " << citas[e] << ": ";
        if (ficha.contenidaEn.isEmpty())
            salida << "cada una la tiene alguna otra especie, ninguna todas.\n";
        else
            salida << "todas sus combinaciones son también de "
                   << nombres(citas, ficha.contenidaEn,
                              ficha.numContenidaEn - ficha.contenidaEn.size())
                   << ".\n";
    }
    if (!alguna)
        salida << "  ninguna.\n";
}

void escribirPreguntas(QTextStream &salida, const InformeClave &informe)
{
    const motor::CifrasDePreguntas &p = informe.preguntas;
    salida << "\nPreguntas hasta una sola especie (siempre la que más información da; la medida "
              "se explica en --help):\n"
           << "  esperadas " << decimal(p.esperadas) << ", en el peor caso " << p.peor
           << "; acaba en una sola especie el " << porcentaje(p.unaSolaEspecie, 1.0)
           << " de los ejemplares.\n";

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
            for (const int codigo : c.codigosSinEspecie)
                respuestas.append(QStringLiteral("«%1»").arg(lista[codigo + 1]));
            salida << "; ninguna especie tiene " << enumerar(respuestas);
        }
        salida << ".\n";
    }
}

void escribirInforme(QTextStream &salida, const InformeClave &informe)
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
    const QStringList citas = citasDe(informe);
    for (int e = 0; e < informe.especies.size(); ++e)
        escribirEspecie(salida, informe.especies[e], citas[e]);
    escribirSeparabilidad(salida, informe, citas);
    escribirPreguntas(salida, informe);
}

QJsonArray numeros(const QList<int> &lista)
{
    QJsonArray a;
    for (const int n : lista)
        a.append(n);
    return a;
}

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

void escribirTexto(QTextStream &salida, const Comprobacion &comprobacion, Informe informe)
{
    escribirPeligros(salida, comprobacion);
    for (const Hallazgo &h : comprobacion.hallazgos)
        salida << enFormaDeCompilador(h) << '\n';
    for (int t = 0; t < kNumTiposHallazgo; ++t) {
        if (const qint64 n = comprobacion.omitidos[size_t(t)])
            salida << "(y " << n << " más de tipo " << claveDe(TipoHallazgo(t))
                   << ", que --todos muestra)\n";
    }
    if (informe == Informe::Con) {
        const bool antesHallazgos = !comprobacion.hallazgos.isEmpty()
            || std::any_of(comprobacion.omitidos.cbegin(), comprobacion.omitidos.cend(),
                           [](qint64 n) { return n > 0; });
        if (antesHallazgos)
            salida << '\n';
        escribirInforme(salida, comprobacion.informe);
        escribirFotosDeRespuestas(salida, comprobacion.fotosDeRespuestas);
        salida << '\n';
    }
    salida << plural(comprobacion.errores, QStringLiteral("error"), QStringLiteral("errores"))
           << " y "
           << plural(comprobacion.avisos, QStringLiteral("aviso"), QStringLiteral("avisos"))
           << ".\n";
}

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
