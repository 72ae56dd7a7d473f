// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string>

namespace platform {

// The game's texts are GEORGIAN-PS bytes; these turn them into what a widget shows and back.
//
// When a font family named "Geo_Times" is installed, it addresses Georgian by the GEORGIAN-PS code points, so
// the bytes are shown unconverted (one byte, one character) in it. Otherwise the bytes become Unicode
// Georgian, shown in a Georgian serif that stands in for that family (see InstallGeorgianFont).
QString ToDisplay(const std::string& georgianPs);
std::string FromDisplay(const QString& shown);

// Call first in main, before the application object exists: starts reading the system's font configuration
// (fontconfig's, some fifty files) on a thread of its own, so that it is read while Qt connects to the
// display instead of after. InstallGeorgianFont waits for it; without this call Qt reads it then itself.
void StartReadingFontConfiguration();

// Call first in main after the application object, before any font or widget resolves a family: makes
// "Geo_Times" resolve to an installed Georgian serif unless the real family is present, and starts filling
// Qt's font database on a thread of its own.
void InstallGeorgianFont();

// True when the real "Geo_Times" family is installed.
bool HasNativeGeoTimes();

// The families the game's texts are shown in, best first: "Geo_Times" itself when it is installed, else the
// serifs that stand in for it. A font naming them directly renders as one naming "Geo_Times" does, without
// first looking for a family that is not there (a fontconfig search for each new font).
QStringList GeorgianFontFamilies();

// Forces the answer of HasNativeGeoTimes (for tests); resets with std::nullopt-like -1.
void OverrideNativeGeoTimes(int hasIt);

inline constexpr QLatin1String GeorgianFontFamily{"Geo_Times"};
// The installed serifs that stand in for it, best first.
inline constexpr std::array<QLatin1String, 2> GeorgianFontSubstitutes{QLatin1String{"BPG Gorda GPL&GNU"},
                                                                      QLatin1String{"DejaVu Serif"}};

} // namespace platform
