/*
 * Writes a key as an SDD XML document into a byte array. sddDeClave builds an EscritorSdd over the
 * key, the options and an output buffer, and escribir emits the whole document in one pass:
 * metadata, then one Dataset with taxon names, categorical characters with their states, optional
 * free-text descriptions, coded descriptions and optional media objects. Elements point at each
 * other by ids built from zero-based indices, so the id functions must agree between the element
 * that declares an id and the one that refers to it. A photo is referred to only when the options
 * give a non-empty path, and MediaObjects is written under the same tests.
 */
#include "sddclave.h"

#include "nombreprograma.h"

#include <QUrl>
#include <QXmlStreamWriter>

namespace {

const QString kEspacioUbif = QStringLiteral("http://rs.tdwg.org/UBIF/2006/");
const QString kEspacioXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// XML 1.0 cannot hold every character a name from a damaged file may have:
// those become U+FFFD, so that the document stays well formed.
QString paraXml(const QString &texto)
{
    QString limpio = texto;
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        const char16_t c = limpio[i].unicode();
        // Tab, newline and carriage return are the only characters below 0x20 that XML 1.0
        // accepts.
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        const bool noCaracter = c == 0xFFFE || c == 0xFFFF;
        bool suelto = false;
        // Each code unit is replaced in place, so the text keeps its length and later indices stay
        // valid.
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate at the very end, or followed by anything but a low one, is
            // unpaired; when it is paired, ++i skips the low half so that half is never judged
            // alone below.
            suelto = i + 1 >= limpio.size() || !limpio[i + 1].isLowSurrogate();
            if (!suelto)
                ++i;
        } else if (QChar::isLowSurrogate(c)) {
            // A low surrogate reached here had no high one before it, since the low half of every
            // valid pair was skipped.
            suelto = true;
        }
        if (control || noCaracter || suelto)
            limpio[i] = QChar::ReplacementCharacter;
    }
    return limpio;
}

// Indices become 1-based ids: characteristic 0 is "c1", species 0 is "t1" and its photo "m1".
// Answer codes are used as they are, so code 2 of characteristic 0 is "c1s2".
QString idCaracter(int i) { return QStringLiteral("c%1").arg(i + 1); }
QString idEstado(int i, int codigo) { return QStringLiteral("c%1s%2").arg(i + 1).arg(codigo); }
QString idTaxon(int e) { return QStringLiteral("t%1").arg(e + 1); }
QString idFoto(int e) { return QStringLiteral("m%1").arg(e + 1); }
// The state's id with an m in front, "mc1s2", which cannot equal a species photo's id such as
// "m1".
QString idFotoRespuesta(int i, int codigo) { return u'm' + idEstado(i, codigo); }

// One instance writes one document. It holds references to the key and the options, which must
// outlive it, and a stream writer that writes into the caller's byte array.
class EscritorSdd
{
public:
    EscritorSdd(const Clave &clave, const OpcionesSdd &opciones, QByteArray &salida)
        : m_clave(clave), m_opciones(opciones), m_xml(&salida)
    {
    }

    void escribir()
    {
        // An indent of one space per level.
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
        m_xml.writeStartDocument();
        // Both namespaces are declared on the next start element, Datasets, and hold for the whole
        // document.
        m_xml.writeDefaultNamespace(kEspacioUbif);
        m_xml.writeNamespace(kEspacioXsi, QStringLiteral("xsi"));
        m_xml.writeStartElement(kEspacioUbif, QStringLiteral("Datasets"));
        // schemaLocation pairs the namespace with the schema's address, separated by a space.
        m_xml.writeAttribute(kEspacioXsi, QStringLiteral("schemaLocation"),
                             kEspacioUbif + u' ' + kEspacioUbif + QStringLiteral("Schema/1.1/SDD.xsd"));
        metadatos();
        m_xml.writeStartElement(QStringLiteral("Dataset"));
        // Every label in the dataset is declared Spanish.
        m_xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("es"));
        // -1 is never a species, so the title gets no photo.
        representacion(m_opciones.titulo, -1);
        taxones();
        caracteres();
        descripcionesEnTexto();
        descripciones();
        fotos();
        m_xml.writeEndElement(); // Dataset
        m_xml.writeEndElement(); // Datasets
        m_xml.writeEndDocument();
    }

private:
    bool tieneFoto(int e) const
    {
        // -1 and any index past the end of fotos count as no photo, so fotos may be shorter than
        // the species list.
        return e >= 0 && e < m_opciones.fotos.size() && !m_opciones.fotos.at(e).isEmpty();
    }

    QString fotoDeRespuesta(int i, int codigo) const
    {
        // value() gives an empty text for a code past the end of the characteristic's list, so the
        // lists may be short or empty.
        return m_opciones.fotosDeRespuestas[size_t(i)].value(codigo);
    }

    bool algunaFotoDeRespuesta() const
    {
        // Used by fotos() to decide whether MediaObjects is written at all.
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
                if (!fotoDeRespuesta(i, codigo).isEmpty())
                    return true;
            }
        }
        return false;
    }

    void metadatos()
    {
        // An invalid time, such as a default-constructed QDateTime, means the current time, so two
        // exports without one differ in this attribute.
        const QDateTime creado = m_opciones.creado.isValid() ? m_opciones.creado
                                                             : QDateTime::currentDateTime();
        m_xml.writeStartElement(QStringLiteral("TechnicalMetadata"));
        m_xml.writeAttribute(QStringLiteral("created"), creado.toString(Qt::ISODate));
        m_xml.writeEmptyElement(QStringLiteral("Generator"));
        m_xml.writeAttribute(QStringLiteral("name"), QStringLiteral("tarnelo-editor"));
        m_xml.writeAttribute(QStringLiteral("version"), QString::fromLatin1(kVersionPrograma));
        m_xml.writeEndElement();
    }

    // A Label, and the species' photograph when foto is a species with one.
    void representacion(const QString &etiqueta, int foto)
    {
        representacionConFoto(etiqueta, tieneFoto(foto) ? idFoto(foto) : QString());
    }

    // A Label, and a reference to the MediaObject idFoto unless it is empty.
    void representacionConFoto(const QString &etiqueta, const QString &idFoto)
    {
        m_xml.writeStartElement(QStringLiteral("Representation"));
        m_xml.writeTextElement(QStringLiteral("Label"), paraXml(etiqueta));
        if (!idFoto.isEmpty()) {
            m_xml.writeEmptyElement(QStringLiteral("MediaObject"));
            m_xml.writeAttribute(QStringLiteral("ref"), idFoto);
        }
        m_xml.writeEndElement();
    }

    void taxones()
    {
        m_xml.writeStartElement(QStringLiteral("TaxonNames"));
        for (int e = 0; e < m_clave.numEspecies(); ++e) {
            m_xml.writeStartElement(QStringLiteral("TaxonName"));
            m_xml.writeAttribute(QStringLiteral("id"), idTaxon(e));
            // The species photo's reference points at the id idFoto(e), which fotos() declares
            // under the same tieneFoto(e) test.
            representacion(m_clave.especie(e).nombre, e);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void caracteres()
    {
        m_xml.writeStartElement(QStringLiteral("Characters"));
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            const Caracteristica &c = caracteristicas()[size_t(i)];
            m_xml.writeStartElement(QStringLiteral("CategoricalCharacter"));
            m_xml.writeAttribute(QStringLiteral("id"), idCaracter(i));
            representacion(c.titulo.trimmed(), -1);
            m_xml.writeStartElement(QStringLiteral("States"));
            // numRespuestas(i) gives how many codes, from 0, the characteristic has.
            for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
                m_xml.writeStartElement(QStringLiteral("StateDefinition"));
                m_xml.writeAttribute(QStringLiteral("id"), idEstado(i, codigo));
                // Labels are shifted by one: code 0 reads respuestas.at(1), so entry 0 is not a
                // state. The picture reference is written under the same test that fotos()
                // applies.
                representacionConFoto(c.respuestas.at(codigo + 1),
                                      fotoDeRespuesta(i, codigo).isEmpty()
                                          ? QString()
                                          : idFotoRespuesta(i, codigo));
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement(); // States
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // A species past the end of descripciones reads as empty, that is, as having no sheet.
    QString descripcion(int e) const { return m_opciones.descripciones.value(e); }

    void alcance(int e)
    {
        // Ties a description to its taxon through the TaxonName's id.
        m_xml.writeStartElement(QStringLiteral("Scope"));
        m_xml.writeEmptyElement(QStringLiteral("TaxonName"));
        m_xml.writeAttribute(QStringLiteral("ref"), idTaxon(e));
        m_xml.writeEndElement();
    }

    // The sheets, free text about their species, which SDD keeps beside the
    // coded descriptions without reading anything into them.
    void descripcionesEnTexto()
    {
        // Checked first, so that a key without a single sheet gets no empty
        // NaturalLanguageDescriptions element.
        bool alguna = false;
        for (int e = 0; e < m_clave.numEspecies(); ++e)
            alguna = alguna || !descripcion(e).isEmpty();
        if (!alguna)
            return;
        m_xml.writeStartElement(QStringLiteral("NaturalLanguageDescriptions"));
        for (int e = 0; e < m_clave.numEspecies(); ++e) {
            if (descripcion(e).isEmpty())
                continue;
            m_xml.writeStartElement(QStringLiteral("NaturalLanguageDescription"));
            // The number is the species', not a count of sheets: species 2 (N3) keeps its id even
            // when species 0 and 1 have none.
            m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("N%1").arg(e + 1));
            representacion(m_clave.especie(e).nombre, -1);
            alcance(e);
            m_xml.writeStartElement(QStringLiteral("NaturalLanguageData"));
            m_xml.writeTextElement(QStringLiteral("Text"), paraXml(descripcion(e)));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void descripciones()
    {
        m_xml.writeStartElement(QStringLiteral("CodedDescriptions"));
        for (int e = 0; e < m_clave.numEspecies(); ++e) {
            const Especie &especie = m_clave.especie(e);
            m_xml.writeStartElement(QStringLiteral("CodedDescription"));
            m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("D%1").arg(e + 1));
            representacion(especie.nombre, e);
            alcance(e);
            m_xml.writeStartElement(QStringLiteral("SummaryData"));
            // For each characteristic, a bit mask of the answers this species shows: bit codigo
            // set means that state applies.
            const RespuestasPorCaracteristica respuestas = especie.respuestas();
            for (int i = 0; i < kNumCaracteristicas; ++i) {
                // A Categorical is written for every characteristic, with no State inside when no
                // bit is set.
                m_xml.writeStartElement(QStringLiteral("Categorical"));
                m_xml.writeAttribute(QStringLiteral("ref"), idCaracter(i));
                for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
                    // For example, mask 5 (bits 0 and 2) on characteristic 0 writes State refs
                    // "c1s0" and "c1s2".
                    if (!(respuestas[size_t(i)] & (1u << codigo)))
                        continue;
                    m_xml.writeEmptyElement(QStringLiteral("State"));
                    m_xml.writeAttribute(QStringLiteral("ref"), idEstado(i, codigo));
                }
                m_xml.writeEndElement();
            }
            m_xml.writeEndElement(); // SummaryData
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void fotos()
    {
        // A picture is written below exactly when an earlier Representation referred to it,
        // because both use tieneFoto and a non-empty fotoDeRespuesta. Each reference therefore
        // finds its id.
        bool alguna = algunaFotoDeRespuesta();
        for (int e = 0; e < m_clave.numEspecies(); ++e)
            alguna = alguna || tieneFoto(e);
        if (!alguna)
            return;
        m_xml.writeStartElement(QStringLiteral("MediaObjects"));
        // Species photos come first, then answer pictures by characteristic and code.
        for (int e = 0; e < m_clave.numEspecies(); ++e) {
            if (tieneFoto(e))
                objetoImagen(idFoto(e), m_clave.especie(e).nombre, m_opciones.fotos.at(e));
        }
        for (int i = 0; i < kNumCaracteristicas; ++i) {
            const Caracteristica &c = caracteristicas()[size_t(i)];
            for (int codigo = 0; codigo < numRespuestas(i); ++codigo) {
                const QString foto = fotoDeRespuesta(i, codigo);
                if (!foto.isEmpty())
                    objetoImagen(idFotoRespuesta(i, codigo),
                                 c.titulo.trimmed() + QStringLiteral(": ")
                                     + c.respuestas.at(codigo + 1),
                                 foto);
            }
        }
        m_xml.writeEndElement();
    }

    // One picture file, by its path relative to the key's folder.
    void objetoImagen(const QString &id, const QString &etiqueta, const QString &ruta)
    {
        m_xml.writeStartElement(QStringLiteral("MediaObject"));
        m_xml.writeAttribute(QStringLiteral("id"), id);
        representacion(etiqueta, -1);
        m_xml.writeTextElement(QStringLiteral("Type"), QStringLiteral("Image"));
        m_xml.writeEmptyElement(QStringLiteral("Source"));
        // Set as a path only, so toEncoded percent-escapes what a URL cannot hold and the
        // reference stays relative: "imgs/Tarnelo x.jpg" becomes "imgs/Tarnelo%20x.jpg".
        QUrl enlace;
        enlace.setPath(ruta);
        m_xml.writeAttribute(QStringLiteral("href"), QString::fromLatin1(enlace.toEncoded()));
        m_xml.writeEndElement();
    }

    const Clave &m_clave;
    const OpcionesSdd &m_opciones;
    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray sddDeClave(const Clave &clave, const OpcionesSdd &opciones)
{
    QByteArray salida;
    // The writer is a temporary that has finished with salida once escribir returns, so the
    // returned buffer holds the complete document.
    EscritorSdd(clave, opciones, salida).escribir();
    return salida;
}
