/*
 * Lists the problems found in the key. First comes one error row for each species with unanswered
 * characteristics, then each of the checker's findings, each with an error or warning icon. Beside
 * the list, m_lugares keeps each row's place in the key, and activating a row emits lugarPedido
 * with that place. Above the list, a summary counts the errors (the checker's plus the unanswered
 * species) and the warnings. setComprobando and setFotosDecodificadas only rewrite that summary
 * from m_textoResumen, the text mostrar last built, and grey or restore the list's text. While
 * revision still has photographs to decode, the summary adds how many are done.
 */
#include "panelcomprobaciones.h"

#include "caracteristicas.h"
#include "texto.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

PanelComprobaciones::PanelComprobaciones(QWidget *padre)
    : QWidget(padre), m_resumen(new QLabel(this)), m_lista(new QListWidget(this))
{
    setObjectName(QStringLiteral("panelComprobaciones"));
    m_lista->setObjectName(QStringLiteral("listaHallazgos"));
    m_lista->setAccessibleName(QStringLiteral("Comprobaciones"));
    m_lista->setUniformItemSizes(true);
    m_resumen->setObjectName(QStringLiteral("resumenComprobaciones"));
    m_resumen->setTextFormat(Qt::PlainText);
    m_resumen->setBuddy(m_lista);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_resumen);
    capas->addWidget(m_lista, 1);
    // m_lugares is filled in the same order as the rows, so a row's index is also its place's
    // index.
    connect(m_lista, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int fila = m_lista->row(item);
        if (fila >= 0 && fila < m_lugares.size())
            emit lugarPedido(m_lugares.at(fila));
    });
}

void PanelComprobaciones::mostrar(const RevisionClave &revision, const Clave &clave)
{
    const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon aviso = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int fila = m_lista->currentRow();
    m_lista->clear();
    m_lugares.clear();
    int sinResponder = 0;
    for (int e = 0; e < clave.numEspecies(); ++e) {
        const Especie &especie = clave.especie(e);
        // A species whose characteristics are all answered adds no row.
        if (especie.sinResponder == 0)
            continue;
        QStringList sin;
        for (int c = 0; c < kNumCaracteristicas; ++c) {
            if (especie.sinRespuesta(c))
                sin << caracteristicas()[std::size_t(c)].titulo.simplified();
        }
        auto *item = new QListWidgetItem(
            QStringLiteral("«%1» sin responder: %2; no se puede guardar así")
                .arg(texto::paraMostrar(especie.nombre), sin.join(QStringLiteral(", "))),
            m_lista);
        item->setIcon(error);
        // The place is the species itself, by its index e.
        m_lugares.append({LugarEnClave::Tipo::Especie, e});
        ++sinResponder;
    }
    for (const HallazgoEnClave &h : revision.hallazgos) {
        // A message quotes its species' name, which a broken file can make
        // megabytes long: no more of it than a window shows.
        auto *item = new QListWidgetItem(texto::paraMostrar(enFormaDeCompilador(h.hallazgo)), m_lista);
        item->setToolTip(item->text());
        // Any finding that is not an error gets the warning icon.
        item->setIcon(h.hallazgo.gravedad() == Gravedad::Error ? error : aviso);
        m_lugares.append(h.lugar);
    }
    // The current row is kept while the list still has rows, clamped to the last one: row 7 of a
    // list now five long becomes row 4. If no row was current, none is chosen.
    if (fila >= 0 && m_lista->count() > 0)
        m_lista->setCurrentRow(qMin(fila, m_lista->count() - 1));
    // Unanswered species count as errors in the summary: 2 errors from the checker and 3
    // unanswered species count as 5.
    const qint64 errores = revision.errores + sinResponder;
    m_textoResumen = errores == 0 && revision.avisos == 0
        ? QStringLiteral("&Comprobaciones: ningún error ni aviso.")
        : QStringLiteral("&Comprobaciones: %1, %2.")
              .arg(texto::cantidad(errores, QStringLiteral("error"), QStringLiteral("errores")),
                   texto::cantidad(revision.avisos, QStringLiteral("aviso"), QStringLiteral("avisos")));
    // Each mostrar restarts the photograph count at zero out of the number revision lists as
    // undecoded.
    m_fotosSinDecodificar = int(revision.fotosSinDecodificar.size());
    m_fotosDecodificadas = 0;
    setComprobando(false);
}

void PanelComprobaciones::setFotosDecodificadas(int hechas)
{
    m_fotosDecodificadas = hechas;
    // Keeps the current state. While checking, the new count shows only once checking ends.
    setComprobando(m_comprobando);
}

void PanelComprobaciones::setComprobando(bool comprobando)
{
    m_comprobando = comprobando;
    // chopped(1) drops the summary's final full stop, so "…, 1 aviso." goes on as "…, 1 aviso por
    // ahora; comprobando las fotografías… (n de m)".
    if (comprobando)
        ponerResumen(QStringLiteral("&Comprobando… (lo que sigue es de antes del último cambio)"));
    else if (m_fotosSinDecodificar > 0)
        // What is shown holds no photograph's finding yet.
        ponerResumen(m_textoResumen.chopped(1)
                     + QStringLiteral(" por ahora; comprobando las fotografías… (%1 de %2)")
                           .arg(texto::numero(m_fotosDecodificadas), texto::numero(m_fotosSinDecodificar)));
    else
        ponerResumen(m_textoResumen);
    // Out of date: greyed, but still there to be walked through.
    QPalette paleta = m_lista->palette();
    // The colour is taken from the panel's own palette, using the Disabled group while checking.
    paleta.setBrush(QPalette::Text, palette().brush(comprobando ? QPalette::Disabled : QPalette::Active,
                                                    QPalette::Text));
    m_lista->setPalette(paleta);
}

void PanelComprobaciones::ponerResumen(const QString &texto)
{
    m_resumen->setText(texto);
    // Read out without the mnemonic's mark, the photographs' progress too.
    m_resumen->setAccessibleName(QString(texto).remove(QLatin1Char('&')));
}
