#pragma once

#include <QSettings>
#include <QString>

// Where the editor keeps what it remembers between runs, and under which keys.

inline const QString kAjusteCarpetasRecientes = QStringLiteral("carpetasRecientes");
inline const QString kAjusteUltimaCarpeta = QStringLiteral("ultimaCarpeta");

inline QSettings ajustesEditor()
{
    return QSettings(QStringLiteral("Tarnelo"), QStringLiteral("tarnelo-editor"));
}
