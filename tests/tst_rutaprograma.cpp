/*
 * Checks rutaConSeparador, which ends a folder path with "/" unless it already ends in "/" or is a
 * drive root such as "C:\", and RutaPrograma, which must equal the executable's folder with a
 * trailing "/".
 */
#include "rutaprograma.h"

#include <QCoreApplication>
#include <QTest>

class TestRutaPrograma : public QObject
{
    Q_OBJECT

private slots:
    void separadorAnadido_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("esperada");

        QTest::newRow("a Linux folder gets a slash") << "/usr/lib/tarnelo" << "/usr/lib/tarnelo/";
        QTest::newRow("the root folder is used unchanged") << "/" << "/";
        QTest::newRow("a folder with spaces and accents keeps them")
            << "/home/ana/Setas Álava" << "/home/ana/Setas Álava/";
        // Drive roots of any letter and case are kept as given, backslash included.
        QTest::newRow("a listed drive root is used unchanged") << "C:\\" << "C:\\";
        QTest::newRow("a lower-case drive root is used unchanged") << "h:\\" << "h:\\";
        QTest::newRow("any other drive root is used unchanged too") << "Z:\\" << "Z:\\";
        // The separator added is "/" even after a backslash path: "C:\Tarnelo" gives
        // "C:\Tarnelo/".
        QTest::newRow("a Windows folder gets a separator") << "C:\\Tarnelo" << "C:\\Tarnelo/";
        QTest::newRow("a folder that ends with a slash is used unchanged")
            << "C:/Tarnelo/" << "C:/Tarnelo/";
    }
    void separadorAnadido()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, esperada);
        QCOMPARE(rutaConSeparador(carpeta), esperada);
    }

    void esLaCarpetaDelEjecutable()
    {
        QCOMPARE(RutaPrograma(), QCoreApplication::applicationDirPath() + u'/');
    }
};

QTEST_GUILESS_MAIN(TestRutaPrograma)
#include "tst_rutaprograma.moc"
