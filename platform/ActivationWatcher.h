// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QEvent;
class QWidget;

namespace platform {

// Runs a window's activate handler each time the window becomes the program's focused window: when it is
// shown, and whenever the player moves into it from another window of the game; not when the whole program
// regains the focus from another program.
//
// The platform tells these apart only by order: coming back from another program brings
// applicationStateChanged(Qt::ApplicationActive) just before the WindowActivate of the window that gets the
// focus, while a switch between the program's own windows brings no state change. So the watcher sets a flag
// on the state change and reads and clears it on the next WindowActivate of any window. A window being shown
// (WindowActivate after its Show) always counts, also at start-up, where the first activation of the program
// comes as Active first as well. The error boxes of the default error display are no windows of the game:
// activation coming back from one to the window that was active before it does not count either.
//
// One watcher per application, on the user-interface thread. Requires: a QGuiApplication exists.
class ActivationWatcher : public QObject {
    Q_OBJECT

  public:
    // The watcher of the running application, made on first use and destroyed with the application.
    static ActivationWatcher& Instance();

    // Makes handler the activate handler of window (a top-level widget), replacing any earlier one. The
    // handler is dropped when the window is destroyed. An exception leaving the handler goes to the default
    // error display (ShowErrorLater) and the activation still reaches the window.
    void Watch(QWidget* window, std::function<void()> handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit ActivationWatcher(QObject* parent);
    void OnApplicationStateChanged(Qt::ApplicationState state);

    struct Entry {
        std::function<void()> handler;
        bool beingShown = false;
    };
    std::map<QObject*, Entry> windows_;
    bool programRegainedFocus_ = false;
    // The game window (error boxes aside) that was activated last.
    QPointer<QObject> lastActive_;
};

// Shorthand for ActivationWatcher::Instance().Watch(window, handler).
void OnWindowActivate(QWidget* window, std::function<void()> handler);

// The platform's show operation for the game's windows: makes the window visible, brings it to the front and,
// while the program has the focus, activates it. Showing a visible window only brings it to the front and
// activates it. The focus is never taken from another program.
void ShowAndActivate(QWidget* window);

} // namespace platform
