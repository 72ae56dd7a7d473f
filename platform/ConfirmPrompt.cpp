// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConfirmPrompt.h"

#include "platform/DisplayText.h"

#include <QFont>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

bool AskToConfirm(QWidget* parent, const QString& caption, const std::string& text, const std::string& act,
                  const std::string& stay) {
    QMessageBox box(QMessageBox::Warning, caption, ToDisplay(text), QMessageBox::NoButton, parent);
    box.setObjectName(QString::fromLatin1(ConfirmPromptName));
    box.setTextFormat(Qt::PlainText);
    if (HasNativeGeoTimes()) {
        box.setFont(QFont(QString::fromLatin1(GeorgianFontFamily)));
    }
    QPushButton* acting = box.addButton(ToDisplay(act), QMessageBox::DestructiveRole);
    QPushButton* staying = box.addButton(ToDisplay(stay), QMessageBox::RejectRole);
    box.setDefaultButton(staying);
    box.setEscapeButton(staying);
    box.exec();
    return box.clickedButton() == acting;
}

} // namespace platform
