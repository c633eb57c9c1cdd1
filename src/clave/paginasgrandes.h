#pragma once

#include <QtGlobal>

// Asks the system to back a large block of memory, not touched yet, with
// large pages where it offers them: handing a large key's memory over page by
// page takes the system longer than the reading takes to fill it. Only the
// whole large pages inside the block are asked for; elsewhere, nothing
// changes. Internal to the library.
void pedirPaginasGrandes(void *inicio, qsizetype bytes);
