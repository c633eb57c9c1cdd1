#pragma once

#include <QIcon>

// The program's own icon: a 32 by 32 drawing of a mushroom in 16 colours.
QIcon iconoAplicacion();
