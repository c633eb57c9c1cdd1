#pragma once

// The engine of the key, standard C++ only: everything that reads the code
// file and decides what it means, shared by the desktop program, the checker
// and the web page.
#include "coincidencias.h"
#include "combinaciones.h"
#include "decodificacion.h"
#include "especies.h"
#include "lectorlineas.h"
#include "preguntas.h"
#include "tabla.h"
#include "clavecompacta.h"
#include "consultas.h"
#include "fotosrespuestas.h"
#include "fichas.h"
