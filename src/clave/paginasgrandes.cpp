#include "paginasgrandes.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void pedirPaginasGrandes(void *inicio, qsizetype bytes)
{
#ifdef Q_OS_LINUX
    constexpr quintptr kPaginaGrande = quintptr(2) << 20;
    const quintptr desde = (quintptr(inicio) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const quintptr hasta = (quintptr(inicio) + quintptr(bytes)) & ~(kPaginaGrande - 1);
    // Only advice: where it is not taken, the memory works as before.
    if (hasta > desde)
        madvise(reinterpret_cast<void *>(desde), hasta - desde, MADV_HUGEPAGE);
#else
    Q_UNUSED(inicio);
    Q_UNUSED(bytes);
#endif
}
