// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayText.h"

#include "base/GeorgianText.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {
namespace {

int nativeOverride = -1;

// The two font set-ups that run beside the main thread at start. fontconfig is safe to initialise from any
// thread (were Qt to start on it too early, both would just build a configuration and one would be dropped),
// and all of QFontDatabase is thread-safe: a font the main thread asks for meanwhile waits for the database.
// Each thread is waited for at the latest when the program ends, so that none is left running.
struct Helper {
    std::thread thread;
    void Join() {
        if (thread.joinable()) {
            thread.join();
        }
    }
    ~Helper() { Join(); }
};

Helper& FontConfigurationReader() {
    static Helper reader;
    return reader;
}

Helper& FontDatabaseFiller() {
    static Helper filler;
    return filler;
}

void JoinFontDatabaseFiller() {
    FontDatabaseFiller().Join();
}

// Whether fontconfig knows a font whose family is "Geo_Times", the name Qt lists it by (its first family).
bool FontconfigHasGeoTimes() {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GeorgianFontFamily.data()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
        FcChar8* family = nullptr;
        found = FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
                QLatin1String(reinterpret_cast<const char*>(family)) == GeorgianFontFamily;
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

void StartReadingFontConfiguration() {
    if (Helper& reader = FontConfigurationReader(); !reader.thread.joinable()) {
        reader.thread = std::thread([] { FcInit(); });
    }
}

bool HasNativeGeoTimes() {
    if (nativeOverride >= 0) {
        return nativeOverride == 1;
    }
    // Asked of fontconfig, not of Qt's font database, which need not be filled yet.
    static const bool installed = FontconfigHasGeoTimes();
    return installed;
}

void OverrideNativeGeoTimes(int hasIt) {
    nativeOverride = hasIt;
}

QString ToDisplay(const std::string& georgianPs) {
    if (HasNativeGeoTimes()) {
        return QString::fromLatin1(georgianPs.data(), static_cast<qsizetype>(georgianPs.size()));
    }
    return QString::fromStdString(base::GeorgianToUtf8(georgianPs));
}

std::string FromDisplay(const QString& shown) {
    if (HasNativeGeoTimes()) {
        const QByteArray bytes = shown.toLatin1();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return base::Utf8ToGeorgian(shown.toStdString());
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
    FontConfigurationReader().Join();
    if (!HasNativeGeoTimes()) {
        QFont::insertSubstitutions(GeorgianFontFamily, GeorgianFontFamilies());
    }
    // Qt lists every installed font before it resolves the first one: let that happen while the windows are
    // built. Then the game's font is resolved once for a Georgian letter, which makes Qt look up the
    // families that stand in for it where it lacks a letter: Qt keeps that list for every thread, so the
    // board's first text (its buttons) finds it ready. The application waits for the helper, if still
    // unfinished, before it goes.
    if (Helper& filler = FontDatabaseFiller(); !filler.thread.joinable()) {
        filler.thread = std::thread([] {
            QFontDatabase::families();
            QFont font(GeorgianFontFamilies());
            font.setPixelSize(13);
            const QFontMetrics metrics(font);
            (void)metrics.leading();
            (void)metrics.horizontalAdvance(ToDisplay("\xC0")); // the letter "ა"
        });
        qAddPostRoutine(JoinFontDatabaseFiller);
    }
}

} // namespace platform
