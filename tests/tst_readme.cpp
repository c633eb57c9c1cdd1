#include "caracteristicas.h"

#include <QFile>
#include <QTest>

namespace {

// A table row as its cells, without the spaces around them: Markdown drops a
// cell's edge spaces, so a caption's trailing space cannot show there.
QString celdas(const QString &fila)
{
    QStringList partes = fila.split(u'|');
    for (QString &parte : partes)
        parte = parte.trimmed();
    return partes.join(u'|');
}

} // namespace

// The README's table of codes is what data authors write their files from: it
// must say exactly what the program's own table says.
class TestReadme : public QObject
{
    Q_OBJECT

private slots:
    void tablaDeCodigosIgualALaDelPrograma()
    {
        QFile readme(QStringLiteral(TARNELO_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString texto = QString::fromUtf8(readme.readAll());
        const qsizetype inicio = texto.indexOf("<!-- tabla-de-codigos");
        const qsizetype fin = texto.indexOf("<!-- /tabla-de-codigos -->");
        QVERIFY(inicio >= 0 && fin > inicio);

        QStringList filas;
        const QStringList lineas = texto.sliced(inicio, fin - inicio).split(u'\n');
        for (const QString &linea : lineas) {
            if (linea.startsWith(u"| ") && linea.size() > 2 && linea.at(2).isDigit())
                filas.append(celdas(linea));
        }

        QStringList esperadas;
        for (const Caracteristica &c : caracteristicas()) {
            for (qsizetype i = 0; i < c.respuestas.size(); ++i) {
                const QString pregunta = i == 0 ? c.titulo : QString();
                esperadas.append(celdas(QStringLiteral("| %1 | %2 | %3 | `%4` |")
                                            .arg(c.posicion)
                                            .arg(pregunta, c.respuestas[i],
                                                 QString(Caracteristica::codigoDeIndice(i)))));
            }
        }
        QCOMPARE(filas, esperadas);
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
