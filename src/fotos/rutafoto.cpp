/*
 * Qt wrappers over the engine's path rules: each turns the species name into a UTF-8 std::string,
 * asks motor for the relative path and turns the answer back, and the full paths put the program
 * folder, with one separator, in front.
 */
#include "rutafoto.h"

#include "rutaprograma.h"

#include <QFileInfo>

QString ficheroFoto(const QString &especie)
{
    // Drops as many characters as the folder prefix has, so "imgs/<name>.jpg" becomes
    // "<name>.jpg".
    return rutaRelativaFoto(especie).mid(kCarpetaFotos.size());
}

QString rutaRelativaFoto(const QString &especie)
{
    return QString::fromStdString(motor::rutaRelativaFoto(especie.toStdString()));
}

QString rutaFoto(const QString &carpetaPrograma, const QString &especie)
{
    return rutaConSeparador(carpetaPrograma) + rutaRelativaFoto(especie);
}

bool hayFoto(const QString &carpetaPrograma, const QString &especie)
{
    // The checks short-circuit in order, so the file system is asked only about names that pass
    // both.
    return motor::sirveParaFoto(especie.toStdString()) && !caminoDemasiadoLargo(especie)
        && QFileInfo(rutaFoto(carpetaPrograma, especie)).isFile();
}

QString rutaRelativaFicha(const QString &especie)
{
    return QString::fromStdString(motor::rutaRelativaFicha(especie.toStdString()));
}

QString rutaFicha(const QString &carpetaPrograma, const QString &especie)
{
    return rutaConSeparador(carpetaPrograma) + rutaRelativaFicha(especie);
}
