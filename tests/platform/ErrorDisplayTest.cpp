// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorDisplay.h"
#include "base/AppError.h"
#include "platform/DisplayText.h"
#include "platform/RepeatingTimer.h"

#include "QtTestSupport.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::ErrorBoxCaption;
using platform::ErrorBoxText;

struct TextCase {
    const char* message;
    const char* shown;
};

TEST(ErrorDisplayTest, TextGetsAFullStopOnlyWhenItsLastByteSortsAfterOne) {
    const TextCase cases[] = {
        {"", ""},
        {"I/O error 2", "I/O error 2."},
        {"Error.", "Error."},
        {"Ends in a blank ", "Ends in a blank "}, // ' ' < '.'
        {"Stop!", "Stop!"},                       // '!' < '.'
        {"File \"x.txt\"", "File \"x.txt\""},     // '"' < '.'
        {"dash-", "dash-"},                       // '-' is just below '.'
        {"slash/", "slash/."},                    // '/' is just above '.'
        {"'x.txt' is not a valid integer value", "'x.txt' is not a valid integer value."},
        {"quoted \xC0\xC1", "quoted \xC0\xC1."}, // GEORGIAN-PS letters sort above every ASCII byte
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: \"" << c.message << '"';
    }
}

TEST(ErrorDisplayTest, CaptionIsTheProgramNameBeforeItsFirstDotWithTheRestInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/games/korvelan", "korvelan"},
        {"/opt/korvelan/bin/Korvelan.bin", "Korvelan"},
        {"C:/Games/KORVELAN.EXE", "Korvelan"},
        {"/home/p/my.games/prog.tar.gz", "prog"}, // a dot in a folder does not count
        {"relative/QuizGame", "Quizgame"},
        {"K", "K"},
        {"/a/.hidden", ""},
    };
    for (const auto& [path, caption] : cases) {
        EXPECT_EQ(ErrorBoxCaption(QString::fromUtf8(path)), QString::fromUtf8(caption)) << "path: " << path;
    }
}

// What the test saw of the first error box, read while it was open.
struct SeenBox {
    bool found = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Reads the next modal widget into seen and presses its "OK" button once ready() holds (or at once).
std::unique_ptr<QTimer> InspectAndConfirmNextBox(SeenBox& seen, std::function<bool()> ready = {}) {
    auto poller = std::make_unique<QTimer>();
    poller->setInterval(20);
    QTimer* raw = poller.get();
    QObject::connect(raw, &QTimer::timeout, raw, [raw, &seen, ready] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || (ready && !ready())) {
            return;
        }
        raw->stop();
        seen.found = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        if (!box->buttons().isEmpty()) {
            box->buttons().first()->click();
        }
    });
    poller->start();
    return poller;
}

TEST(ErrorDisplayTest, BoxOpensBehindTheFailingTickAndItsTimerKeepsTicking) {
    // The message quotes GEORGIAN-PS file text, shown converted.
    platform::OverrideNativeGeoTimes(0);
    const std::string message = "Cannot read \xC0\xC1\xC2";
    int ticks = 0;
    int ticksWhenBoxSeen = -1;

    platform::RepeatingTimer failing(30, {});
    failing.SetOnTick([&] {
        ++ticks; // done before the failure and stays done
        if (ticks == 1) {
            throw base::AppError(message);
        }
    });

    SeenBox seen;
    // The box is confirmed once the failing timer has ticked three times more behind it, or after a second
    // in which it stood still.
    QElapsedTimer sinceBoxSeen;
    auto poller = InspectAndConfirmNextBox(seen, [&] {
        if (ticksWhenBoxSeen < 0) {
            ticksWhenBoxSeen = ticks;
            sinceBoxSeen.start();
        }
        return ticks >= ticksWhenBoxSeen + 3 || sinceBoxSeen.elapsed() > 1000;
    });
    failing.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.found; }, 30000));

    EXPECT_EQ(seen.caption, ErrorBoxCaption(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(seen.caption, QStringLiteral("platform_tests"));
    EXPECT_EQ(seen.text, QString::fromUtf8("Cannot read აბგ."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_GE(ticks, ticksWhenBoxSeen + 3);

    // The program goes on: the box is gone and the timer still ticks.
    const int ticksAfterBox = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= ticksAfterBox + 2; }, 30000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(failing.Enabled());
    platform::OverrideNativeGeoTimes(-1);
}

// A widget whose mouse handler fails the way game handlers do: with any std::exception.
class FailingWidget : public QWidget {
  public:
    std::function<void()> onPress;

  protected:
    void mousePressEvent(QMouseEvent*) override { onPress(); }
};

TEST(ErrorDisplayTest, ErrorsFromClickHandlersAreShownToo) {
#if defined(__SANITIZE_ADDRESS__)
    // The last line of defence lets the error unwind through QApplication::notify, which is not built to
    // unwind and leaks its own event data on the way (the game's handlers are guarded and never take this
    // path).
    GTEST_SKIP() << "an exception through Qt's mouse delivery leaks Qt's own data under LeakSanitizer";
#endif
    const std::pair<std::function<void()>, QString> failures[] = {
        {[] { throw base::AppError("File not found"); }, QStringLiteral("File not found.")},
        {[] { throw std::runtime_error("bad value."); }, QStringLiteral("bad value.")},
    };
    for (const auto& [failure, text] : failures) {
        FailingWidget widget;
        int pressesDone = 0;
        widget.onPress = [&, failure = failure] {
            ++pressesDone;
            failure();
        };
        SeenBox seen;
        auto poller = InspectAndConfirmNextBox(seen);
        QTest::mousePress(&widget, Qt::RightButton);
        EXPECT_EQ(pressesDone, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.found; }, 30000));
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
    }
}

// Closes the way the main window does: refused first, accepted only when the close handler returned.
class ClosingWindow : public QWidget {
  public:
    std::function<void()> formClose;
    int closeHandlerRuns = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (platform::RunGuarded([this] {
                ++closeHandlerRuns;
                formClose();
            })) {
            event->accept();
        }
    }
};

TEST(ErrorDisplayTest, AFailedCloseHandlerKeepsTheWindowOpenAndShowsTheError) {
    ClosingWindow window;
    bool failSave = true;
    window.formClose = [&] {
        if (failSave) {
            throw base::AppError("Cannot create file \"Number.txt\"");
        }
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    SeenBox seen;
    auto poller = InspectAndConfirmNextBox(seen);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.found; }, 30000));
    EXPECT_EQ(seen.text, QStringLiteral("Cannot create file \"Number.txt\"")); // '"' sorts before '.'

    failSave = false;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.closeHandlerRuns, 2);
}

TEST(ErrorDisplayTest, RunGuardedTellsWhetherTheHandlerReturned) {
    int runs = 0;
    EXPECT_TRUE(platform::RunGuarded([&] { ++runs; }));
    SeenBox seen;
    auto poller = InspectAndConfirmNextBox(seen);
    EXPECT_FALSE(platform::RunGuarded([&] {
        ++runs;
        throw base::AppError("x");
    }));
    // Queued, not shown from inside the call.
    EXPECT_FALSE(seen.found);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.found; }, 30000));
    EXPECT_EQ(seen.text, QStringLiteral("x."));
    EXPECT_EQ(runs, 2);
}

} // namespace
