// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorDisplay.h"

#include "platform/DisplayText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace platform {

std::string ErrorBoxText(const std::string& message) {
    // Messages may end in GEORGIAN-PS letters (bytes from 192 up), which sort after "." as well.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + '.';
    }
    return message;
}

QString ErrorBoxCaption(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

namespace {

const QString kErrorBoxName = QStringLiteral("ErrorBox");

QString ProgramPath() {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) {
        return path;
    }
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.isEmpty() ? QString() : arguments.first();
}

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ErrorBoxCaption(ProgramPath()), ToDisplay(ErrorBoxText(message)),
                    QMessageBox::Ok);
    box.setObjectName(kErrorBoxName);
    // Messages may quote file text: show it as written, never as markup, and in the font that shows the
    // bytes.
    box.setTextFormat(Qt::PlainText);
    if (HasNativeGeoTimes()) {
        box.setFont(QFont(GeorgianFontFamily));
    }
    // Plain "OK", whatever translation or platform theme would put there.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

bool IsErrorBox(const QObject* object) {
    return qobject_cast<const QMessageBox*>(object) != nullptr && object->objectName() == kErrorBoxName;
}

void ShowErrorLater(const std::string& message) {
    // Opening the box inside the failing handler would stall that handler's timer until the box is closed.
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { ShowErrorBox(message); });
}

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowErrorLater(error.what());
        return false;
    }
}

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The handler has ended at its failing step; what it did before stays done.
        ShowErrorLater(error.what());
        return false;
    }
}

} // namespace platform
