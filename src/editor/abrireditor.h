#pragma once

#include <QApplication>
#include <QStringList>

// Opens the key editor's main window and runs the event loop until it is
// closed; returns the process's exit status. argumentos are the program's
// arguments without the program name: an optional program folder.
//
// The command line of tarnelo-editor (export, import, help) never reaches
// here: it runs without a display, on a QCoreApplication.
int abrirEditor(QApplication &app, const QStringList &argumentos);
