#include "rutafoto.h"

#include "rutaprograma.h"

QString ficheroFoto(const QString &especie)
{
    return especie + kExtensionFoto;
}

QString rutaRelativaFoto(const QString &especie)
{
    return kCarpetaFotos + ficheroFoto(especie);
}

QString rutaFoto(const QString &carpetaPrograma, const QString &especie)
{
    return rutaConSeparador(carpetaPrograma) + rutaRelativaFoto(especie);
}
