#pragma once

#include "clave.h"
#include "paginasgrandes.h"

#include <QList>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

// Species by name, for a key's reader: an open table of their indices in a
// list, sized once for all of them. A key of a region holds hundreds of
// thousands of species: a node or a copy of a name for each would cost more
// to allocate and reach than the reading itself. Internal to the library.
class IndicePorNombre
{
public:
    explicit IndicePorNombre(qsizetype especies)
    {
        qsizetype huecos = 1024;
        while (huecos < 2 * especies)
            huecos *= 2;
        m_huecos.reserve(size_t(huecos));
        pedirPaginasGrandes(m_huecos.data(), huecos * qsizetype(sizeof(Hueco)));
        m_huecos.assign(size_t(huecos), Hueco{});
    }

    // Not qHash: a general hash of a few words a character costs a reader of
    // hundreds of thousands of names more than the table's look-ups.
    static size_t hashDe(const QString &nombre)
    {
        return std::hash<std::u16string_view>()(
            std::u16string_view(reinterpret_cast<const char16_t *>(nombre.utf16()), size_t(nombre.size())));
    }

    // Each look-up reaches a random place of a table larger than the
    // processor's nearest caches: one that asks for it well ahead, while
    // it looks up others, waits far less.
    void anticipar(size_t hash) const { __builtin_prefetch(&m_huecos[hash & mascara()]); }

    // The index of the species with this name, or -1.
    int buscar(const QString &nombre, size_t hash, const QList<Especie> &especies)
    {
        for (size_t i = hash & mascara();; i = (i + 1) & mascara()) {
            const Hueco &h = m_huecos[i];
            if (h.especie < 0) {
                m_libre = i;
                return -1;
            }
            if (h.marca == marcaDe(hash) && especies[h.especie].nombre == nombre)
                return h.especie;
        }
    }

    // Right after a buscar() that found nothing, with the same hash; no more
    // species than the table was made for.
    void anadir(size_t hash, int especie) { m_huecos[m_libre] = {marcaDe(hash), especie}; }

private:
    // Eight bytes a place, so that more of the table stays in the caches.
    // The hash's high bits tell nearly every name apart without reaching the
    // species; its low bits choose the place.
    struct Hueco {
        quint32 marca = 0;
        int especie = -1;
    };

    static quint32 marcaDe(size_t hash) { return quint32(quint64(hash) >> 32); }
    size_t mascara() const { return m_huecos.size() - 1; }

    std::vector<Hueco> m_huecos;
    size_t m_libre = 0;
};
