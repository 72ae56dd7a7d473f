// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace platformtest {

// Polls for a modal widget (a message box or prompt) every 20 ms and hands the first one found to act, once.
// act is expected to close it. Keep the returned timer alive until the box has been dealt with.
inline std::unique_ptr<QTimer> OnNextModal(std::function<void(QWidget*)> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            raw->stop();
            act(modal);
        }
    });
    timer->start();
    return timer;
}

} // namespace platformtest
