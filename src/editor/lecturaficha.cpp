#include "lecturaficha.h"

#include "cargarficha.h"

motor::FichaLeida leerFichaDe(const AlmacenAdjuntos &fichas, const QString &especie)
{
    if (!fichas.enMemoria(especie))
        return cargarFichaDe(fichas.ruta(especie));
    const QByteArray bytes = fichas.leer(especie).value_or(QByteArray());
    return motor::leerFicha(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

EstadoAdjunto bytesDeFicha(const motor::Ficha &ficha)
{
    return ficheroDeFicha(ficha);
}

FichasCsv fichasDelDocumento(const AlmacenAdjuntos &fichas, const Clave &clave)
{
    FichasCsv deClave;
    for (const Especie &e : clave.especies()) {
        if (!fichas.existe(e.nombre))
            continue;
        if (motor::Ficha ficha = leerFichaDe(fichas, e.nombre).ficha; ficha != motor::Ficha())
            deClave.insert(e.nombre, std::move(ficha));
    }
    return deClave;
}

void importarFichas(AlmacenAdjuntos &fichas, CambiosAdjunto &cambios, const FichasCsv &deCsv)
{
    for (auto f = deCsv.cbegin(); f != deCsv.cend(); ++f) {
        if (fichas.ruta(f.key()).isEmpty())
            continue;
        const motor::Ficha actual = leerFichaDe(fichas, f.key()).ficha;
        motor::Ficha nueva = actual;
        ponerDatosDeCsv(nueva, *f);
        if (nueva != actual)
            fichas.poner(cambios, f.key(), bytesDeFicha(nueva));
    }
}
