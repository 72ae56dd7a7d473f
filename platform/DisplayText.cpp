#include "platform/DisplayText.h"

#include "quizdata/GeorgianText.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {
namespace {

int nativeOverride = -1;

// Reads fontconfig's configuration into its default configuration, which Qt's font database then finds made.
// fontconfig is safe to initialise from any thread; were Qt to start on it too early, both would just build
// a configuration and one would be dropped.
std::thread& FontConfigurationReader() {
    static std::thread reader;
    return reader;
}

} // namespace

void StartReadingFontConfiguration() {
    std::thread& reader = FontConfigurationReader();
    if (!reader.joinable()) {
        reader = std::thread([] { FcInit(); });
    }
}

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

QStringList GeorgianFontFamilies() {
    if (HasNativeGeoTimes()) {
        return {GeorgianFontFamily};
    }
    QStringList substitutes;
    for (const QLatin1String family : GeorgianFontSubstitutes) {
        substitutes.append(family);
    }
    return substitutes;
}

void InstallGeorgianFont() {
    if (std::thread& reader = FontConfigurationReader(); reader.joinable()) {
        reader.join();
    }
    if (!HasNativeGeoTimes()) {
        QFont::insertSubstitutions(GeorgianFontFamily, GeorgianFontFamilies());
    }
}

} // namespace platform
