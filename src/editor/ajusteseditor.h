#pragma once

#include <QDir>
#include <QSettings>
#include <QString>

// Where the editor keeps what it remembers between sessions: the recent
// folders and the window's layout.
inline QSettings ajustesEditor()
{
    return QSettings(QStringLiteral("Tarnelo"), QStringLiteral("tarnelo-editor"));
}

// A folder as the author's system writes it.
inline QString nombreVisible(const QString &carpeta)
{
    return QDir::toNativeSeparators(carpeta);
}
