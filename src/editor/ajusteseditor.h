#pragma once

#include <QDir>
#include <QSettings>
#include <QString>

// Where the editor keeps what it remembers between sessions, and under which
// keys: the recent folders and the window's layout.

inline const QString kAjusteCarpetasRecientes = QStringLiteral("carpetasRecientes");
inline const QString kAjusteUltimaCarpeta = QStringLiteral("ultimaCarpeta");
inline const QString kAjusteGeometria = QStringLiteral("ventana/geometria");
inline const QString kAjustePaneles = QStringLiteral("ventana/paneles");
inline const QString kAjusteAnchoNombre = QStringLiteral("ventana/anchoNombre");

inline QSettings ajustesEditor()
{
    return QSettings(QStringLiteral("Tarnelo"), QStringLiteral("tarnelo-editor"));
}

// A folder as the author's system writes it.
inline QString nombreVisible(const QString &carpeta)
{
    return QDir::toNativeSeparators(carpeta);
}
