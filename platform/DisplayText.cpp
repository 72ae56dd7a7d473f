// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayText.h"

#include "quizdata/GeorgianText.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform {
namespace {

int nativeOverride = -1;

} // namespace

bool HasNativeGeoTimes() {
    if (nativeOverride >= 0) {
        return nativeOverride == 1;
    }
    static const bool installed = QFontDatabase::families().contains(GeorgianFontFamily);
    return installed;
}

void OverrideNativeGeoTimes(int hasIt) {
    nativeOverride = hasIt;
}

QString ToDisplay(const std::string& georgianPs) {
    if (HasNativeGeoTimes()) {
        return QString::fromLatin1(georgianPs.data(), static_cast<qsizetype>(georgianPs.size()));
    }
    return QString::fromStdString(quizdata::GeorgianToUtf8(georgianPs));
}

std::string FromDisplay(const QString& shown) {
    if (HasNativeGeoTimes()) {
        const QByteArray bytes = shown.toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return quizdata::Utf8ToGeorgian(shown.toStdString());
}

void InstallGeorgianFont() {
    if (!HasNativeGeoTimes()) {
        QStringList substitutes;
        for (const QLatin1String family : GeorgianFontSubstitutes) {
            substitutes.append(family);
        }
        QFont::insertSubstitutions(GeorgianFontFamily, substitutes);
    }
}

} // namespace platform
