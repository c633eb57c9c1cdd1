#include "caracteristicas.h"
#include "entorno.h"

#include <QFile>
#include <QProcess>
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

QString leerReadme()
{
    QFile readme(QStringLiteral(TARNELO_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(readme.readAll());
}

// The README's text between <!-- marca… --> and <!-- /marca -->, markers
// left out; empty when they are not there.
QString entreMarcas(const QString &texto, const QString &marca)
{
    const QString apertura = QStringLiteral("<!-- %1").arg(marca);
    const QString cierre = QStringLiteral("<!-- /%1 -->").arg(marca);
    const qsizetype inicio = texto.indexOf(apertura);
    const qsizetype fin = texto.indexOf(cierre);
    if (inicio < 0 || fin < inicio)
        return {};
    const qsizetype contenido = texto.indexOf(u'\n', inicio) + 1;
    return texto.sliced(contenido, fin - contenido);
}

} // namespace

// What the README shows of the program and its checker is what they say: the
// table of codes that data authors write their files from, and the checker's
// report on the sample key.
class TestReadme : public QObject
{
    Q_OBJECT

private slots:
    void tablaDeCodigosIgualALaDelPrograma()
    {
        const QString tabla = entreMarcas(leerReadme(), "tabla-de-codigos");
        QVERIFY(!tabla.isEmpty());

        QStringList filas;
        const QStringList lineas = tabla.split(u'\n');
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

    // The block shows a command and what it prints: the real checker, run
    // that way in the build's program folder with the sample key.
    void informeDeMuestraIgualAlDelChecker()
    {
        const QString bloque = entreMarcas(leerReadme(), "informe-de-muestra");
        const QString orden = "$ ./tarnelo-check\n";
        QVERIFY2(bloque.startsWith("```text\n" + orden) && bloque.endsWith("```\n"),
                 qPrintable(bloque.left(200)));
        const QString mostrado = bloque.sliced(8 + orden.size()).chopped(4);

        const entorno::CarpetasPrivadas privadas;
        QProcess checker;
        checker.setProcessEnvironment(entorno::entornoCon(privadas, {}).deUnProceso());
        checker.setWorkingDirectory(TARNELO_PROGRAM_DIR);
        checker.start(TARNELO_CHECK, {});
        QVERIFY(checker.waitForFinished());
        QCOMPARE(checker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(checker.exitCode(), 0);
        QCOMPARE(mostrado, QString::fromUtf8(checker.readAllStandardOutput()));
    }
};

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
