// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BackingStore.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

// Linux 5.14 and later: fault the range in writable without writing to it.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

} // namespace

BackingStoreWarmer::BackingStoreWarmer(QWidget* window) {
    // X11 only, where the store is an image in shared memory made when sized; elsewhere a store may take its
    // buffer at each paint.
    QBackingStore* store = window->backingStore();
    if (store == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // The size the window's first paint asks for, so that the paint takes this store as it is.
    if (store->size() != window->size()) {
        store->resize(window->size());
    }
    // The store's pixels are reachable only while a paint is open: open one on no region, which paints
    // nothing.
    store->beginPaint(QRegion());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    const uchar* const bits = image != nullptr ? image->constBits() : nullptr;
    const qsizetype bytes = image != nullptr ? image->sizeInBytes() : 0;
    store->endPaint();
    if (bits == nullptr) {
        return;
    }
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bits);
    const std::uintptr_t end = start + std::uintptr_t(bytes);
    // Whole pages inside the image only; the few bytes before the first of them fault as they would.
    const std::uintptr_t first = (start + page - 1) / page * page;
    if (first >= end) {
        return;
    }
    helper_ = std::thread([first, length = (end - first) / page * page] {
        // A store unmapped meanwhile (the window resized) makes this fail, harmlessly.
        madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
    });
}

BackingStoreWarmer::~BackingStoreWarmer() {
    if (helper_.joinable()) {
        helper_.join();
    }
}

} // namespace platform
