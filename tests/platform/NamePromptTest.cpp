// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NamePrompt.h"
#include "platform/RepeatingTimer.h"

#include "QtTestSupport.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platformtest::OnNextModal;

QPushButton* Button(QWidget* prompt, const QString& text) {
    for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Sends each character as its own key event: Qt's key mapping cannot take Georgian as one key sequence.
void Type(QLineEdit* edit, const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Runs AskName while act deals with the prompt; fails the test if no prompt came up.
std::string AskWith(std::function<void(QWidget*)> act) {
    bool acted = false;
    auto poller = OnNextModal([&](QWidget* prompt) {
        acted = true;
        act(prompt);
    });
    const std::string name = platform::AskName();
    EXPECT_TRUE(acted);
    return name;
}

TEST(NamePromptTest, ShowsTheFixedPromptAndTimersTickWhileItIsOpen) {
    int ticks = 0;
    platform::RepeatingTimer timer(10, [&] { ++ticks; });
    timer.SetEnabled(true);
    QString caption, label, text, selected;
    int maxLength = 0;
    bool hasOk = false, hasCancel = false;
    int ticksWhileOpen = 0;
    const std::string name = AskWith([&](QWidget* prompt) {
        caption = prompt->windowTitle();
        if (auto* shown = prompt->findChild<QLabel*>()) {
            label = shown->text();
        }
        auto* edit = prompt->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        text = edit->text();
        selected = edit->selectedText();
        maxLength = edit->maxLength();
        hasOk = Button(prompt, QStringLiteral("OK")) != nullptr;
        hasCancel = Button(prompt, QStringLiteral("Cancel")) != nullptr;
        const int before = ticks;
        (void)QTest::qWaitFor([&] { return ticks >= before + 3; }, 30000);
        ticksWhileOpen = ticks - before;
        Button(prompt, QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(caption, QStringLiteral("$Money$"));
    EXPECT_EQ(label, QStringLiteral("Enter Name"));
    EXPECT_EQ(text, QStringLiteral("Name"));
    EXPECT_EQ(selected, QStringLiteral("Name"));
    EXPECT_EQ(maxLength, 255);
    EXPECT_TRUE(hasOk);
    EXPECT_TRUE(hasCancel);
    EXPECT_GE(ticksWhileOpen, 3);
    EXPECT_EQ(name, "Name");
}

TEST(NamePromptTest, CancelOrClosingGivesTheDefaultNameWhateverWasTyped) {
    const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
        {"Cancel button", [](QWidget* prompt) { Button(prompt, QStringLiteral("Cancel"))->click(); }},
        {"closed", [](QWidget* prompt) { prompt->close(); }},
        {"Escape", [](QWidget* prompt) { QTest::keyClick(prompt->findChild<QLineEdit*>(), Qt::Key_Escape); }},
    };
    for (const auto& [way, dismiss] : ways) {
        const std::string name = AskWith([dismiss = dismiss](QWidget* prompt) {
            Type(prompt->findChild<QLineEdit*>(), QStringLiteral("Nino"));
            dismiss(prompt);
        });
        EXPECT_EQ(name, "Name") << way;
    }
}

TEST(NamePromptTest, ConfirmedTextBecomesGeorgianPsBytes) {
    struct Case {
        QString typed;
        std::string bytes;
    };
    const Case cases[] = {
        {QString::fromUtf8("აბგდ"), "\xC0\xC1\xC2\xC3"}, // typing replaces the selected default
        {QString::fromUtf8("Gio გ"), "Gio \xC2"},
        {QString(), ""}, // an emptied box is confirmed as an empty name
    };
    for (const Case& c : cases) {
        const std::string name = AskWith([&c](QWidget* prompt) {
            auto* edit = prompt->findChild<QLineEdit*>();
            if (c.typed.isEmpty()) {
                QTest::keyClick(edit, Qt::Key_Delete);
            } else {
                Type(edit, c.typed);
            }
            Button(prompt, QStringLiteral("OK"))->click();
        });
        EXPECT_EQ(name, c.bytes) << c.typed.toStdString();
    }
}

TEST(NamePromptTest, EnterConfirmsAndTheNameStopsAt255Characters) {
    const std::string name = AskWith([](QWidget* prompt) {
        auto* edit = prompt->findChild<QLineEdit*>();
        Type(edit, QString(300, QChar(0x10D0))); // "ა" three hundred times
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(name, std::string(255, '\xC0'));
}

} // namespace
