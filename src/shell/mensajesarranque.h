#pragma once

#include <QString>

// The texts of the messages that stop the program, or a determination, when
// it cannot go on. The two titles differ on purpose: only the file message
// has a leading space.
inline const QString kTituloInstanciaRepetida = QStringLiteral("Atención");
inline const QString kTituloFicheroAusente = QStringLiteral(" Atención");

// nombreEjecutable is the executable's file name as the platform has it.
QString textoInstanciaRepetida(const QString &nombreEjecutable);

// sNombreFichero is the bare file name, never its path.
QString textoFicheroAusente(const QString &sNombreFichero);
