// Starts the real program, copied with a code file into a folder of its own,
// from another working folder, on an X server of the test's own (Xvfb), and
// watches its windows there with xdotool. Every process it starts gets an
// environment of the test's own (entorno.h): the program measures the same
// sizes from a console as from a desktop with its own scale and session bus.
#include "entorno.h"
#include "nombreprograma.h"
#include "rutaprograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>

namespace {

const QString &kTituloVentana = kNombreYVersion;

// What a row prepares before the program starts.
enum class Antes { Nada, CopiaMuerta, SinCarpetaDeEjecucion, SinDondeBloquear };

constexpr int kEspera = 15000; // ms: a slow machine under load still gets there

// Every process the test starts dies with it, even when the test itself is
// killed half-way (a watchdog, a crash): nothing is left running.
void morirConElPadre(QProcess &proceso)
{
    proceso.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Polls until the condition holds, for at most kEspera of wall-clock time.
bool esperar(const std::function<bool()> &condicion)
{
    const QDeadlineTimer plazo(kEspera);
    while (!condicion()) {
        if (plazo.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// An X server on a display number that it picks itself (-displayfd), so that
// tests running side by side never race for one.
class ServidorX
{
public:
    explicit ServidorX(const entorno::CarpetasPrivadas &carpetas)
    {
        morirConElPadre(m_xvfb);
        m_xvfb.setProcessEnvironment(entorno::entornoCon(carpetas, {}).deUnProceso());
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten",
                              "tcp"});
        if (!m_xvfb.waitForStarted())
            return;
        esperar([this] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; });
        const QByteArray numero = m_xvfb.readLine().trimmed();
        if (!numero.isEmpty())
            m_pantalla = ":" + QString::fromLatin1(numero);
    }
    ~ServidorX()
    {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished())
            m_xvfb.kill();
    }
    QString pantalla() const { return m_pantalla; }

private:
    QProcess m_xvfb;
    QString m_pantalla;
};

// The test's own runtime and temporary folders, and the DISPLAY of its X server.
const entorno::CarpetasPrivadas *g_carpetas = nullptr;
QString g_pantalla;

// What a process finds on the test's X server: the program itself, or
// xdotool, which watches it.
entorno::Entorno entornoEnLaPantalla()
{
    return entorno::entornoCon(*g_carpetas, QStringLiteral("xcb"), g_pantalla);
}

// What an X utility prints about the test's X server.
QString utilidadX(const QString &programa, const QStringList &argumentos)
{
    QProcess proceso;
    morirConElPadre(proceso);
    proceso.setProcessEnvironment(entornoEnLaPantalla().deUnProceso());
    proceso.start(programa, argumentos);
    proceso.waitForFinished();
    // Only the line end goes: a window title keeps its spaces.
    QString salida = QString::fromUtf8(proceso.readAllStandardOutput());
    if (salida.endsWith('\n'))
        salida.chop(1);
    return salida;
}

QString xdotool(const QStringList &argumentos)
{
    return utilidadX("xdotool", argumentos);
}

// The window that has the focus, and the one on top of all others, as
// xdotool numbers windows.
QString ventanaActiva()
{
    return xdotool({"getactivewindow"});
}
QString ventanaDeArriba()
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x…, 0x…", bottom first.
    const QString pila = utilidadX("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    bool bien = false;
    const qulonglong id = pila.section(", ", -1).section("# ", -1).trimmed().toULongLong(&bien, 16);
    return bien ? QString::number(id) : QString();
}

// The class of a window (the second word of WM_CLASS), which docks match
// with a menu entry's StartupWMClass.
QString claseDeVentana(const QString &id)
{
    return utilidadX("xprop", {"-id", id, "WM_CLASS"}).section('"', 3, 3);
}

QString claseDelMenu()
{
    QFile entrada(TARNELO_SOURCE_DIR "/packaging/org.tarnelo.Tarnelo.desktop");
    if (!entrada.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QByteArray &linea : entrada.readAll().split('\n')) {
        if (linea.startsWith("StartupWMClass="))
            return QString::fromUtf8(linea.sliced(15));
    }
    return {};
}

// A desktop of the test's own while it lives: another X server with a
// window manager (openbox), which minimises, stacks and gives the focus as
// a user's desktop does. The test's xdotool and copies go there meanwhile.
class EscritorioConGestor
{
public:
    EscritorioConGestor() : m_anterior(g_pantalla)
    {
        g_pantalla = m_servidor.pantalla();
        if (g_pantalla.isEmpty())
            return;
        morirConElPadre(m_gestor);
        m_gestor.setProcessEnvironment(entornoEnLaPantalla().deUnProceso());
        m_gestor.start("openbox", {"--config-file", "/dev/null"});
        m_listo = m_gestor.waitForStarted() && esperar([] {
            return utilidadX("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("# 0x");
        });
    }
    ~EscritorioConGestor()
    {
        m_gestor.terminate();
        if (!m_gestor.waitForFinished())
            m_gestor.kill();
        g_pantalla = m_anterior;
    }
    bool listo() const { return m_listo; }

private:
    ServidorX m_servidor{*g_carpetas};
    QProcess m_gestor;
    QString m_anterior;
    bool m_listo = false;
};

// Where the running copy's window is when a second copy starts.
enum class Situacion { PrincipalMinimizada, FotoMinimizada, PrincipalTapada, PrimeraParada };

// A copy of the program in a program folder of its own, with its own runtime
// and temporary folders for the single-copy lock.
class CarpetaDelPrograma
{
public:
    CarpetaDelPrograma()
    {
        m_programa = QDir(m_carpeta.path()).filePath("tarnelo");
        m_valida = m_carpeta.isValid() && m_trabajo.isValid() && m_privadas.esValida()
            && QFile::copy(TARNELO_EJECUTABLE, m_programa);
    }
    bool esValida() const { return m_valida; }
    bool ponerCodigos(const QByteArray &bytes = "000000 Tarnelo alfa\r\n") const
    {
        QFile codigos(QDir(m_carpeta.path()).filePath(kFicheroCodigos));
        return codigos.open(QIODevice::WriteOnly) && codigos.write(bytes) == bytes.size();
    }
    // A working folder that holds a code file of its own: the program must
    // not take it for the one beside it.
    bool ponerCodigosEnLaCarpetaDeTrabajo() const
    {
        QFile codigos(QDir(m_trabajo.path()).filePath(kFicheroCodigos));
        return codigos.open(QIODevice::WriteOnly) && codigos.write("000000 Otro\r\n") > 0;
    }
    QString programa() const { return m_programa; }
    QString trabajo() const { return m_trabajo.path(); }
    QString bloqueo() const { return QDir(ejecucion()).filePath("tarnelo.lock"); }
    QString ejecucion() const { return m_ejecucionPedida.value_or(m_privadas.ejecucion()); }
    QString temporal() const { return m_temporalPedida.value_or(m_privadas.temporal()); }
    // Gives the copies a runtime folder (XDG_RUNTIME_DIR) and a temporary
    // folder (TMPDIR), where Qt looks when the runtime folder will not do, at
    // these paths inside the test's own folder; neither is made here.
    QString pedirEjecucionEn(const QString &relativa, const QString &temporalRelativa)
    {
        m_ejecucionPedida = QDir(m_privadas.raiz()).filePath(relativa);
        m_temporalPedida = QDir(m_privadas.raiz()).filePath(temporalRelativa);
        return *m_ejecucionPedida;
    }
    entorno::Entorno entornoDeLasCopias() const
    {
        entorno::Entorno delPrograma = entornoEnLaPantalla();
        delPrograma.ejecucion = ejecucion();
        delPrograma.temporal = temporal();
        return delPrograma;
    }

private:
    QTemporaryDir m_carpeta, m_trabajo;
    entorno::CarpetasPrivadas m_privadas;
    std::optional<QString> m_ejecucionPedida, m_temporalPedida;
    QString m_programa;
    bool m_valida = false;
};

// One running copy of the program, ended when the test is done with it.
class Copia
{
public:
    explicit Copia(const CarpetaDelPrograma &carpeta)
    {
        m_proceso.setProcessEnvironment(carpeta.entornoDeLasCopias().deUnProceso());
        m_proceso.setWorkingDirectory(carpeta.trabajo());
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        morirConElPadre(m_proceso);
        m_proceso.start(carpeta.programa(), {});
    }
    ~Copia()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill();
            m_proceso.waitForFinished();
        }
    }

    bool arrancada() { return m_proceso.waitForStarted(); }
    // Stops and resumes the copy as a debugger or a frozen machine would.
    void parar() const { ::kill(pid_t(pid()), SIGSTOP); }
    void seguir() const { ::kill(pid_t(pid()), SIGCONT); }
    bool enMarcha() const { return m_proceso.state() == QProcess::Running; }
    qint64 pid() const { return m_proceso.processId(); }

    // The titles of this copy's windows that are on the screen. Windows
    // without a title are not ones a user could see as windows.
    QStringList ventanasVisibles() const { return titulos(identificadores(true)); }
    // Also those that were created and never shown, or shown and hidden.
    QStringList ventanasCreadas() const { return titulos(identificadores(false)); }

    QStringList titulos(const QStringList &identificadores) const
    {
        QStringList titulos;
        for (const QString &id : identificadores) {
            const QString titulo = xdotool({"getwindowname", id});
            if (!titulo.isEmpty())
                titulos << titulo;
        }
        return titulos;
    }
    QString ventanaVisible(const QString &titulo) const
    {
        for (const QString &id : identificadores(true))
            if (xdotool({"getwindowname", id}) == titulo)
                return id;
        return {};
    }
    QRect geometria(const QString &id) const
    {
        QRect rect;
        for (const QString &linea : xdotool({"getwindowgeometry", "--shell", id}).split('\n')) {
            const QString valor = linea.section('=', 1);
            if (linea.startsWith("X="))
                rect.moveLeft(valor.toInt());
            else if (linea.startsWith("Y="))
                rect.moveTop(valor.toInt());
            else if (linea.startsWith("WIDTH="))
                rect.setWidth(valor.toInt());
            else if (linea.startsWith("HEIGHT="))
                rect.setHeight(valor.toInt());
        }
        return rect;
    }
    // Closes a message box as a user would: the box has the focus, Enter
    // presses its OK button.
    void cerrarCaja(const QString &id) const { teclear(id, {"Return"}); }
    // Keys as a user types them into that window, which gets the focus first.
    void teclear(const QString &id, const QStringList &teclas) const
    {
        xdotool({"windowfocus", "--sync", id});
        xdotool(QStringList{"key"} + teclas);
    }
    // Ends the copy as a crash would, leaving its lock file behind.
    void matar()
    {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
    bool terminada(int &estado)
    {
        if (!m_proceso.waitForFinished(kEspera))
            return false;
        estado = m_proceso.exitStatus() == QProcess::NormalExit ? m_proceso.exitCode() : -1;
        return true;
    }

private:
    QStringList identificadores(bool soloVisibles) const
    {
        QStringList argumentos{"search", "--all", "--pid", QString::number(pid())};
        if (soloVisibles)
            argumentos << "--onlyvisible";
        // The empty pattern comes last: it matches every title.
        argumentos << "--name" << "";
        return xdotool(argumentos).split('\n', Qt::SkipEmptyParts);
    }

    QProcess m_proceso;
};

} // namespace

Q_DECLARE_METATYPE(Antes)
Q_DECLARE_METATYPE(Situacion)

class TestPrograma : public QObject
{
    Q_OBJECT

    entorno::CarpetasPrivadas m_carpetas;
    std::unique_ptr<ServidorX> m_servidor;

private slots:
    void initTestCase()
    {
        QVERIFY(m_carpetas.esValida());
        g_carpetas = &m_carpetas;
        m_servidor = std::make_unique<ServidorX>(m_carpetas);
        g_pantalla = m_servidor->pantalla();
        QVERIFY2(!g_pantalla.isEmpty(), "Xvfb did not start: bash tools/dependencias.sh probar");
        QVERIFY2(!xdotool({"version"}).isEmpty(), "xdotool is missing: bash tools/dependencias.sh probar");
    }
    void cleanupTestCase() { m_servidor.reset(); }

    void arrancaConSuVentana_data()
    {
        QTest::addColumn<Antes>("antes");
        QTest::newRow("started from another working folder, it opens centred with no message")
            << Antes::Nada;
        QTest::newRow("a copy that was killed left its lock: the next one starts all the same")
            << Antes::CopiaMuerta;
        QTest::newRow("a runtime folder that does not exist yet is made, and it starts")
            << Antes::SinCarpetaDeEjecucion;
        QTest::newRow("a runtime folder it may not write, and no temporary folder: it starts "
                      "without a lock and says nothing")
            << Antes::SinDondeBloquear;
    }
    void arrancaConSuVentana()
    {
        QFETCH(Antes, antes);
        CarpetaDelPrograma carpeta;
        QVERIFY(carpeta.esValida());
        QVERIFY(carpeta.ponerCodigos());
        switch (antes) {
        case Antes::Nada:
            break;
        case Antes::CopiaMuerta: {
            Copia muerta(carpeta);
            QVERIFY(muerta.arrancada());
            QVERIFY(esperar([&] { return !muerta.ventanaVisible(kTituloVentana).isEmpty(); }));
            muerta.matar();
            QVERIFY(QFile::exists(carpeta.bloqueo()));
            break;
        }
        case Antes::SinCarpetaDeEjecucion:
            carpeta.pedirEjecucionEn("falta", "tmp");
            break;
        case Antes::SinDondeBloquear: {
            // Qt refuses a runtime folder that is not the user's alone to
            // write (mode 0700), and looks in the temporary folder instead.
            const QString soloLectura = carpeta.pedirEjecucionEn("solo-lectura", "no/hay/tmp");
            QVERIFY(QDir().mkdir(soloLectura));
            QVERIFY(QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ExeOwner));
            break;
        }
        }

        Copia copia(carpeta);
        QVERIFY(copia.arrancada());
        QVERIFY(esperar([&] { return !copia.ventanaVisible(kTituloVentana).isEmpty(); }));
        QCOMPARE(copia.ventanasVisibles(), QStringList{kTituloVentana});

        // No window manager frames it on this X server: centred on 1280 x 1024.
        const QRect ventana = copia.geometria(copia.ventanaVisible(kTituloVentana));
        QCOMPARE(ventana.width(), 435);
        QVERIFY(qAbs(ventana.left() * 2 - (1280 - ventana.width())) <= 2);
        QVERIFY(qAbs(ventana.top() * 2 - (1024 - ventana.height())) <= 2);

        if (antes == Antes::SinDondeBloquear) {
            QVERIFY(QDir(carpeta.ejecucion()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot
                                                      | QDir::Hidden | QDir::System));
            QVERIFY(!QFileInfo::exists(carpeta.temporal()));
        } else {
            // The lock and the socket where a second copy calls, and nothing
            // else: the program writes nowhere else.
            const QStringList escritos = QDir(carpeta.ejecucion())
                                             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                        | QDir::Hidden | QDir::System);
            QCOMPARE(escritos.size(), 2);
            QVERIFY2(QRegularExpression("^tarnelo-\\d+-[0-9a-f]{16}\\.llamada$")
                         .match(escritos.first())
                         .hasMatch(),
                     qPrintable(escritos.first()));
            QCOMPARE(escritos.last(), "tarnelo.lock");
        }
    }

    void sinFicheroDeCodigos_data()
    {
        QTest::addColumn<bool>("codigosEnLaCarpetaDeTrabajo");
        QTest::newRow("no codigos.dat anywhere") << false;
        QTest::newRow("a codigos.dat in the working folder is not the program's") << true;
    }
    void sinFicheroDeCodigos()
    {
        QFETCH(bool, codigosEnLaCarpetaDeTrabajo);
        CarpetaDelPrograma carpeta;
        QVERIFY(carpeta.esValida());
        if (codigosEnLaCarpetaDeTrabajo)
            QVERIFY(carpeta.ponerCodigosEnLaCarpetaDeTrabajo());

        Copia copia(carpeta);
        QVERIFY(copia.arrancada());
        QString caja;
        QVERIFY(esperar([&] { return !(caja = copia.ventanaVisible(" Atención")).isEmpty(); }));
        QCOMPARE(copia.ventanasVisibles(), QStringList{" Atención"});
        // The main window was never even given to the X server.
        QCOMPARE(copia.ventanasCreadas(), QStringList{" Atención"});

        copia.cerrarCaja(caja);
        int estado = 0;
        QVERIFY(copia.terminada(estado));
        QCOMPARE(estado, 1);
    }

    void segundaCopia()
    {
        CarpetaDelPrograma carpeta;
        QVERIFY(carpeta.esValida());
        QVERIFY(carpeta.ponerCodigos());
        Copia primera(carpeta);
        QVERIFY(primera.arrancada());
        QVERIFY(esperar([&] { return !primera.ventanaVisible(kTituloVentana).isEmpty(); }));

        Copia segunda(carpeta);
        QVERIFY(segunda.arrancada());
        QString caja;
        QVERIFY(esperar([&] { return !(caja = segunda.ventanaVisible("Atención")).isEmpty(); }));
        QCOMPARE(segunda.ventanasVisibles(), QStringList{"Atención"});
        QCOMPARE(segunda.ventanasCreadas(), QStringList{"Atención"});

        segunda.cerrarCaja(caja);
        int estado = 0;
        QVERIFY(segunda.terminada(estado));
        QCOMPARE(estado, 1);
        QVERIFY(primera.enMarcha());
        QCOMPARE(primera.ventanasVisibles(), QStringList{kTituloVentana});
    }

    // A second copy started while the first is out of sight: after its
    // message, the first copy's window comes back, not minimised, on top and
    // with the focus; the picture window if that is the one open. A first
    // copy that cannot answer within a second is left as it was.
    void segundaCopiaTraeLaPrimera_data()
    {
        QTest::addColumn<Situacion>("situacion");
        QTest::newRow("the main window minimised comes back")
            << Situacion::PrincipalMinimizada;
        QTest::newRow("the picture window minimised comes back, the main window stays hidden")
            << Situacion::FotoMinimizada;
        QTest::newRow("the main window behind another comes on top")
            << Situacion::PrincipalTapada;
        QTest::newRow("a first copy stopped for longer than a second stays minimised")
            << Situacion::PrimeraParada;
    }
    void segundaCopiaTraeLaPrimera()
    {
        QFETCH(Situacion, situacion);
        EscritorioConGestor escritorio;
        QVERIFY2(escritorio.listo(), "openbox did not start: bash tools/dependencias.sh probar");
        CarpetaDelPrograma carpeta;
        QVERIFY(carpeta.esValida());
        QVERIFY(carpeta.ponerCodigos());
        Copia primera(carpeta);
        QVERIFY(primera.arrancada());
        QString ventana;
        QVERIFY(esperar(
            [&] { return !(ventana = primera.ventanaVisible(kTituloVentana)).isEmpty(); }));
        // Docks find the menu entry of these windows by their class.
        QCOMPARE(claseDeVentana(ventana), claseDelMenu());

        QString titulo = kTituloVentana;
        if (situacion == Situacion::FotoMinimizada) {
            primera.teclear(ventana, {"space", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                                      "space"});
            titulo = " Tarnelo alfa";
            QVERIFY(esperar(
                [&] { return !(ventana = primera.ventanaVisible(titulo)).isEmpty(); }));
        }
        QProcess tapa;
        if (situacion == Situacion::PrincipalTapada) {
            morirConElPadre(tapa);
            tapa.setProcessEnvironment(entornoEnLaPantalla().deUnProceso());
            tapa.start("xmessage", {"-geometry", "1280x1024+0+0", "tapa"});
            QVERIFY(tapa.waitForStarted());
            QVERIFY(esperar([&] {
                return !ventanaDeArriba().isEmpty() && ventanaDeArriba() != ventana
                    && ventanaActiva() != ventana;
            }));
        } else {
            xdotool({"windowminimize", "--sync", ventana});
            QVERIFY(esperar([&] { return primera.ventanaVisible(titulo).isEmpty(); }));
        }
        if (situacion == Situacion::PrimeraParada)
            primera.parar();

        Copia segunda(carpeta);
        QVERIFY(segunda.arrancada());
        QString caja;
        QVERIFY(esperar([&] { return !(caja = segunda.ventanaVisible("Atención")).isEmpty(); }));
        QElapsedTimer reloj;
        reloj.start();
        segunda.cerrarCaja(caja);
        int estado = 0;
        QVERIFY(segunda.terminada(estado));
        QCOMPARE(estado, 1);
        qInfo("OK in the second copy to its end: %lld ms", qint64(reloj.elapsed()));

        if (situacion == Situacion::PrimeraParada) {
            primera.seguir();
            // Time for it to read the request that waited, and to ignore it.
            QTest::qWait(1500);
            QVERIFY(primera.enMarcha());
            QCOMPARE(primera.ventanasVisibles(), QStringList());
            return;
        }
        QVERIFY(esperar([&] {
            return primera.ventanaVisible(titulo) == ventana && ventanaActiva() == ventana
                && ventanaDeArriba() == ventana;
        }));
        qInfo("OK in the second copy to the first copy's window in front: %lld ms",
              qint64(reloj.elapsed()));
        QCOMPARE(primera.ventanasVisibles(), QStringList{titulo});
        tapa.kill();
        tapa.waitForFinished();
    }

    // A broken code file of one 50 MB line with no line end: one species,
    // listed at once, and its picture window opens. The whole name as the
    // window's caption would be a request larger than an X server takes,
    // which ends the program.
    void nombreDeCincuentaMegas()
    {
        CarpetaDelPrograma carpeta;
        QVERIFY(carpeta.esValida());
        QVERIFY(carpeta.ponerCodigos("000000 " + QByteArray(50'000'000, 'x')));
        Copia copia(carpeta);
        QVERIFY(copia.arrancada());
        QString principal;
        QVERIFY(esperar(
            [&] { return !(principal = copia.ventanaVisible(kTituloVentana)).isEmpty(); }));

        // The button has the focus: Space presses it. Seven Tabs reach the
        // list, and Space chooses its entry.
        QElapsedTimer reloj;
        reloj.start();
        copia.teclear(principal,
                      {"space", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
        const QString titulo = u' ' + QString(300, u'x') + u'…';
        QVERIFY(esperar([&] { return !copia.ventanaVisible(titulo).isEmpty(); }));
        qInfo("press and choice to the picture window: %lld ms", qint64(reloj.elapsed()));
        QVERIFY(copia.enMarcha());
        QCOMPARE(copia.ventanasVisibles(), QStringList{titulo});
    }
};

QTEST_GUILESS_MAIN(TestPrograma)
#include "tst_programa.moc"
