// SPDX-License-Identifier: GPL-3.0-or-later
// The real windows, driven through their controls under Qt's offscreen platform: clicks land on the widgets
// the player clicks, and what the player would see is read back from grabbed pixels. Timer ticks are
// delivered by calling the game's tick handlers, so no test waits on the clock except where the clock is the
// point.
#include "PoolFixtures.h"
#include "WorkingDirectory.h"
#include "base/GeorgianText.h"
#include "platform/DisplayText.h"
#include "platform/Gauge.h"
#include "platform/NamePrompt.h"
#include "quizdata/WinnerCode.h"
#include "ui/AboutWindow.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardPainter.h"
#include "ui/BoardWindow.h"
#include "ui/CompiledPictures.h"
#include "ui/PhoneWindow.h"
#include "ui/Program.h"
#include "ui/ResultsWindow.h"
#include "ui/WinWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace testsupport;

namespace {

const QColor Orange(247, 133, 74);
const QColor DarkGreen(0, 128, 0);
const QColor Red(255, 0, 0);

std::string FreshResults() {
    std::string text;
    for (int k = 0; k < 10; ++k) {
        text += "0\r\n\r\n";
    }
    return text;
}

// A game folder with a 5 + 5 + 5 question pool (question n's right answer is n % 4 + 1), an empty register, a
// fresh results table and the delivered sounds; and the whole program started in it.
class Windows : public testing::Test {
  protected:
    void SetUp() override {
        WritePool(5, 5, 5);
        WriteFile("number.txt", "0\r\n");
        WriteFile("results.txt", FreshResults());
        std::filesystem::copy(KORVELAN_SOUNDS, "sound");
        program = std::make_unique<ui::Program>();
        program->Start();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Leave without the close handler: each test that closes the window says so itself.
        program->BoardWindow().onClosing = nullptr;
        program.reset();
    }

    ui::BoardWindow& boardWindow() { return program->BoardWindow(); }
    game::GameState& state() { return program->Flow().State(); }
    int Correct() { return program->Flow().CurrentQuestionRecord().Correct; }

    // The colour the player sees at a point of the main window.
    QColor Seen(int x, int y) { return boardWindow().grab().toImage().pixelColor(x, y); }

    // Inside of answer panel n on the board, left of where its text starts.
    QColor PanelInside(int n) {
        const QPoint inside[] = {{30, 343}, {240, 343}, {30, 378}, {240, 378}};
        return Seen(inside[n - 1].x(), inside[n - 1].y());
    }

    void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w, button, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    }

    // Runs fn as soon as a modal window opens, from inside its loop; fails the test when none opens.
    void WhenModal(std::function<void(QWidget*)> fn) {
        auto* poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, fn] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll->stop();
                poll->deleteLater();
                fn(modal);
            }
        });
        poll->start();
    }

    // Plays a whole game to the win: the win window is up.
    void WinAGame() {
        Click(boardWindow().newGameButton);
        while (state().Level < 15) {
            AnswerRightly();
        }
        Click(boardWindow().AnswerLabel(Correct()));
        program->Flow().SuspenseOver();
        program->Flow().RightBlinkTick();
    }

    void AnswerRightly() {
        Click(boardWindow().AnswerLabel(Correct()));
        program->Flow().SuspenseOver();
        for (int tick = 0; tick < 10; ++tick) {
            program->Flow().RightBlinkTick();
        }
        program->Flow().NextQuestionDue();
    }

    WorkingDirectory dir;
    std::unique_ptr<ui::Program> program;
};

} // namespace

TEST_F(Windows, StartShowsAPlainBoardWithHiddenAnswers) {
    EXPECT_TRUE(boardWindow().isVisible());
    EXPECT_EQ(boardWindow().size(), QSize(598, 404));
    EXPECT_EQ(boardWindow().windowTitle(), QStringLiteral("Korvelan 20.000 (v1.30 Alpha)"));
    EXPECT_EQ(program->Pool().Tier3Count, 5);
    for (QWidget* label : {static_cast<QWidget*>(boardWindow().AnswerLabel(1)),
                           static_cast<QWidget*>(boardWindow().AnswerLetter(4))}) {
        EXPECT_FALSE(label->isVisible());
    }
    EXPECT_FALSE(boardWindow().takeMoneyButton->isEnabled());
    EXPECT_TRUE(boardWindow().repaintTimer->Enabled());
    EXPECT_FALSE(boardWindow().rightBlinkTimer->Enabled());
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(PanelInside(n), QColor(Qt::black)) << n;
    }
    for (QWidget* w : {static_cast<QWidget*>(boardWindow().newGameButton),
                       static_cast<QWidget*>(boardWindow().QuestionBox())}) {
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    }
    // The windows beside the main one exist, hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{&program->ResultsWindow(), &program->PhoneWindow(),
                                                      &program->AudienceWindow(), &program->AboutWindow(),
                                                      &program->WinWindow()}) {
        EXPECT_FALSE(w->isVisible());
    }
}

// Pixels of `a` and `b` (of one size) that differ.
int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return differing;
}

// The board on a screen of the device pixel ratio its run is given (ctest runs this test again with
// QT_SCALE_FACTOR 2 and 1.5): the pictures come from the set of that density and reach the screen pixel for
// pixel, while the layout stays 598 x 404.
TEST_F(Windows, TheBoardDrawsItsPicturesAtItsScreensDensity) {
    const qreal ratio = boardWindow().devicePixelRatioF();
    const ui::BoardPainter& painter = program->Painter();
    EXPECT_EQ(painter.DeviceRatio(), std::min<qreal>(ratio, ui::MaxPictureDensity));
    EXPECT_EQ(boardWindow().size(), QSize(598, 404));
    EXPECT_EQ(boardWindow().ladder->geometry(), QRect(456, 6, 137, 390));
    EXPECT_EQ(boardWindow().hostPicture->geometry(), QRect(192, 24, 240, 207));
    EXPECT_EQ(boardWindow().AnswerPanel(4)->geometry(), QRect(229, 360, 224, 36));
    EXPECT_EQ(painter.Ladder().devicePixelRatio(), painter.DeviceRatio());
    const QImage seen = boardWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(seen.devicePixelRatio(), ratio);
    if (ratio == std::round(ratio) && ratio <= ui::MaxPictureDensity) {
        const int r = int(ratio);
        EXPECT_EQ(DifferingPixels(seen.copy(192 * r, 24 * r, 240 * r, 207 * r),
                                  ui::CompiledPicture(ui::Picture::Host, r)),
                  0);
        EXPECT_EQ(DifferingPixels(seen.copy(456 * r, 6 * r, 137 * r, 390 * r), painter.Ladder()), 0);
        EXPECT_EQ(DifferingPixels(seen.copy(8 * r, 256 * r, 445 * r, 70 * r),
                                  ui::CompiledPicture(ui::Picture::QuestionFrame, r)),
                  0);
    } else {
        // Between two sets: the next one up scaled down, so the ladder's frame is as wide as the layout says.
        const int frameLeft = int(std::lround(457 * ratio)), frameRight = int(std::lround(460 * ratio)) - 1;
        const int row = int(std::lround(200 * ratio));
        for (int x = frameLeft + 1; x < frameRight; ++x) {
            EXPECT_EQ(seen.pixelColor(x, row), QColor(0, 255, 0)) << x;
        }
        EXPECT_EQ(seen.pixelColor(frameRight + 2, row), QColor(Qt::black));
    }
}

// How many of the five windows beside the main one exist, counted without asking the program for them.
int SecondaryWindowsMade() {
    int made = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        made += dynamic_cast<ui::ResultsWindow*>(w) != nullptr ||
                dynamic_cast<ui::PhoneWindow*>(w) != nullptr ||
                dynamic_cast<ui::AudienceWindow*>(w) != nullptr ||
                dynamic_cast<ui::AboutWindow*>(w) != nullptr || dynamic_cast<ui::WinWindow*>(w) != nullptr;
    }
    return made;
}

TEST_F(Windows, WhatTheStartShowsNothingOfComesRightAfterTheBoardsFirstFrame) {
    // At the start only the main window is made, and without its question box (empty, it would show only
    // black): nothing else stands before the board's first frame.
    const auto boxes = [this] {
        return boardWindow().findChildren<QTextEdit*>(Qt::FindDirectChildrenOnly).size();
    };
    EXPECT_EQ(SecondaryWindowsMade(), 0);
    EXPECT_EQ(boxes(), 0);
    // Then they all follow without anyone asking for them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return SecondaryWindowsMade() == 5 && boxes() == 1; }, 30000));
    EXPECT_TRUE(boardWindow().QuestionBox()->isVisible());
}

TEST_F(Windows, NewGameAndAChoiceByLetterWithAnyButton) {
    Click(boardWindow().newGameButton);
    ASSERT_EQ(state().Level, 1);
    EXPECT_TRUE(boardWindow().AnswerLetter(1)->isVisible());
    const auto& q = program->Flow().CurrentQuestionRecord();
    EXPECT_EQ(boardWindow().QuestionBox()->toPlainText(), platform::ToDisplay(q.Question));
    EXPECT_EQ(boardWindow().AnswerLabel(2)->text(), platform::ToDisplay(q.Answer2));
    EXPECT_EQ(Seen(470, 360), Red); // band 1 lit on the ladder

    const int chosen = Correct() % 4 + 1; // a wrong one
    Click(boardWindow().AnswerLabel(chosen) == boardWindow().AnswerLabel(1)
              ? static_cast<QWidget*>(boardWindow().AnswerLetter(1))
              : static_cast<QWidget*>(boardWindow().AnswerLabel(chosen)),
          Qt::RightButton);
    EXPECT_EQ(state().SelectedAnswer, chosen);
    EXPECT_EQ(PanelInside(chosen), Orange);
    EXPECT_TRUE(boardWindow().suspenseTimer->Enabled());

    // A second choice is refused: the panel of another answer stays plain.
    Click(boardWindow().AnswerLabel(Correct()), Qt::MiddleButton);
    EXPECT_EQ(state().SelectedAnswer, chosen);
    EXPECT_EQ(PanelInside(Correct()), QColor(Qt::black));
}

TEST_F(Windows, AnswerTextsAreShownAsWrittenNeverAsMarkup) {
    boardWindow().SetAnswerCaption(1, "x");
    const int plainWidth = boardWindow().AnswerLabel(1)->width();
    const int plainHeight = boardWindow().AnswerLabel(1)->height();
    boardWindow().SetAnswerCaption(1, "<b>x</b> <br> y");
    EXPECT_EQ(boardWindow().AnswerLabel(1)->text(), QStringLiteral("<b>x</b> <br> y"));
    EXPECT_GT(boardWindow().AnswerLabel(1)->width(), 8 * plainWidth);   // the tags take room as characters
    EXPECT_LT(boardWindow().AnswerLabel(1)->height(), 2 * plainHeight); // and break no line
}

TEST_F(Windows, RightAnswerBlinksAndLightsTheNextBand) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().AnswerLabel(Correct()));
    program->Flow().SuspenseOver();
    EXPECT_TRUE(boardWindow().takeMoneyButton->isEnabled());
    program->Flow().RightBlinkTick(); // the two looks take turns
    EXPECT_EQ(PanelInside(Correct()), Orange);
    program->Flow().RightBlinkTick();
    EXPECT_EQ(PanelInside(Correct()), DarkGreen);
    for (int tick = 2; tick < 10; ++tick) {
        program->Flow().RightBlinkTick();
    }
    EXPECT_EQ(state().Level, 2);
    EXPECT_EQ(Seen(470, 335), Red);               // band 2
    EXPECT_EQ(Seen(470, 360), QColor(Qt::black)); // band 1 no longer
    EXPECT_TRUE(boardWindow().QuestionBox()->toPlainText().isEmpty());
}

TEST_F(Windows, FiftyFiftyEmptiesTwoWrongTextsAndCrossesItsIcon) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().LifelineIcon(game::Lifeline::FiftyFifty));
    int empty = 0;
    for (int n = 1; n <= 4; ++n) {
        empty += boardWindow().AnswerCaption(n).empty() ? 1 : 0;
    }
    EXPECT_EQ(empty, 2);
    EXPECT_FALSE(boardWindow().AnswerCaption(Correct()).empty());
    EXPECT_EQ(Seen(8 + 30, 32 + 31), Red); // the cross passes the icon's middle
    EXPECT_EQ(boardWindow().LifelineIcon(game::Lifeline::FiftyFifty)->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(boardWindow().LifelineIcon(game::Lifeline::Phone)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Windows, PhoneAndAudienceWindowsAnswerWhenShown) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().LifelineIcon(game::Lifeline::Phone));
    QApplication::processEvents();
    EXPECT_TRUE(program->PhoneWindow().isVisible());
    const std::string letters[] = {"\xC0.", "\xC1.", "\xC2.", "\xC3."};
    EXPECT_NE(std::find(std::begin(letters), std::end(letters), program->PhoneWindow().Answer()),
              std::end(letters));

    Click(boardWindow().LifelineIcon(game::Lifeline::Audience));
    QApplication::processEvents();
    EXPECT_TRUE(program->AudienceWindow().isVisible());
    EXPECT_EQ(program->AudienceWindow().Bar(1)->Progress(), 0); // the click zeroes the bars
    EXPECT_TRUE(program->AudienceWindow().barsTimer->Enabled());
    program->Poll().BarsDue(); // one second later
    int total = 0;
    for (int n = 1; n <= 4; ++n) {
        total += program->AudienceWindow().Bar(n)->Progress();
    }
    EXPECT_EQ(total, 100);
}

TEST_F(Windows, ErrorBoxNamesTheProgramAndEndsTheMessageWithAFullStop) {
    std::filesystem::remove("results.txt");
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    Click(boardWindow().bestResultsButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000)); // the box, queued, has been read
    EXPECT_TRUE(program->ResultsWindow().isVisible());                    // shown before the file was read
    EXPECT_EQ(caption, QStringLiteral("windows_tests"));
    EXPECT_EQ(text, QStringLiteral("File not found."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(program->ResultsWindow().Row(0), " 0 ?");
}

TEST_F(Windows, ResultsWindowFillsItsTenRowsFromTheFile) {
    EXPECT_EQ(program->ResultsWindow().Row(9), " 0 ?");
    std::string table = "15\r\n" + base::Utf8ToGeorgian("ნინო") + "\r\n10\r\nbeka\r\n";
    for (int k = 2; k < 10; ++k) {
        table += "0\r\n\r\n";
    }
    WriteFile("results.txt", table);
    Click(boardWindow().bestResultsButton);
    EXPECT_EQ(program->ResultsWindow().Row(0), "20.000  " + base::Utf8ToGeorgian("ნინო"));
    EXPECT_EQ(program->ResultsWindow().Row(1), "1.500  beka");
    EXPECT_EQ(program->ResultsWindow().Row(9), "00.000  ");
    EXPECT_TRUE(
        program->ResultsWindow().rowsBox->toPlainText().startsWith(QString::fromUtf8("20.000  ნინო")));
}

TEST_F(Windows, TakingTheMoneyAsksANameAndRecordsIt) {
    Click(boardWindow().newGameButton);
    AnswerRightly(); // question 2 in play
    ASSERT_EQ(state().Level, 2);
    Click(boardWindow().AnswerLabel(Correct()));
    program->Flow().SuspenseOver();
    ASSERT_TRUE(boardWindow().takeMoneyButton->isEnabled());

    QString caption, prompt, preset;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            prompt += label->text();
        }
        auto* edit = dialog->findChild<QLineEdit*>();
        preset = edit->selectedText();
        edit->clear();
        for (QChar ch : QString::fromUtf8("ნინო")) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        dialog->accept();
    });
    Click(boardWindow().takeMoneyButton);
    EXPECT_EQ(caption, QStringLiteral("$Money$"));
    EXPECT_EQ(prompt, QStringLiteral("Enter Name"));
    EXPECT_EQ(preset, QStringLiteral("Name"));
    EXPECT_EQ(state().SelectedAnswer, game::MoneyTaken);
    EXPECT_FALSE(boardWindow().AnswerLabel(1)->isVisible());
    EXPECT_FALSE(boardWindow().repaintTimer->Enabled());
    const std::string results = ReadFile("results.txt");
    EXPECT_EQ(results.substr(0, 2 + 2 + 4), "2\r\n" + base::Utf8ToGeorgian("ნინო") + "\r");
}

TEST_F(Windows, WinnerCodeFromTheNameBytes) {
    ui::WinWindow& win = program->WinWindow();
    EXPECT_EQ(quizdata::WinnerCode("abc"), "979899");

    win.nameEdit->clear();
    win.codeBox->setPlainText(QStringLiteral("keep"));
    Click(win.readyButton);
    EXPECT_TRUE(win.nameEdit->isEnabled()); // an empty name is ignored
    EXPECT_EQ(win.Code(), QStringLiteral("keep"));

    win.nameEdit->setText(platform::ToDisplay(base::Utf8ToGeorgian("თქვენი სახელი")));
    Click(win.readyButton);
    EXPECT_FALSE(win.nameEdit->isEnabled());
    EXPECT_EQ(win.Code().toStdString(), quizdata::WinnerCode(base::Utf8ToGeorgian("თქვენი სახელი")));
    EXPECT_EQ(win.Code().left(6), QStringLiteral("200216")); // თ is byte 200, ქ 216
    Click(win.readyButton);                                  // again: the same code, not appended
    EXPECT_EQ(win.Code().toStdString(), quizdata::WinnerCode(base::Utf8ToGeorgian("თქვენი სახელი")));
}

namespace {

// The contrast ratio of two colours (relative luminance, as for text on its background).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

void TypeGeorgian(QWidget* w, const char* utf8) {
    for (QChar ch : QString::fromUtf8(utf8)) {
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

// Each winner of a run finds the win window empty for a name, gets the whole code by Enter, can copy it and
// cannot change it; the window comes once per win, and the game then leaves it alone.
TEST_F(Windows, EveryWinnerOfARunEntersANameAndGetsTheWholeCode) {
    ui::WinWindow& win = program->WinWindow();
    for (const char* name : {"ნინო ბერიძე", "ბექა"}) {
        SCOPED_TRACE(name);
        WinAGame();
        QApplication::processEvents();
        ASSERT_TRUE(win.isVisible());
        EXPECT_FALSE(boardWindow().rightBlinkTimer->Enabled()) << "the win window is shown once";
        EXPECT_TRUE(win.nameEdit->isEnabled());
        EXPECT_TRUE(win.nameEdit->text().isEmpty()) << "the last winner's name";
        EXPECT_TRUE(win.Code().isEmpty()) << "the last winner's code";
        EXPECT_TRUE(win.nameEdit->hasFocus());
        TypeGeorgian(win.nameEdit, name);
        program->Flow().Repaint(); // the game's only timer still running changes nothing of it
        QTest::keyClick(win.nameEdit, Qt::Key_Return);
        const QString code = QString::fromStdString(quizdata::WinnerCode(base::Utf8ToGeorgian(name)));
        EXPECT_EQ(win.Code(), code);
        EXPECT_FALSE(win.nameEdit->isEnabled());
        // Keys in the code box change nothing of the code; Ctrl+C copies it whole.
        for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_1, Qt::Key_Space}) {
            QTest::keyClick(win.codeBox, key);
        }
        EXPECT_EQ(win.Code(), code);
        win.codeBox->selectAll();
        QApplication::clipboard()->clear();
        QTest::keyClick(win.codeBox, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), code);
    }
}

TEST_F(Windows, TheReadyButtonReadsClearly) {
    QPushButton* ready = program->WinWindow().readyButton;
    const QImage face = ready->grab().toImage();
    // The face is the commonest colour inside the button; the caption's strongest pixel against it must
    // reach 4.5:1.
    std::map<QRgb, int> counts;
    for (int y = 4; y < face.height() - 4; ++y) {
        for (int x = 4; x < face.width() - 4; ++x) {
            ++counts[face.pixel(x, y)];
        }
    }
    const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
    double best = 1;
    for (const auto& [rgb, n] : counts) {
        best = std::max(best, Contrast(QColor(rgb), background));
    }
    EXPECT_GE(best, 4.5) << "face " << background.name().toStdString();
    EXPECT_EQ(ready->palette().color(QPalette::ButtonText), QColor(255, 255, 0)) << "the layout's yellow";
}

// The longest name the box takes gives a code that the box shows whole: no row hidden, none cut.
TEST_F(Windows, TheLongestNamesCodeIsShownWhole) {
    ui::WinWindow& win = program->WinWindow();
    program->ShowWinWindow();
    QApplication::processEvents();
    win.nameEdit->setText(QString(300, QChar(0x10ED))); // ჭ, byte 237: three digits a letter
    EXPECT_EQ(win.nameEdit->text().size(), ui::WinWindow::LongestName);
    Click(win.readyButton);
    ASSERT_EQ(win.Code().size(), 3 * ui::WinWindow::LongestName);
    const QSizeF laidOut = win.codeBox->document()->size();
    EXPECT_LE(laidOut.height(), win.codeBox->viewport()->height());
    EXPECT_LE(laidOut.width(), win.codeBox->viewport()->width());
    EXPECT_TRUE(QRect(QPoint(0, 0), win.size()).contains(win.codeBox->geometry()));
}

TEST_F(Windows, ToolWindowsCloseByHidingOnly) {
    for (QWidget* w : std::initializer_list<QWidget*>{&program->ResultsWindow(), &program->PhoneWindow(),
                                                      &program->AudienceWindow(), &program->AboutWindow()}) {
        QPointer<QWidget> alive(w);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->close());
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(alive.isNull());
    }
    EXPECT_TRUE(boardWindow().isVisible());
}

TEST_F(Windows, FailedSaveKeepsTheMainWindowOpen) {
    program->BoardWindow().onClosing = [this] { program->Flow().Closing(); };
    std::filesystem::remove("number.txt");
    std::filesystem::create_directory("Number.txt");
    QString text;
    WhenModal([&](QWidget* modal) {
        text = static_cast<QMessageBox*>(modal)->text();
        static_cast<QMessageBox*>(modal)->accept();
    });
    boardWindow().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000)); // the box, queued, has been read
    EXPECT_TRUE(boardWindow().isVisible());
    EXPECT_EQ(text, QStringLiteral("File access denied."));
}

TEST_F(Windows, ClosingTheWinWindowClosesTheMainWindowAfterSaving) {
    program->BoardWindow().onClosing = [this] { program->Flow().Closing(); };
    Click(boardWindow().newGameButton); // a question drawn and marked
    program->ShowWinWindow();
    program->WinWindow().close();
    QApplication::processEvents();
    EXPECT_FALSE(boardWindow().isVisible());
    EXPECT_EQ(ReadFile("number.txt").substr(0, 3), "1\r\n");
}

TEST_F(Windows, ClosingTheMainWindowEndsTheProgramWhateverElseIsOpen) {
    // The program's event loop must return when the main window closes, with any of the other windows open:
    // the win window of a won game, the four small ones, or all at once.
    struct Case {
        const char* what;
        std::function<void(ui::Program&)> open;
    };
    const Case cases[] = {
        {"win window", [](ui::Program& p) { p.ShowWinWindow(); }},
        {"results, phone, audience, about",
         [](ui::Program& p) {
             p.ShowBestResults();
             p.ShowPhoneWindow();
             p.ShowAudienceWindow();
             p.ShowAbout();
         }},
        {"every window",
         [](ui::Program& p) {
             p.ShowBestResults();
             p.ShowPhoneWindow();
             p.ShowAudienceWindow();
             p.ShowAbout();
             p.ShowWinWindow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program->BoardWindow().onClosing = nullptr;
        program = std::make_unique<ui::Program>();
        program->BoardWindow().onClosing = [this] { program->Flow().Closing(); };
        program->Start();
        Click(boardWindow().newGameButton);
        c.open(*program);
        QApplication::processEvents();
        QTimer::singleShot(0, &boardWindow(), [this] { boardWindow().close(); });
        // A program that does not end is ended by the guard, with another status.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(3000);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(boardWindow().isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{&program->ResultsWindow(), &program->PhoneWindow(),
                                                          &program->AudienceWindow(), &program->AboutWindow(),
                                                          &program->WinWindow()}) {
            EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
        }
        EXPECT_EQ(ReadFile("number.txt").substr(0, 3), "1\r\n"); // saved on the way out
    }
}

TEST_F(Windows, SmallWindowsBelongToTheBoardAndAreNeverModal) {
    program->ShowBestResults();
    program->ShowPhoneWindow();
    program->ShowAudienceWindow();
    program->ShowAbout();
    program->ShowWinWindow();
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{&program->ResultsWindow(), &program->PhoneWindow(),
                                                      &program->AudienceWindow(), &program->AboutWindow(),
                                                      &program->WinWindow()}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->windowType(), Qt::Tool);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), boardWindow().windowHandle());
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The board stays usable beside them.
    Click(boardWindow().newGameButton);
    EXPECT_EQ(state().Level, 1);
}

namespace {

struct KeyCase {
    const char* what;
    Qt::Key key;
    const char* text; // UTF-8
    Qt::KeyboardModifiers modifiers;
    int answer; // 0: the key chooses nothing
};

void Press(QWidget* w, const KeyCase& k, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromUtf8(k.text), autoRepeat);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, QString::fromUtf8(k.text), autoRepeat);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST_F(Windows, KeysChooseAnswersAsAClickOnTheLetterDoes) {
    const KeyCase cases[] = {
        {"1", Qt::Key_1, "1", Qt::NoModifier, 1},
        {"2", Qt::Key_2, "2", Qt::NoModifier, 2},
        {"3 on the keypad", Qt::Key_3, "3", Qt::KeypadModifier, 3},
        {"4", Qt::Key_4, "4", Qt::NoModifier, 4},
        {"Georgian a", static_cast<Qt::Key>(0x1C90), "ა", Qt::NoModifier, 1},
        {"Georgian b", static_cast<Qt::Key>(0x1C91), "ბ", Qt::NoModifier, 2},
        {"Georgian g", static_cast<Qt::Key>(0x1C92), "გ", Qt::NoModifier, 3},
        {"Georgian d", static_cast<Qt::Key>(0x1C93), "დ", Qt::NoModifier, 4},
        {"a", Qt::Key_A, "a", Qt::NoModifier, 1},
        {"b", Qt::Key_B, "b", Qt::NoModifier, 2},
        {"C with shift", Qt::Key_C, "C", Qt::ShiftModifier, 3},
        {"d", Qt::Key_D, "d", Qt::NoModifier, 4},
        {"5", Qt::Key_5, "5", Qt::NoModifier, 0},
        {"0", Qt::Key_0, "0", Qt::NoModifier, 0},
        {"e", Qt::Key_E, "e", Qt::NoModifier, 0},
        {"Georgian e", static_cast<Qt::Key>(0x1C94), "ე", Qt::NoModifier, 0},
        {"space", Qt::Key_Space, " ", Qt::NoModifier, 0},
        {"return", Qt::Key_Return, "\r", Qt::NoModifier, 0},
        {"tab", Qt::Key_Tab, "\t", Qt::NoModifier, 0},
        {"escape", Qt::Key_Escape, "\x1b", Qt::NoModifier, 0},
        {"ctrl+1", Qt::Key_1, "", Qt::ControlModifier, 0},
        {"alt+a", Qt::Key_A, "", Qt::AltModifier, 0},
    };
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.what);
        Press(&boardWindow(), k); // before a game the letters are hidden: nothing to choose
        EXPECT_EQ(state().SelectedAnswer, 0);
        EXPECT_FALSE(boardWindow().suspenseTimer->Enabled());

        Click(boardWindow().newGameButton);
        const std::uint8_t level = state().Level;
        Press(&boardWindow(), k, /*autoRepeat=*/true); // a held key is no new press
        EXPECT_EQ(state().SelectedAnswer, 0);
        Press(&boardWindow(), k);
        EXPECT_EQ(state().SelectedAnswer, k.answer);
        EXPECT_EQ(boardWindow().suspenseTimer->Enabled(), k.answer != 0);
        EXPECT_EQ(state().Level, level);
        EXPECT_EQ(QApplication::focusWidget(), nullptr); // no key hands the focus to a control
        if (k.answer != 0) {
            EXPECT_EQ(PanelInside(k.answer), Orange);
            // The same guard as a click: a second key is refused.
            const int other = k.answer % 4 + 1;
            Press(&boardWindow(),
                  {"other", static_cast<Qt::Key>(Qt::Key_1 + other - 1), "", Qt::NoModifier, other});
            EXPECT_EQ(state().SelectedAnswer, k.answer);
            EXPECT_EQ(PanelInside(other), QColor(Qt::black));
        }
        // Back to the start screen for the next key: a fresh program.
        program->BoardWindow().onClosing = nullptr;
        program = std::make_unique<ui::Program>();
        program->Start();
        QApplication::processEvents();
    }
}

// An answer 50:50 took off goes with its letter, and neither its key, its letter nor its text chooses it.
TEST_F(Windows, AnAnswerTakenOffBy5050CannotBeChosen) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().LifelineIcon(game::Lifeline::FiftyFifty));
    std::vector<int> removed;
    for (int n = 1; n <= 4; ++n) {
        if (boardWindow().AnswerCaption(n).empty()) {
            removed.push_back(n);
        }
    }
    ASSERT_EQ(removed.size(), 2u);
    for (const int n : removed) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(boardWindow().AnswerLetter(n)->isVisible());
        EXPECT_TRUE(boardWindow().AnswerLabel(n)->text().isEmpty());
        Press(&boardWindow(), {"key", static_cast<Qt::Key>(Qt::Key_1 + n - 1), "", Qt::NoModifier, n});
        Press(&boardWindow(), {"letter", static_cast<Qt::Key>(Qt::Key_A + n - 1), "", Qt::NoModifier, n});
        Click(boardWindow().AnswerLetter(n)); // delivered even to the hidden label: the game refuses it
        Click(boardWindow().AnswerLabel(n));
        EXPECT_EQ(state().SelectedAnswer, 0);
        EXPECT_FALSE(boardWindow().suspenseTimer->Enabled());
        EXPECT_EQ(PanelInside(n), QColor(Qt::black));
    }
    // The next question brings the letters back.
    AnswerRightly();
    for (const int n : removed) {
        EXPECT_TRUE(boardWindow().AnswerLetter(n)->isVisible()) << n;
    }
}

// A lifeline helps only while the question waits for its answer: clicked after the choice, none acts, none
// is spent, and the audience's bars keep the votes they show.
TEST_F(Windows, LifelinesClickedAfterTheChoiceChangeNothing) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().LifelineIcon(game::Lifeline::Audience));
    QApplication::processEvents();
    program->Poll().BarsDue();
    std::array<int, 4> votes{};
    for (int n = 1; n <= 4; ++n) {
        votes[static_cast<std::size_t>(n - 1)] = program->AudienceWindow().Bar(n)->Progress();
    }
    ASSERT_EQ(votes[0] + votes[1] + votes[2] + votes[3], 100);
    const int chosen = Correct() % 4 + 1;
    Click(boardWindow().AnswerLabel(chosen));
    ASSERT_EQ(state().SelectedAnswer, chosen);
    for (const auto stage : {"suspense", "wrong blink"}) {
        SCOPED_TRACE(stage);
        for (const game::Lifeline lifeline : game::AllLifelines) {
            Click(boardWindow().LifelineIcon(lifeline));
        }
        QApplication::processEvents();
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FALSE(boardWindow().AnswerCaption(n).empty()) << n;
            EXPECT_EQ(program->AudienceWindow().Bar(n)->Progress(), votes[static_cast<std::size_t>(n - 1)]);
        }
        EXPECT_FALSE(program->PhoneWindow().isVisible());
        EXPECT_TRUE(state().FiftyFiftyAvailable && state().PhoneAvailable);
        EXPECT_EQ(boardWindow().LifelineIcon(game::Lifeline::Phone)->cursor().shape(),
                  Qt::PointingHandCursor);
        program->Flow().SuspenseOver();
        program->Flow().WrongBlinkTick();
    }
}

// The friend's and the audience's windows speak of one question: they close when it leaves the board.
TEST_F(Windows, ThePhoneAndAudienceWindowsCloseWithTheirQuestion) {
    const auto open = [this] {
        Click(boardWindow().LifelineIcon(game::Lifeline::Phone));
        Click(boardWindow().LifelineIcon(game::Lifeline::Audience));
        QApplication::processEvents();
        ASSERT_TRUE(program->PhoneWindow().isVisible() && program->AudienceWindow().isVisible());
    };
    Click(boardWindow().newGameButton);
    open();
    AnswerRightly(); // the next question
    EXPECT_FALSE(program->PhoneWindow().isVisible());
    EXPECT_FALSE(program->AudienceWindow().isVisible());
    Click(boardWindow().newGameButton);
    open();
    Click(boardWindow().newGameButton); // a new game
    EXPECT_FALSE(program->PhoneWindow().isVisible());
    EXPECT_FALSE(program->AudienceWindow().isVisible());
    EXPECT_FALSE(program->AudienceWindow().barsTimer->Enabled());
}

// The small windows open where the layout put them on its 800 x 600 screen around the board centred there,
// now measured from the board wherever it stands.
TEST_F(Windows, SmallWindowsOpenWhereTheLayoutPutsThemBesideTheBoard) {
    struct Case {
        const char* what;
        std::function<QWidget*(ui::Program&)> open;
        std::optional<QPoint> corner; // on the layout's screen; none: centred
    };
    const Case cases[] = {
        {"results",
         [](ui::Program& p) {
             p.ShowBestResults();
             return &p.ResultsWindow();
         },
         std::nullopt},
        {"phone",
         [](ui::Program& p) {
             p.ShowPhoneWindow();
             return &p.PhoneWindow();
         },
         std::nullopt},
        {"audience",
         [](ui::Program& p) {
             p.ShowAudienceWindow();
             return &p.AudienceWindow();
         },
         QPoint(244, 219)},
        {"about",
         [](ui::Program& p) {
             p.ShowAbout();
             return &p.AboutWindow();
         },
         QPoint(192, 107)},
        {"win",
         [](ui::Program& p) {
             p.ShowWinWindow();
             return &p.WinWindow();
         },
         QPoint(214, 187)},
    };
    const QPoint layoutBoard((800 - 604) / 2, (600 - 429) / 2);
    for (const QPoint board : {QPoint(0, 0), QPoint(150, 60)}) {
        boardWindow().move(board);
        QApplication::processEvents();
        const QPoint at = boardWindow().frameGeometry().topLeft();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " by a board at " + std::to_string(board.x()));
            QWidget* w = c.open(*program);
            QApplication::processEvents();
            const QPoint expected =
                c.corner ? at + (*c.corner - layoutBoard)
                         : at + (QPoint(400, 300) - layoutBoard) -
                               QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2);
            EXPECT_EQ(w->frameGeometry().topLeft(), expected)
                << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " " << w->width()
                << "x" << w->height();
            w->hide();
        }
    }
}

// The win window's text for the build's addresses: where one is missing, no line stands in its place with
// nothing (or the other address) in it, and without an e-mail address the winner is told to keep the pair.
TEST(WinInstructions, NameOnlyTheAddressesThatAreSet) {
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "|";
        }
        return all;
    };
    const std::string keep = base::Utf8ToGeorgian("შეინახეთ");
    const std::string site = base::Utf8ToGeorgian("საიტის");
    struct Case {
        const char* email;
        const char* webSite;
        std::size_t lines;
        bool mail, siteLine, keeps;
    };
    for (const Case& c :
         {Case{"a@b.example", "https://b.example/", 7, true, true, false},
          Case{"a@b.example", "", 6, true, false, false},
          Case{"", "https://b.example/", 4, false, false, true}, Case{"", "", 4, false, false, true}}) {
        SCOPED_TRACE(std::string(c.email) + " " + c.webSite);
        const std::vector<std::string> lines = ui::WinInstructions(c.email, c.webSite);
        const std::string all = joined(lines);
        EXPECT_EQ(lines.size(), c.lines) << all;
        EXPECT_EQ(all.find("(E-mail:a@b.example ) ") != std::string::npos, c.mail) << all;
        EXPECT_EQ(all.find("E-mail") != std::string::npos, c.mail) << all;
        EXPECT_EQ(all.find("https://b.example/ ") != std::string::npos, c.siteLine) << all;
        EXPECT_EQ(all.find(site) != std::string::npos, c.siteLine) << all;
        EXPECT_EQ(all.find(keep) != std::string::npos, c.keeps) << all;
        for (const std::string& line : lines) {
            EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank line in an address's place";
        }
    }
}
