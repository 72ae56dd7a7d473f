// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ActivationWatcher.h"
#include "platform/ErrorDisplay.h"

#include "QtTestSupport.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::OnWindowActivate;
using platform::ShowAndActivate;

// A tool window of the game with an activate handler that counts its runs.
struct Watched {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>(nullptr, Qt::Tool);
    int activations = 0;

    explicit Watched(const char* title) {
        window->setWindowTitle(QString::fromLatin1(title));
        window->resize(120, 60);
        OnWindowActivate(window.get(), [this] { ++activations; });
    }
};

void ActivateAndWait(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));
}

// The platform's word that the whole program got the focus back from another program. Offscreen there is no
// other program, so the test says it the way the window system does: the state change, then the activation.
void ProgramRegainsFocus() {
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
}

class ActivationWatcherTest : public ::testing::Test {
  protected:
    // Stands for the main window: one of the game's windows without a handler.
    QWidget main;
    Watched phone{"phone"};
    Watched audience{"audience"};

    void SetUp() override {
        main.resize(200, 100);
        ShowAndActivate(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main, 30000));
    }
};

TEST_F(ActivationWatcherTest, ShowingAWindowRunsItsHandlerOnce) {
    ShowAndActivate(phone.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    QTest::qWait(20);
    EXPECT_EQ(phone.activations, 1);
    EXPECT_EQ(audience.activations, 0);
}

TEST_F(ActivationWatcherTest, MovingBetweenTheGamesWindowsRunsItEachTime) {
    ShowAndActivate(phone.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    ShowAndActivate(audience.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(audience.window.get(), 30000));
    ActivateAndWait(&main);
    ActivateAndWait(phone.window.get());
    ActivateAndWait(audience.window.get());
    ActivateAndWait(phone.window.get());
    EXPECT_EQ(phone.activations, 3);
    EXPECT_EQ(audience.activations, 2);
}

TEST_F(ActivationWatcherTest, ShowingAVisibleWindowAgainActivatesItAsASwitch) {
    ShowAndActivate(phone.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    ActivateAndWait(&main);
    ShowAndActivate(phone.window.get()); // the lifeline icon clicked again
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    EXPECT_EQ(phone.activations, 2);
}

TEST_F(ActivationWatcherTest, RegainingTheProgramsFocusDoesNotRunIt) {
    ShowAndActivate(phone.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    ActivateAndWait(&main);
    ProgramRegainsFocus();
    ActivateAndWait(phone.window.get());
    EXPECT_EQ(phone.activations, 1);

    // The flag went with that activation: the next switch counts again.
    ActivateAndWait(&main);
    ActivateAndWait(phone.window.get());
    EXPECT_EQ(phone.activations, 2);
}

TEST_F(ActivationWatcherTest, RegainingFocusIntoAWindowWithoutHandlerUsesUpTheFlag) {
    ShowAndActivate(phone.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(phone.window.get(), 30000));
    ProgramRegainsFocus();
    ActivateAndWait(&main);
    ActivateAndWait(phone.window.get());
    EXPECT_EQ(phone.activations, 2);
}

TEST_F(ActivationWatcherTest, AWindowBeingShownCountsEvenRightAfterTheProgramGotTheFocus) {
    // As at start-up: the program's first activation also arrives as Active first.
    ProgramRegainsFocus();
    ShowAndActivate(audience.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(audience.window.get(), 30000));
    EXPECT_EQ(audience.activations, 1);

    // Closing a tool window hides it; showing it again is a new showing.
    audience.window->close();
    ASSERT_FALSE(audience.window->isVisible());
    ActivateAndWait(&main);
    ProgramRegainsFocus();
    ShowAndActivate(audience.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(audience.window.get(), 30000));
    EXPECT_EQ(audience.activations, 2);
}

TEST_F(ActivationWatcherTest, ADestroyedWindowDropsItsHandler) {
    int runs = 0;
    auto window = std::make_unique<QWidget>(nullptr, Qt::Tool);
    OnWindowActivate(window.get(), [&] { ++runs; });
    ShowAndActivate(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    window.reset();
    // A new window at the freed address must not inherit the old handler.
    QWidget other(nullptr, Qt::Tool);
    ShowAndActivate(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
    EXPECT_EQ(runs, 1);
}

TEST_F(ActivationWatcherTest, FocusComingBackFromAnErrorBoxDoesNotRunItAgain) {
    // The audience window's handler leads to an error (its sound is missing); the box must not start it over.
    ShowAndActivate(audience.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(audience.window.get(), 30000));
    bool confirmed = false;
    auto poller = platformtest::OnNextModal([&](QWidget* box) {
        EXPECT_TRUE(platform::IsErrorBox(box));
        box->close();
        confirmed = true;
    });
    platform::ShowErrorLater("Cannot open sound");
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed; }, 30000));
    // Offscreen leaves no window active after the box; a window manager gives the focus back, as here.
    ActivateAndWait(audience.window.get());
    EXPECT_EQ(audience.activations, 1);

    ActivateAndWait(&main);
    ActivateAndWait(audience.window.get());
    EXPECT_EQ(audience.activations, 2);
}

} // namespace
