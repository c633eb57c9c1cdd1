#pragma once

class QCoreApplication;

// Qt's own texts in Spanish, from the system's Qt translations (qtbase_es):
// file dialogs, standard buttons, key names, the system's error messages.
// The data authors' programs load them at start-up; the main window, whose
// every text is fixed, does not. Numbers are written the Spanish way too.
// False when the system has no Spanish translations of Qt.
bool instalarTraduccionesDeQt(QCoreApplication &app);
