// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ActivationWatcher.h"

#include "platform/ErrorDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace platform {

ActivationWatcher& ActivationWatcher::Instance() {
    static QPointer<ActivationWatcher> instance;
    if (instance.isNull()) {
        instance = new ActivationWatcher(QCoreApplication::instance());
    }
    return *instance;
}

ActivationWatcher::ActivationWatcher(QObject* parent) : QObject(parent) {
    // On the application, so that the WindowActivate of every window, watched or not, consumes the flag.
    QCoreApplication::instance()->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ActivationWatcher::OnApplicationStateChanged);
}

void ActivationWatcher::Watch(QWidget* window, std::function<void()> handler) {
    const bool known = windows_.count(window) != 0;
    windows_[window].handler = std::move(handler);
    if (!known) {
        connect(window, &QObject::destroyed, this, [this](QObject* gone) { windows_.erase(gone); });
    }
}

void ActivationWatcher::OnApplicationStateChanged(Qt::ApplicationState state) {
    // Losing the program's focus before the flag was read leaves nothing to tell apart any more.
    programRegainedFocus_ = state == Qt::ApplicationActive;
}

bool ActivationWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        // Only the program's own show counts; a spontaneous Show comes from the window system restoring it.
        const auto found = windows_.find(watched);
        if (found != windows_.end() && !event->spontaneous()) {
            found->second.beingShown = event->type() == QEvent::Show;
        }
        break;
    }
    case QEvent::WindowActivate: {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) {
            break;
        }
        const bool regained = std::exchange(programRegainedFocus_, false);
        if (IsErrorBox(watched)) {
            break;
        }
        // When an error box closes, the window system hands the focus back to the window that had it; that
        // window never stopped being the game's active one. Counted, an error that follows from the handler
        // (the audience window's missing sound) would come back after every box the player confirms.
        const bool returned = lastActive_ == watched;
        lastActive_ = watched;
        const auto found = windows_.find(watched);
        if (found == windows_.end()) {
            break;
        }
        const bool shown = std::exchange(found->second.beingShown, false);
        if (shown || (!regained && !returned)) {
            // A copy: the handler may replace itself or destroy the window. Guarded, so that a failing
            // handler does not keep the activation from reaching the window itself.
            const std::function<void()> handler = found->second.handler;
            if (handler) {
                RunGuarded(handler);
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void OnWindowActivate(QWidget* window, std::function<void()> handler) {
    ActivationWatcher::Instance().Watch(window, std::move(handler));
}

void ShowAndActivate(QWidget* window) {
    window->show();
    window->raise();
    // Only while the program has the focus: a window shown while the player is in another program (a win
    // that comes while they are away) waits there to be clicked, never takes the keyboard from that program.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        window->activateWindow();
    }
}

} // namespace platform
