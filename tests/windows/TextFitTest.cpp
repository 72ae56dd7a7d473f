// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of every window, with the longest texts it can show, drawn offscreen in the fonts actually in
// use: its ink must lie inside its control, and on the board inside its answer panel's outline. The ink is
// read from pixels of the text drawn without the control's clipping, so a letter that an edge would cut off
// is seen where it would have been.
#include "WorkingDirectory.h"
#include "base/GeorgianText.h"
#include "platform/DisplayText.h"
#include "platform/Gauge.h"
#include "quizdata/ResultsTable.h"
#include "quizdata/WinnerCode.h"
#include "ui/AboutWindow.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardGeometry.h"
#include "ui/BoardWindow.h"
#include "ui/LineLabel.h"
#include "ui/PhoneWindow.h"
#include "ui/Program.h"
#include "ui/ResultsWindow.h"
#include "ui/WinWindow.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

using namespace testsupport;

namespace {

// Room around a control for the ink that would leave it.
constexpr int Margin = 40;

std::string Georgian(const char* utf8) {
    return base::Utf8ToGeorgian(utf8);
}

// The pixels of a text's ink, in the coordinates of its window.
struct Ink {
    std::vector<QPoint> points;
    QRect bounds;
};

// Where `drawn` differs from `blank` (same size), moved by `offset`.
Ink Difference(const QImage& drawn, const QImage& blank, QPoint offset) {
    Ink ink;
    const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage b = blank.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x]) {
                const QPoint p = QPoint(x, y) + offset;
                ink.points.push_back(p);
                ink.bounds |= QRect(p, QSize(1, 1));
            }
        }
    }
    return ink;
}

QImage Transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPoint InWindow(const QWidget* w) {
    return w->mapTo(w->window(), QPoint(0, 0));
}

// A label's text as it paints it, unclipped.
Ink LabelInk(const ui::LineLabel* label) {
    const ui::LineFit& fit = label->Fit();
    const int drawnWidth =
        std::max(label->width(), fit.left + QFontMetrics(fit.font).horizontalAdvance(fit.shown));
    QImage drawn = Transparent(QSize(drawnWidth, label->height()) + QSize(2 * Margin, 2 * Margin));
    {
        QPainter painter(&drawn);
        label->PaintText(painter, QPoint(Margin, Margin));
    }
    return Difference(drawn, Transparent(drawn.size()), InWindow(label) - QPoint(Margin, Margin));
}

// A text box's whole document as its layout places it in the box, every line, unclipped.
Ink BoxInk(const QTextEdit* box) {
    const QWidget* viewport = box->viewport();
    const QSizeF laidOut = box->document()->documentLayout()->documentSize();
    const QSize size(viewport->width() + 2 * Margin,
                     std::max(viewport->height(), static_cast<int>(laidOut.height()) + 1) + 2 * Margin);
    QImage drawn = Transparent(size);
    {
        QPainter painter(&drawn);
        painter.translate(Margin, Margin);
        box->document()->drawContents(&painter);
    }
    return Difference(drawn, Transparent(size), InWindow(viewport) - QPoint(Margin, Margin));
}

// Each laid-out row of a box's document drawn alone where the box's layout puts it, unclipped: rows of one
// block (a wrapped question) and rows of their own blocks (the results, the win text) alike.
std::vector<Ink> RowInks(const QTextEdit* box) {
    const QWidget* viewport = box->viewport();
    std::vector<Ink> rows;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QSizeF laidOut = box->document()->documentLayout()->documentSize();
            const QSize size(viewport->width() + 2 * Margin,
                             std::max(viewport->height(), static_cast<int>(laidOut.height()) + 1) +
                                 2 * Margin);
            QImage drawn = Transparent(size);
            {
                QPainter painter(&drawn);
                painter.setFont(box->font());
                painter.setPen(Qt::white);
                line.draw(&painter, layout->position() + QPointF(Margin, Margin));
            }
            rows.push_back(Difference(drawn, Transparent(size), InWindow(viewport) - QPoint(Margin, Margin)));
        }
    }
    return rows;
}

// What `paint` draws at `control`'s place in its window (in the control's own coordinates, `size` of them at
// most), drawn at the density the window is drawn at and on the window's own device pixels, as the screen
// shows it: the bounds of its ink in device pixels of the window.
QRect DenseInk(const QWidget* control, QSize size, const std::function<void(QPainter&)>& paint) {
    const qreal ratio = control->window()->devicePixelRatioF();
    const QPoint at = InWindow(control);
    const QPoint corner(static_cast<int>(std::floor((at.x() - Margin) * ratio)),
                        static_cast<int>(std::floor((at.y() - Margin) * ratio)));
    const QSize drawnSize(static_cast<int>(std::ceil((size.width() + 2 * Margin) * ratio)) + 1,
                          static_cast<int>(std::ceil((size.height() + 2 * Margin) * ratio)) + 1);
    QImage drawn = Transparent(drawnSize);
    {
        QPainter painter(&drawn);
        painter.translate(-corner);
        painter.scale(ratio, ratio);
        painter.translate(at);
        paint(painter);
    }
    return Difference(drawn, Transparent(drawnSize), corner).bounds;
}

// The device pixels of the window that lie wholly inside a control's rectangle (in its window's coordinates).
QRect DenseRoom(const QWidget* window, const QRect& room) {
    const qreal ratio = window->devicePixelRatioF();
    const QPoint topLeft(static_cast<int>(std::ceil(room.left() * ratio)),
                         static_cast<int>(std::ceil(room.top() * ratio)));
    const QPoint end(static_cast<int>(std::floor((room.right() + 1) * ratio)),
                     static_cast<int>(std::floor((room.bottom() + 1) * ratio)));
    return QRect(topLeft, end - QPoint(1, 1));
}

// One laid-out row of a text box: its ink at the screen's density, and its baseline in the box (layout
// pixels).
struct DenseRow {
    QRect ink;
    qreal baseline;
};

std::vector<DenseRow> DenseRows(const QTextEdit* box) {
    const QWidget* viewport = box->viewport();
    const QSizeF laidOut = box->document()->documentLayout()->documentSize();
    const QSize size(viewport->width(), std::max(viewport->height(), static_cast<int>(laidOut.height()) + 1));
    std::vector<DenseRow> rows;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            rows.push_back({DenseInk(viewport, size,
                                     [&](QPainter& painter) {
                                         painter.setPen(Qt::white);
                                         line.draw(&painter, layout->position());
                                     }),
                            layout->position().y() + line.y() + line.ascent()});
        }
    }
    return rows;
}

QRect ContentsOfEdit(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
}

// An edit box's line: a copy of the box with its font, width and text but 2 × Margin taller. The box centres
// its line, so there the text lies Margin lower and nothing of it is cut; the copy starts at the text's
// beginning, as the box shows it while its cursor stands there.
Ink EditInk(const QLineEdit* edit) {
    const auto draw = [edit](const QString& text) {
        QLineEdit copy;
        copy.setFont(edit->font());
        copy.setFrame(edit->hasFrame());
        copy.setAlignment(edit->alignment());
        copy.setEnabled(edit->isEnabled());
        copy.setFixedSize(edit->width(), edit->height() + 2 * Margin);
        copy.setText(text);
        copy.setCursorPosition(0);
        return copy.grab().toImage();
    };
    const Ink ink = Difference(draw(edit->text()), draw(QString()), InWindow(edit) - QPoint(0, Margin));
    // Sideways the box scrolls by design: only the columns it shows count.
    const QRect contents = ContentsOfEdit(edit).translated(InWindow(edit));
    Ink shown;
    for (const QPoint& p : ink.points) {
        if (p.x() >= contents.left() && p.x() <= contents.right()) {
            shown.points.push_back(p);
            shown.bounds |= QRect(p, QSize(1, 1));
        }
    }
    return shown;
}

QRect ContentsOfButton(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

// A button's caption: on a copy Margin larger on every side, which centres the caption Margin further in.
Ink ButtonInk(const QPushButton* button) {
    const auto draw = [button](const QString& text) {
        QPushButton copy(text);
        copy.setFont(button->font());
        copy.setEnabled(button->isEnabled());
        copy.setFixedSize(button->size() + QSize(2 * Margin, 2 * Margin));
        return copy.grab().toImage();
    };
    return Difference(draw(button->text()), draw(QString()), InWindow(button) - QPoint(Margin, Margin));
}

// A gauge's percentage at 100 %: on a copy Margin larger on every side the text stands Margin further in,
// in the aqua it takes over the bar.
Ink GaugeInk(const platform::Gauge* gauge) {
    platform::Gauge copy;
    copy.setFont(gauge->font());
    copy.setFixedSize(gauge->size() + QSize(2 * Margin, 2 * Margin));
    copy.SetProgress(100);
    const QImage drawn = copy.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage blank = drawn.copy();
    for (int y = 0; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width(); ++x) {
            if (blank.pixel(x, y) == qRgb(0, 255, 255)) {
                blank.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    return Difference(drawn, blank, InWindow(gauge) - QPoint(Margin, Margin));
}

std::string Describe(const QRect& r) {
    std::ostringstream out;
    out << "(" << r.left() << ", " << r.top() << ") - (" << r.right() << ", " << r.bottom() << ")";
    return out.str();
}

// One text in one control, and the rectangle of its window its ink must stay in.
struct Shown {
    std::string what;
    Ink ink;
    QRect room;
};

class TextFit : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy(KORVELAN_QUESTION_POOL, "question.txt");
        WriteFile("number.txt", "0\r\n");
        std::string results;
        for (int k = 0; k < 10; ++k) {
            results += "0\r\n\r\n";
        }
        WriteFile("results.txt", results);
        // The delivered sounds too: a missing cue would put up its error box, a modal loop the test never
        // ends.
        std::filesystem::copy(KORVELAN_SOUNDS, "sound");
        program = std::make_unique<ui::Program>();
        program->Start();
        for (QWidget* w : std::initializer_list<QWidget*>{&program->ResultsWindow(), &program->PhoneWindow(),
                                                          &program->AudienceWindow(), &program->AboutWindow(),
                                                          &program->WinWindow()}) {
            w->show();
        }
        QApplication::processEvents();
    }
    void TearDown() override {
        program->BoardWindow().onClosing = nullptr;
        program.reset();
    }

    ui::BoardWindow& boardWindow() { return program->BoardWindow(); }

    // Delivered questions and answers that take the most room in the font the board shows them in: the
    // widest, and those reaching highest above and lowest below the line.
    std::vector<std::string> Extremes(const std::vector<std::string>& texts, const QFont& font) {
        const QFontMetrics metrics(font);
        std::string widest, tallest, deepest;
        int width = -1, top = 1000, bottom = -1000;
        for (const std::string& text : texts) {
            const QString shown = platform::ToDisplay(text);
            const QRect ink = metrics.tightBoundingRect(shown);
            if (metrics.horizontalAdvance(shown) > width) {
                width = metrics.horizontalAdvance(shown);
                widest = text;
            }
            if (ink.top() < top) {
                top = ink.top();
                tallest = text;
            }
            if (ink.bottom() > bottom) {
                bottom = ink.bottom();
                deepest = text;
            }
        }
        return {widest, tallest, deepest};
    }

    // Every delivered question and every answer.
    std::pair<std::vector<std::string>, std::vector<std::string>> Delivered() {
        const auto& pool = program->Pool();
        const int delivered = pool.Tier1Count + pool.Tier2Count + pool.Tier3Count;
        std::vector<std::string> questions, answers;
        for (int i = 1; i <= delivered; ++i) {
            const quizdata::questions& q = pool.QuestionBank[static_cast<std::size_t>(i)];
            questions.push_back(q.Question);
            for (const std::string* a : {&q.Answer1, &q.Answer2, &q.Answer3, &q.Answer4}) {
                answers.push_back(*a);
            }
        }
        return {questions, answers};
    }

    // The questions that take the most room in the question box, and one of nothing but the letters that
    // reach furthest above and below the line (ჭ, ძ), two lines long.
    std::vector<std::string> HardQuestions(const std::vector<std::string>& questions) {
        std::vector<std::string> hard = Extremes(questions, boardWindow().QuestionBox()->font());
        hard.push_back(Georgian("ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ ჭძფქ ბზჩ"));
        return hard;
    }

    // The answers that take the most room on their panels, and one of the tallest and deepest letters.
    std::vector<std::string> HardAnswers(const std::vector<std::string>& answers) {
        std::vector<std::string> hard = Extremes(answers, boardWindow().AnswerLabel(1)->Fit().font);
        hard.push_back(Georgian("ჭძფქ ბზჩ"));
        return hard;
    }

    WorkingDirectory dir;
    std::unique_ptr<ui::Program> program;
};

} // namespace

TEST_F(TextFit, EveryTextOfEveryWindowLiesInsideItsControl) {
    const auto [questions, answers] = Delivered();
    ASSERT_GT(questions.size(), 1000u) << "the delivered pool did not load";
    boardWindow().SetAnswerLabelsVisible(true); // the answer labels take their fonts when first shown
    const std::vector<std::string> hardQuestions = HardQuestions(questions);
    const std::vector<std::string> hardAnswers = HardAnswers(answers);

    // The longest name the prompt takes, in Georgian letters and in wide Latin ones, and the widest prize.
    const std::string georgianName(255, Georgian("ჭ")[0]);
    const std::string latinName(255, 'W');
    std::uint8_t widestPrize = 0;
    {
        const QFontMetrics metrics(program->ResultsWindow().rowsBox->font());
        for (int level = 0; level <= 255; ++level) {
            const auto advance = [&](int l) {
                return metrics.horizontalAdvance(
                    platform::ToDisplay(quizdata::PrizeText(static_cast<std::uint8_t>(l))));
            };
            if (advance(level) > advance(widestPrize)) {
                widestPrize = static_cast<std::uint8_t>(level);
            }
        }
    }
    // A name whose code has 38 digits: twelve Georgian letters of three digits and one Latin of two.
    const std::string codeName = std::string(12, Georgian("ა")[0]) + "a";
    ASSERT_EQ(quizdata::WinnerCode(codeName).size(), 38u);

    std::vector<Shown> seen;
    const auto label = [&](const std::string& what, const ui::LineLabel* l) {
        seen.push_back({what + " \"" + l->text().toStdString() + "\"", LabelInk(l), l->geometry()});
    };
    const auto box = [&](const std::string& what, const QTextEdit* b) {
        seen.push_back({what, BoxInk(b), QRect(InWindow(b->viewport()), b->viewport()->size())});
    };
    const auto edit = [&](const std::string& what, const QLineEdit* e) {
        seen.push_back({what + " \"" + e->text().toStdString() + "\"", EditInk(e),
                        ContentsOfEdit(e).translated(InWindow(e))});
    };
    // The rows of a box one by one: each row's ink apart from the next's by one blank pixel row at least.
    std::vector<std::pair<std::string, std::vector<Ink>>> rowed;
    const auto rowsOf = [&](const std::string& what, const QTextEdit* b) {
        rowed.push_back({what + " \"" + b->toPlainText().left(40).toStdString() + "\"", RowInks(b)});
    };
    const auto button = [&](const QPushButton* b) {
        seen.push_back({"button \"" + b->text().toStdString() + "\"", ButtonInk(b),
                        ContentsOfButton(b).translated(InWindow(b))});
    };

    // The board: buttons, question box and answers. Each answer is tried at every place, since any answer
    // can stand at any of the four.
    for (const QPushButton* b : {boardWindow().newGameButton, boardWindow().takeMoneyButton,
                                 boardWindow().bestResultsButton, boardWindow().aboutButton}) {
        button(b);
    }
    boardWindow().SetAnswerLabelsVisible(false);
    const QImage board = boardWindow().grab().toImage();
    boardWindow().SetAnswerLabelsVisible(true);
    std::vector<std::pair<int, Shown>> onPanels; // texts and letters by their panel
    for (const std::string& question : hardQuestions) {
        boardWindow().ShowQuestion(question, {"", "", "", ""});
        QApplication::processEvents();
        box("question box \"" + platform::ToDisplay(question).toStdString() + "\"",
            boardWindow().QuestionBox());
        rowsOf("question box", boardWindow().QuestionBox());
    }
    for (const std::string& answer : hardAnswers) {
        boardWindow().ShowQuestion("", {answer, answer, answer, answer});
        for (int n = 1; n <= 4; ++n) {
            const std::string where = "answer " + std::to_string(n);
            label(where, boardWindow().AnswerLabel(n));
            onPanels.push_back({n, seen.back()});
            label(where + " letter", boardWindow().AnswerLetter(n));
            onPanels.push_back({n, seen.back()});
            // One blank column at least between the letter and its text.
            const Ink& text = onPanels[onPanels.size() - 2].second.ink;
            const Ink& letter = onPanels.back().second.ink;
            EXPECT_LT(letter.bounds.right() + 1, text.bounds.left())
                << where << ": the letter touches \"" << platform::ToDisplay(answer).toStdString() << "\"";
        }
    }

    // The results window: ten rows of the widest prize and the longest names; each must stay one line.
    ui::ResultsWindow& results = program->ResultsWindow();
    label("results", results.title);
    for (int row = 0; row < 10; ++row) {
        results.SetRow(row, quizdata::ResultLine(row % 2 == 0 ? widestPrize : static_cast<std::uint8_t>(15),
                                                 row % 3 == 0 ? latinName : georgianName));
    }
    QApplication::processEvents();
    box("results rows", results.rowsBox);
    rowsOf("results rows", results.rowsBox);
    int lines = 0;
    for (QTextBlock block = results.rowsBox->document()->begin(); block.isValid(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    EXPECT_EQ(lines, 10) << "a row wrapped";
    EXPECT_EQ(results.Row(0), quizdata::ResultLine(widestPrize, latinName)); // the window keeps the whole row

    // The phone window with every letter the friend can name.
    ui::PhoneWindow& phone = program->PhoneWindow();
    label("phone", phone.friendThinks);
    label("phone", phone.answerIs);
    for (const char* letter : {"0", "ა.", "ბ.", "გ.", "დ."}) {
        phone.SetAnswer(Georgian(letter));
        label("phone letter", phone.namedLetter);
    }

    ui::AudienceWindow& audience = program->AudienceWindow();
    for (const ui::LineLabel* l :
         {audience.Caption(1), audience.Caption(2), audience.Caption(3), audience.Caption(4)}) {
        label("audience", l);
    }
    for (int n = 1; n <= 4; ++n) {
        const platform::Gauge* gauge = audience.Bar(n);
        seen.push_back({"gauge " + std::to_string(n) + " \"100%\"", GaugeInk(gauge),
                        gauge->geometry().adjusted(1, 1, -1, -1)});
    }

    ui::AboutWindow& about = program->AboutWindow();
    for (const ui::LineLabel* l :
         {about.writtenOn, about.authorLabel, about.authorName, about.version, about.webPage}) {
        label("about", l);
    }

    // The win window: its first texts, then a long name and its code.
    ui::WinWindow& win = program->WinWindow();
    win.nameEdit->setText(platform::ToDisplay(Georgian("თქვენი სახელი")));
    edit("win name", win.nameEdit);
    button(win.readyButton);
    box("win text", win.instructions);
    rowsOf("win text", win.instructions);
    win.nameEdit->setText(platform::ToDisplay(georgianName));
    edit("win name", win.nameEdit);
    win.nameEdit->setText(platform::ToDisplay(codeName));
    win.ShowWinnerCode();
    box("win code", win.codeBox);
    rowsOf("win code", win.codeBox);
    // The longest name the box takes, of the letter that reaches lowest: its code in rows.
    win.nameEdit->setEnabled(true);
    win.nameEdit->setText(QString(ui::WinWindow::LongestName, QChar(0x10ED)));
    win.ShowWinnerCode();
    box("win code", win.codeBox);
    rowsOf("win code", win.codeBox);

    for (const Shown& s : seen) {
        SCOPED_TRACE(s.what);
        ASSERT_FALSE(s.ink.points.empty()) << "no ink seen";
        EXPECT_TRUE(s.room.contains(s.ink.bounds))
            << "ink " << Describe(s.ink.bounds) << " leaves its control " << Describe(s.room);
    }
    for (const auto& [what, rows] : rowed) {
        SCOPED_TRACE(what);
        ASSERT_GE(rows.size(), 1u);
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].points.empty() || rows[i + 1].points.empty()) {
                continue;
            }
            EXPECT_LT(rows[i].bounds.bottom() + 1, rows[i + 1].bounds.top())
                << "row " << i << " " << Describe(rows[i].bounds) << " touches row " << i + 1 << " "
                << Describe(rows[i + 1].bounds);
        }
    }
    // On the board the answers and letters stay off their panel's outline.
    for (const auto& [n, s] : onPanels) {
        SCOPED_TRACE(s.what);
        const QRect panel = boardWindow().AnswerPanel(n)->geometry();
        EXPECT_TRUE(panel.contains(s.ink.bounds))
            << "ink " << Describe(s.ink.bounds) << " leaves panel " << n << " " << Describe(panel);
        int onOutline = 0;
        for (const QPoint& p : s.ink.points) {
            if (board.rect().contains(p) && board.pixelColor(p) != QColor(Qt::black)) {
                ++onOutline;
            }
        }
        EXPECT_EQ(onOutline, 0) << "pixels of ink on the panel's outline";
    }
}

TEST_F(TextFit, TheWinnerCanReadAndCopyTheWholeCode) {
    ui::WinWindow& win = program->WinWindow();
    // A short name's 38 digits and the longest name's: every digit inside the box, none behind its edges.
    for (const std::string& name : {std::string(12, Georgian("ა")[0]) + "a",
                                    std::string(ui::WinWindow::LongestName, Georgian("ჭ")[0])}) {
        const QString code = QString::fromStdString(quizdata::WinnerCode(name));
        SCOPED_TRACE(code.size());
        win.nameEdit->setEnabled(true);
        win.nameEdit->setText(platform::ToDisplay(name));
        QTest::mouseClick(win.readyButton, Qt::LeftButton);
        EXPECT_EQ(win.Code(), code);
        const QRect viewport(InWindow(win.codeBox->viewport()), win.codeBox->viewport()->size());
        const Ink ink = BoxInk(win.codeBox);
        EXPECT_TRUE(viewport.contains(ink.bounds)) << Describe(ink.bounds) << " in " << Describe(viewport);
        // Selected whole, ready to be copied.
        QApplication::clipboard()->clear();
        QTest::keyClick(win.codeBox, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), code);
    }
}

// The texts that stand at fixed places in their boxes and labels, on a screen that scales the windows (the
// test runs under QT_SCALE_FACTOR too): drawn at that density, unhinted, their ink stays inside its control
// and off the rows next to it, and a two-line question's lines stand where they stand at the layout's
// density, where the two rows of Georgian ink, 18 tall at pitch 19, fill the box's 37 rows: the first
// baseline 12 rows below its top.
TEST_F(TextFit, BoxedTextsStayInsideTheirControlsAtTheScreensDensity) {
    const auto [questions, answers] = Delivered();
    ASSERT_GT(questions.size(), 1000u) << "the delivered pool did not load";
    boardWindow().SetAnswerLabelsVisible(true);
    const qreal ratio = boardWindow().devicePixelRatioF();
    SCOPED_TRACE("device pixel ratio " + std::to_string(ratio));
    // Unhinted, the Georgian strokes with their smoothed edges take some 19 rows of the layout, two lines of
    // them more than the question box's 37 at its pitch of 19: the smoothing, less than a row of the layout,
    // may reach past the box's edge on a scaled screen. A line moved off its place leaves the box by rows.
    const auto inside = [](const std::string& what, const QWidget* window, const QRect& room,
                           const QRect& ink) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(ink.isEmpty()) << "no ink seen";
        const QRect dense = DenseRoom(window, room);
        const qreal density = window->devicePixelRatioF();
        const int smoothing = density > 1 ? static_cast<int>(std::ceil(density)) : 0;
        const QRect edge = dense.adjusted(-smoothing, -smoothing, smoothing, smoothing);
        EXPECT_TRUE(edge.contains(ink))
            << "ink " << Describe(ink) << " leaves its control " << Describe(dense) << " (device pixels)";
    };
    const auto rowsInside = [&](const std::string& what, const QTextEdit* box) {
        const std::vector<DenseRow> rows = DenseRows(box);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].ink.isEmpty()) {
                continue;
            }
            const std::string row = what + " row " + std::to_string(i);
            inside(row, box->window(), QRect(InWindow(box->viewport()), box->viewport()->size()),
                   rows[i].ink);
            if (i + 1 < rows.size() && !rows[i + 1].ink.isEmpty()) {
                EXPECT_LT(rows[i].ink.bottom(), rows[i + 1].ink.top())
                    << row << " " << Describe(rows[i].ink) << " touches the next "
                    << Describe(rows[i + 1].ink);
            }
        }
        return rows;
    };

    int twoLines = 0;
    for (const std::string& question : HardQuestions(questions)) {
        boardWindow().ShowQuestion(question, {"", "", "", ""});
        QApplication::processEvents();
        const std::string what = "question box \"" + platform::ToDisplay(question).toStdString() + "\"";
        const std::vector<DenseRow> rows = rowsInside(what, boardWindow().QuestionBox());
        ASSERT_GE(rows.size(), 1u) << what;
        ASSERT_LE(rows.size(), 2u) << what;
        if (rows.size() == 2) {
            ++twoLines;
            EXPECT_EQ(std::lround(rows[0].baseline), 12) << what;
            EXPECT_EQ(std::lround(rows[1].baseline), 12 + ui::geometry::QuestionLinePitch) << what;
        }
    }
    EXPECT_GE(twoLines, 2) << "too few of the questions tried take two lines";
    // Digits reach a row above the Georgian letters: a question with them on its first line still takes the
    // box's two rows, its second line in view.
    {
        const std::string question = Georgian("თუ ერთი ვაშლი 50 თეთრი ღირს, რამდენი ღირს ორი ვაშლი?");
        boardWindow().ShowQuestion(question, {"", "", "", ""});
        QApplication::processEvents();
        const std::vector<DenseRow> rows = DenseRows(boardWindow().QuestionBox());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(std::lround(rows[0].baseline), 12);
        EXPECT_EQ(std::lround(rows[1].baseline), 12 + ui::geometry::QuestionLinePitch);
        inside("question box, second row", &boardWindow(),
               QRect(InWindow(boardWindow().QuestionBox()), boardWindow().QuestionBox()->size()),
               rows[1].ink);
    }

    for (const std::string& answer : HardAnswers(answers)) {
        boardWindow().ShowQuestion("", {answer, answer, answer, answer});
        for (int n = 1; n <= 4; ++n) {
            for (const ui::LineLabel* l :
                 {static_cast<const ui::LineLabel*>(boardWindow().AnswerLabel(n)),
                  static_cast<const ui::LineLabel*>(boardWindow().AnswerLetter(n))}) {
                const QSize size(std::max(l->width(), l->Fit().width + l->Fit().left), l->height());
                const QRect ink =
                    DenseInk(l, size, [l](QPainter& painter) { l->PaintText(painter, QPoint()); });
                const std::string what =
                    "answer " + std::to_string(n) + " \"" + l->text().toStdString() + "\"";
                inside(what, &boardWindow(), l->geometry(), ink);
                inside(what + " on its panel", &boardWindow(), boardWindow().AnswerPanel(n)->geometry(), ink);
            }
        }
    }

    ui::ResultsWindow& results = program->ResultsWindow();
    for (int row = 0; row < 10; ++row) {
        results.SetRow(row, quizdata::ResultLine(15, std::string(255, Georgian("ჭ")[0])));
    }
    QApplication::processEvents();
    rowsInside("results rows", results.rowsBox);
    rowsInside("win text", program->WinWindow().instructions);
}
