#include "abrireditor.h"

#include <QTextStream>

// Placeholder until the editor's windows exist: the command line works
// without them.
int abrirEditor(QApplication &, const QStringList &)
{
    QTextStream(stderr) << "tarnelo-editor: la ventana del editor aún no está disponible; "
                           "use --help para ver las órdenes\n";
    return 2;
}
