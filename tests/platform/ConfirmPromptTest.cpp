// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConfirmPrompt.h"

#include "platform/DisplayText.h"

#include "QtTestSupport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platformtest::OnNextModal;

// Asks with two plain texts while act deals with the box; fails the test if no box came up.
bool AskWith(const std::function<void(QMessageBox*)>& act) {
    bool acted = false;
    auto poller = OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        acted = true;
        act(box);
    });
    const bool answer = platform::AskToConfirm(nullptr, QStringLiteral("Korvelan"), "Quit?", "Quit", "Stay");
    EXPECT_TRUE(acted);
    return answer;
}

QAbstractButton* ButtonOf(QMessageBox* box, const char* text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == platform::ToDisplay(text)) {
            return button;
        }
    }
    return nullptr;
}

// Only the acting button acts: Return (the default), Escape and closing the box all stay.
TEST(ConfirmPromptTest, StaysUnlessTheActingButtonIsPressed) {
    const std::pair<const char*, std::function<void(QMessageBox*)>> answers[] = {
        {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close", [](QMessageBox* box) { box->close(); }},
        {"Stay", [](QMessageBox* box) { ButtonOf(box, "Stay")->click(); }},
    };
    for (const auto& answer : answers) {
        // Named references, not a structured binding, which clang 14 refuses to capture in the lambda below.
        const char* how = answer.first;
        const auto& act = answer.second;
        SCOPED_TRACE(how);
        QString shown;
        QString preset;
        EXPECT_FALSE(AskWith([&](QMessageBox* box) {
            shown = box->text();
            preset = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
            act(box);
        }));
        EXPECT_EQ(shown, platform::ToDisplay("Quit?"));
        EXPECT_EQ(preset, platform::ToDisplay("Stay"));
    }
    EXPECT_TRUE(AskWith([](QMessageBox* box) { ButtonOf(box, "Quit")->click(); }));
}

} // namespace
