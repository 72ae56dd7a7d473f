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
#include "ui/BoardWindow.h"
#include "ui/PhoneWindow.h"
#include "ui/Program.h"
#include "ui/ResultsWindow.h"
#include "ui/WinWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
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

#include <filesystem>
#include <functional>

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
    win.codeEdit->setText(QStringLiteral("keep"));
    Click(win.readyButton);
    EXPECT_TRUE(win.nameEdit->isEnabled()); // an empty name is ignored
    EXPECT_EQ(win.codeEdit->text(), QStringLiteral("keep"));

    win.nameEdit->setText(platform::ToDisplay(base::Utf8ToGeorgian("თქვენი სახელი")));
    Click(win.readyButton);
    EXPECT_FALSE(win.nameEdit->isEnabled());
    EXPECT_EQ(win.codeEdit->text().toStdString(),
              quizdata::WinnerCode(base::Utf8ToGeorgian("თქვენი სახელი")));
    EXPECT_EQ(win.codeEdit->text().left(6), QStringLiteral("200216")); // თ is byte 200, ქ 216
    Click(win.readyButton);                                            // again: the same code, not appended
    EXPECT_EQ(win.codeEdit->text().toStdString(),
              quizdata::WinnerCode(base::Utf8ToGeorgian("თქვენი სახელი")));
}

TEST_F(Windows, TypingInTheWinWindowWorksWhileItIsShownAgainAndAgain) {
    ui::WinWindow& win = program->WinWindow();
    program->ShowWinWindow();
    QApplication::processEvents();
    EXPECT_TRUE(win.nameEdit->hasFocus());
    EXPECT_EQ(win.nameEdit->selectedText(),
              win.nameEdit->text()); // selected on activation: typing replaces it
    for (char c : std::string("Nino")) {
        QTest::keyClick(win.nameEdit, c);
        program->ShowWinWindow(); // the won game's blink timer shows it every 80 ms
        QApplication::processEvents();
    }
    EXPECT_EQ(win.nameEdit->text(), QStringLiteral("Nino"));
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

TEST_F(Windows, AKeyChoosesTheAnswerOfALetterLeftBy5050) {
    Click(boardWindow().newGameButton);
    Click(boardWindow().LifelineIcon(game::Lifeline::FiftyFifty));
    int removed = 0;
    for (int n = 1; n <= 4; ++n) {
        if (boardWindow().AnswerCaption(n).empty()) {
            removed = n;
        }
    }
    ASSERT_NE(removed, 0);
    // Its letter is still on the board and clickable, so its key chooses it too.
    Press(&boardWindow(),
          {"key", static_cast<Qt::Key>(Qt::Key_1 + removed - 1), "", Qt::NoModifier, removed});
    EXPECT_EQ(state().SelectedAnswer, removed);
}
