#pragma once

#include "caracteristicas.h"

#include <QString>

#include <array>

class QComboBox;
class QFormLayout;
class QWidget;

// How a side panel's drop-downs list a characteristic's answers.
enum class ListaDeRespuestas {
    ComoLaVentana,     // "¿?" and the answers, as the main window shows them
    CodigoYRespuesta,  // the answers alone, each after its code ("1 Marrón, pardo u ocre")
};

// Adds to the form one row per characteristic: its caption, buddy of a narrow
// drop-down of its answers named prefijo + the main window's combo name.
std::array<QComboBox *, kNumCaracteristicas> anadirPreguntas(QFormLayout *formulario, QWidget *padre,
                                                             const QString &prefijo,
                                                             ListaDeRespuestas lista);
