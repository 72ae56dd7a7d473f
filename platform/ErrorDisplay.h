// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <string>

class QEvent;
class QObject;

namespace platform {

// The game's default error display. No game handler catches an error: it leaves the handler, is caught in one
// place (GameApplication::notify) and is shown to the player in a message box with the error icon and one
// "OK" button. The program then goes on with the next event.

// The box's text for an error message (GEORGIAN-PS bytes): the message with a full stop appended when its
// last byte sorts after "." (an empty message stays empty).
std::string ErrorBoxText(const std::string& message);

// The box's caption for a program file path: the file name without its folder, cut before its first ".",
// every letter after the first in lower case ("/usr/bin/Korvelan.bin" gives "Korvelan").
QString ErrorBoxCaption(const QString& programPath);

// Queues the error box for the message and returns at once; the box opens when the event loop next turns,
// that is after the failing handler has unwound. So the timer whose handler failed keeps ticking while the
// box is open, as do the others. Requires: a QApplication exists.
void ShowErrorLater(const std::string& message);

// True for the error boxes of ShowErrorLater. They are no windows of the game: activation passing through one
// and back to the window that was active before it is no change of the game's active window.
bool IsErrorBox(const QObject* object);

// Runs a handler whose failure must change what its caller does next. Returns true when the handler returned;
// when a std::exception left it, queues its box (ShowErrorLater) and returns false. A close handler uses it
// so that a failed close keeps the window open:
//     event->ignore();
//     if (RunGuarded([this] { onClosing(); })) event->accept();
bool RunGuarded(const std::function<void()>& handler);

// The application object of the game: every std::exception that leaves an event handler (timer ticks, clicks,
// show, activate and close events, handlers inside nested modal loops) ends up in ShowErrorLater.
class GameApplication : public QApplication {
    Q_OBJECT

  public:
    // Requires: argc and argv outlive the application (as for QApplication).
    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
