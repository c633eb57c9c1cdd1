#pragma once

#include <QImage>
#include <QString>

// The most a photograph may take, in megabytes, as a file and once decoded
// (at four bytes a pixel); the same as Qt's default image allocation limit.
inline constexpr int kLimiteFotoMegas = 128;

// The photograph stored at `ruta`, decoded, or a null image when there is none
// that can be shown whole: a missing path, something that is not a regular
// file, a file that is not a complete JPEG (empty, cut short, damaged headers,
// another format under a .jpg name), or a picture too large to decode within
// kLimiteFotoMegas. Never blocks on a pipe, never holds more than twice that
// limit in memory, and reports nothing: the caller shows no picture.
QImage cargarFoto(const QString &ruta);
// The same for a photograph's bytes held in memory (one not yet saved).
QImage cargarFotoDeBytes(QByteArray datos);

// Whether cargarFoto (cargarFotoDeBytes) would give a picture: the same
// answer for every file, learnt without decoding the picture at full size
// (the checker asks it of every photograph of a key).
bool fotoLegible(const QString &ruta);
bool fotoLegibleDeBytes(QByteArray datos);

// The photograph of `especie` in the program folder (see rutaFoto), loaded as
// above. A name longer than any path a file system takes names no photograph,
// and is not even formed into a path: a broken code file can hold a name of
// megabytes, and copying it would cost more than the answer is worth.
QImage cargarFotoDeEspecie(const QString &carpetaPrograma, const QString &especie);
// Whether cargarFotoDeEspecie would give a picture, as fotoLegible.
bool fotoDeEspecieLegible(const QString &carpetaPrograma, const QString &especie);
