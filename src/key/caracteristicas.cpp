/*
 * Holds the key's fixed table of characteristics and turns the answer texts the window shows into
 * a pattern with one code character for each characteristic. construirPatron walks the table in
 * its order; for each entry it takes the shown text at that entry's position, and codigoDe finds
 * that text's index among the entry's answers. codigoDeIndice then turns the index into the code.
 */
#include "caracteristicas.h"

QChar Caracteristica::codigoDeIndice(qsizetype indice)
{
    // Index 0, the kSinRespuesta slot, gives kCodigoSinRespuesta; any other index k gives the
    // digit k-1, so index 3 gives '2' and the eighth answer of the first entry (index 7) gives
    // '6'.
    return indice == 0 ? kCodigoSinRespuesta : QChar(u'0' + char16_t(indice - 1));
}

std::optional<QChar> Caracteristica::codigoDe(const QString &textoMostrado) const
{
    const qsizetype indice = respuestas.indexOf(textoMostrado);
    // A text that is none of this entry's answers has no code, and construirPatron then adds
    // nothing for it.
    if (indice < 0)
        return std::nullopt;
    return codigoDeIndice(indice);
}

const std::array<Caracteristica, kNumCaracteristicas> &caracteristicas()
{
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // thread-safe.
    static const std::array<Caracteristica, kNumCaracteristicas> tabla{{
        {1, QStringLiteral("Combo1"), QStringLiteral("Label1"),
         QStringLiteral("Color de la cutícula en los ejemplares adultos"),
         {kSinRespuesta,
          QStringLiteral("Blanco, blanco con tonos rosados, gris o crema"),
          QStringLiteral("Marrón, pardo u ocre"),
          QStringLiteral("Rosado o rojo"),
          QStringLiteral("Gris amarillento o gris verdoso, con tonos rojo violáceos"),
          QStringLiteral("Rosado anaranjado o rojo cobrizo"),
          QStringLiteral("Amarillo"),
          QStringLiteral("Grís oliváceo o beige verdoso")}},
        {2, QStringLiteral("Combo2"), QStringLiteral("Label2"),
         QStringLiteral("Color del pie"),
         {kSinRespuesta,
          QStringLiteral("Pardo, ocre, blanco o marrón con tonos blancos"),
          QStringLiteral("Rojo, rosa o rojo sobre amarillo"),
          QStringLiteral("Rojo y amarillo en la base"),
          QStringLiteral("Amarillo"),
          QStringLiteral("Amarillo y rojo o rosa en la base"),
          QStringLiteral("Amarillo y marrón"),
          QStringLiteral("Amarillo, blanco o rosa en el medio y rojo en la base")}},
        {3, QStringLiteral("Combo3"), QStringLiteral("Label3"),
         QStringLiteral("Pie reticulado"),
         {kSinRespuesta,
          QStringLiteral("Enteramente"),
          QStringLiteral("Sólo en alguna parte"),
          QStringLiteral("Sin retículo")}},
        {4, QStringLiteral("Combo4"), QStringLiteral("Label4"),
         QStringLiteral("Color de los poros en los ejemplares adultos "),
         {kSinRespuesta,
          QStringLiteral("Amarillo o amarillo verdoso"),
          QStringLiteral("Amarillo manchado de rojo, rojo anaranjado o rojo")}},
        {5, QStringLiteral("Combo6"), QStringLiteral("Label6"),
         QStringLiteral("Al corte, ¿la carne cambia de color?"),
         {kSinRespuesta,
          QStringLiteral("Sí, intensamente"),
          QStringLiteral("Sí, ligeramente"),
          QStringLiteral("Nada")}},
        {6, QStringLiteral("Combo7"), QStringLiteral("Label7"),
         QStringLiteral("Color de la carne"),
         {kSinRespuesta,
          QStringLiteral("Blanco"),
          QStringLiteral("Amarillento o amarillo")}},
    }};
    return tabla;
}

QString construirPatron(const TextosMostrados &textos)
{
    QString patron;
    for (const Caracteristica &c : caracteristicas()) {
        // posicion is 1-based. A text with no code leaves its place out rather than filling it, so
        // the codes after it move one place left and the pattern comes out shorter than the table.
        if (const auto codigo = c.codigoDe(textos[c.posicion - 1]))
            patron += *codigo;
    }
    return patron;
}
