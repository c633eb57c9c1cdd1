#pragma once

// The environment of every program the tests run, and of the tests' own
// windows: the same wherever a developer starts the suite. A desktop terminal
// exports a display, a session bus, a scale factor and a platform theme; a
// console exports none of them, and D-Bus may then start a bus of its own in
// the runtime folder. None of that may reach what a test measures, so nothing
// is inherited but what finds programs and what the sanitized build needs.

#include <QByteArray>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

namespace entorno {

// Taken from the caller: what finds programs and the user's home, and the
// sanitizers' options, which decide how a sanitized test reports a fault.
inline constexpr std::initializer_list<const char *> kHeredadas = {
    "PATH", "HOME", "USER", "LOGNAME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS",
};

// Never taken from the caller: each changes where a window goes, how large it
// is drawn, how it looks, or where a program writes. What a test needs of
// them it sets itself.
inline constexpr std::initializer_list<const char *> kDelEscritorio = {
    "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
    "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_IM_MODULE",
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "TMPDIR", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "DESKTOP_SESSION",
    "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "LANG", "LANGUAGE", "LC_ALL",
};

// Libraries that find no session bus would otherwise start one, and leave
// it running with its folder in the runtime folder.
inline constexpr char kSinBusDeSesion[] = "disabled:";

// A runtime folder (XDG_RUNTIME_DIR) and a temporary folder (TMPDIR) of one
// test's own, each the user's alone (mode 0700, which Qt requires of a
// runtime folder), removed with the test. Everything that the programs under
// test write there, their single-copy lock above all, is the test's to see.
class CarpetasPrivadas
{
public:
    CarpetasPrivadas()
    {
        m_valida = m_raiz.isValid() && QDir(m_raiz.path()).mkdir(QStringLiteral("ejecucion"))
            && QDir(m_raiz.path()).mkdir(QStringLiteral("tmp"))
            && QFile::setPermissions(ejecucion(), QFile::ReadOwner | QFile::WriteOwner
                                                      | QFile::ExeOwner)
            && QFile::setPermissions(temporal(), QFile::ReadOwner | QFile::WriteOwner
                                                     | QFile::ExeOwner);
    }
    bool esValida() const { return m_valida; }
    // Where a test may make other folders of its own, beside these two.
    QString raiz() const { return m_raiz.path(); }
    QString ejecucion() const { return raiz() + QStringLiteral("/ejecucion"); }
    QString temporal() const { return raiz() + QStringLiteral("/tmp"); }

private:
    QTemporaryDir m_raiz;
    bool m_valida = false;
};

// Everything a started program finds in its environment.
struct Entorno {
    QString plataforma = QStringLiteral("offscreen"); // QT_QPA_PLATFORM; empty: none
    QString pantalla;                                 // DISPLAY; empty: none
    QString ejecucion;                                // XDG_RUNTIME_DIR
    QString temporal;                                 // TMPDIR

    // Nothing of the caller's environment but kHeredadas.
    QProcessEnvironment deUnProceso() const
    {
        const QProcessEnvironment delQueLlama = QProcessEnvironment::systemEnvironment();
        QProcessEnvironment limpio;
        for (const char *nombre : kHeredadas) {
            if (delQueLlama.contains(QString::fromLatin1(nombre)))
                limpio.insert(QString::fromLatin1(nombre),
                              delQueLlama.value(QString::fromLatin1(nombre)));
        }
        limpio.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        if (!plataforma.isEmpty())
            limpio.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
        limpio.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                      QString::fromLatin1(kSinBusDeSesion));
        if (!pantalla.isEmpty())
            limpio.insert(QStringLiteral("DISPLAY"), pantalla);
        limpio.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion);
        limpio.insert(QStringLiteral("TMPDIR"), temporal);
        return limpio;
    }

    // The same for this process, before its QApplication reads any of it.
    void aplicarAEsteProceso() const
    {
        for (const char *nombre : kDelEscritorio)
            qunsetenv(nombre);
        qputenv("LANG", "C.UTF-8");
        if (!plataforma.isEmpty())
            qputenv("QT_QPA_PLATFORM", plataforma.toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", kSinBusDeSesion);
        if (!pantalla.isEmpty())
            qputenv("DISPLAY", pantalla.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ejecucion));
        qputenv("TMPDIR", QFile::encodeName(temporal));
    }
};

// The environment of a program started with these private folders.
inline Entorno entornoCon(const CarpetasPrivadas &carpetas, const QString &plataforma,
                          const QString &pantalla = {})
{
    return {plataforma, pantalla, carpetas.ejecucion(), carpetas.temporal()};
}

} // namespace entorno
