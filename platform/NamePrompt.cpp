// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NamePrompt.h"

#include "platform/DisplayText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

std::string AskName(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromLatin1(NamePromptCaption));
    // A fixed prompt: no help button in the caption, no size grip.
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(QString::fromLatin1(NamePromptLabel), &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setFont(QFont(QString::fromLatin1(GeorgianFontFamily)));
    edit->setMaxLength(MaxPlayerNameLength);
    edit->setText(QString::fromLatin1(DefaultPlayerName));
    edit->selectAll();
    label->setBuddy(edit);

    auto* buttons = new QDialogButtonBox(&dialog);
    // Plain texts, whatever translation or platform theme would put there.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edit->setFocus();

    // Closing the prompt by its caption or Escape rejects it, like "Cancel".
    if (dialog.exec() != QDialog::Accepted) {
        return DefaultPlayerName;
    }
    return FromDisplay(edit->text());
}

} // namespace platform
