#pragma once

#include <QString>

#include <array>

// The object names of the main window's answer drop-downs and their captions,
// by the characteristic's place in the Patron (1 to 6). The number 5 belongs
// to the summary (Label5), so the last two are Combo6/Label6 and
// Combo7/Label7. The editor names its own drop-downs after them.
namespace nombrescontroles {

inline constexpr std::array<int, 6> kNumeroDePosicion{1, 2, 3, 4, 6, 7};

inline QString combo(int posicion)
{
    return QStringLiteral("Combo%1").arg(kNumeroDePosicion.at(std::size_t(posicion - 1)));
}

inline QString etiqueta(int posicion)
{
    return QStringLiteral("Label%1").arg(kNumeroDePosicion.at(std::size_t(posicion - 1)));
}

} // namespace nombrescontroles
