// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BoardWindow.h"

#include "game/Clock.h"
#include "platform/ErrorDisplay.h"
#include "ui/BoardGeometry.h"
#include "ui/FormStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace ui {

void PressLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onPress) {
        onPress();
    }
}

namespace {

constexpr int kFirstFrameSettleMs = 50;

// The first board row below the inside of answer panel n's outline: its letter and text stay above it.
int PanelInsideBottom(int n) {
    constexpr int panelTop[] = {326, 326, 360, 360};
    return panelTop[n - 1] + geometry::AnswerInsideBottom[static_cast<std::size_t>(n - 1)];
}

// An answer's text or letter: transparent over its panel, as wide as its caption, hidden until a game starts.
// The caption is only set here: the window fits the answer labels when they are first needed (fitting
// measures the text in its font, and nothing on the board shows these fonts before a game).
PressLabel* AnswerLabel(QWidget* parent, const QRect& room, const std::string& caption, int pixels,
                        int minPixels, const QColor& colour, bool bold) {
    auto* label = new PressLabel(parent, room, pixels, bold, minPixels, /*followText=*/true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->setText(Shown(caption)); // an answer like "x <b> y" is shown as written
    label->hide();
    return label;
}

// The text of answer n at (x, y): the size the question tool measures answers in, never smaller; a text too
// long for its panel runs on to the right.
PressLabel* AnswerText(QWidget* parent, int n, int x, int y) {
    return AnswerLabel(parent, QRect(x, y, 598 - x, PanelInsideBottom(n) - y), "000",
                       geometry::AnswerPixelSize, geometry::AnswerPixelSize, Qt::white, false);
}

// The letter of answer n at (x, y), left of its text `text` with one blank column between them; once fitted,
// it stands on the text's baseline.
PressLabel* LetterLabel(QWidget* parent, int n, int x, int y, const PressLabel* text, const char* letter) {
    return AnswerLabel(parent, QRect(x, y, text->x() - 1 - x, PanelInsideBottom(n) - y), Ps(letter),
                       geometry::LetterPixelSize, LineLabel::SmallestPixels, QColor(255, 0, 0), true);
}

QPushButton* Button(QWidget* parent, int x, int width, const char* caption) {
    auto* button = new QPushButton(Shown(Ps(caption)), parent);
    button->setGeometry(x, 0, width, 22);
    button->setFont(GeoFont(13));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Korvelan 20.000 (v1.30 Alpha)"));
    setFixedSize(598, 404);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new ImageView(this, 8, 256, nullptr);
    Image2 = new ImageView(this, 8, 326, nullptr);
    Image3 = new ImageView(this, 229, 326, nullptr);
    Image4 = new ImageView(this, 8, 360, nullptr);
    Image5 = new ImageView(this, 229, 360, nullptr);
    Label1 = AnswerText(this, 1, 59, 338);
    Label2 = AnswerText(this, 2, 261, 338);
    Label3 = AnswerText(this, 3, 59, 374);
    Label4 = AnswerText(this, 4, 261, 375);
    Label5 = LetterLabel(this, 1, 43, 335, Label1, "ა.");
    Label6 = LetterLabel(this, 2, 245, 337, Label2, "ბ.");
    Label7 = LetterLabel(this, 3, 43, 369, Label3, "გ.");
    Label8 = LetterLabel(this, 4, 244, 371, Label4, "დ.");
    Image9 = new ImageView(this, 456, 6, nullptr);
    SpeedButton1 = Button(this, 0, 97, "ახალი თამაში");
    SpeedButton2 = Button(this, 96, 97, "ავიღებ ფულს");
    SpeedButton2->setEnabled(false);
    SpeedButton3 = Button(this, 192, 129, "საუკეთესო შედეგები");
    SpeedButton4 = Button(this, 320, 121, "პროგრამის შესახებ");
    Image11 = new ImageView(this, 8, 32, nullptr);
    Image13 = new ImageView(this, 8, 104, nullptr);
    Image14 = new ImageView(this, 8, 176, nullptr);
    for (ImageView* icon : {Image11, Image13, Image14}) {
        icon->resize(geometry::LifelineIconSize.width, geometry::LifelineIconSize.height);
        icon->setCursor(Qt::ForbiddenCursor);
    }
    // Each panel is exactly its region of the sheet.
    for (int n = 1; n <= 4; ++n) {
        const geometry::Rect& region = geometry::AnswerSource[static_cast<std::size_t>(n - 1)];
        AnswerPanel(n)->resize(region.Width(), region.Height());
    }
    Image9->resize(geometry::LadderSize.width, geometry::LadderSize.height);
    Image18 = new ImageView(this, 192, 24, nullptr);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        if (onNewGame)
            onNewGame();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        if (onTakeMoney)
            onTakeMoney();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] {
        if (onBestResults)
            onBestResults();
    });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] {
        if (onAbout)
            onAbout();
    });
    const std::array<PressLabel*, 8> labels{Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
    for (int i = 0; i < 8; ++i) {
        const int answer = i % 4 + 1;
        labels[static_cast<std::size_t>(i)]->onPress = [this, answer] {
            if (onAnswer) {
                onAnswer(answer);
            }
        };
    }
    for (const game::Lifeline lifeline : game::AllLifelines) {
        LifelineIcon(lifeline)->onClick = [this, lifeline] {
            if (onLifeline) {
                onLifeline(lifeline);
            }
        };
    }

    using game::TimerId;
    for (auto [timer, id] : {std::pair{&Timer1, TimerId::Timer1}, std::pair{&Timer2, TimerId::Timer2},
                             std::pair{&Timer3, TimerId::Timer3}, std::pair{&Timer4, TimerId::Timer4},
                             std::pair{&Timer5, TimerId::Timer5}}) {
        *timer = new platform::GameTimer(game::TimerIntervalMs(id), nullptr, this);
        (*timer)->SetEnabled(game::RunsAtStart(id));
    }
    CentreOnDesktop(this);
}

QTextEdit* TForm1::RichEdit1() {
    if (richEdit1_ == nullptr) {
        constexpr geometry::Rect box = geometry::QuestionBox;
        richEdit1_ = MakeTextBox(this, box.left, box.top, box.Width(), box.Height(),
                                 geometry::QuestionPixelSize, Qt::white);
        richEdit1_->show(); // with the window: a child made after the window was shown stays hidden otherwise
    }
    return richEdit1_;
}

ImageView* TForm1::AnswerPanel(int n) const {
    const std::array<ImageView*, 4> panels{Image2, Image3, Image4, Image5};
    return (n >= 1 && n <= 4) ? panels[static_cast<std::size_t>(n - 1)] : nullptr;
}

ImageView* TForm1::LifelineIcon(game::Lifeline lifeline) const {
    const std::array<ImageView*, game::LifelineCount> icons{Image11, Image13, Image14};
    return icons[game::Index(lifeline)];
}

PressLabel* TForm1::AnswerLabel(int n) const {
    const std::array<PressLabel*, 4> labels{Label1, Label2, Label3, Label4};
    return (n >= 1 && n <= 4) ? labels[static_cast<std::size_t>(n - 1)] : nullptr;
}

PressLabel* TForm1::AnswerLetter(int n) const {
    const std::array<PressLabel*, 4> letters{Label5, Label6, Label7, Label8};
    return (n >= 1 && n <= 4) ? letters[static_cast<std::size_t>(n - 1)] : nullptr;
}

void TForm1::ShowQuestion(const std::string& question, const std::array<std::string, 4>& answers) {
    question_ = question;
    SetBoxText(RichEdit1(), question.substr(0, geometry::MaxLaidOutBytes), geometry::QuestionLinePitch);
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, answers[static_cast<std::size_t>(n - 1)]);
    }
}

void TForm1::ClearQuestion() {
    question_.clear();
    RichEdit1()->clear();
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, std::string());
    }
}

void TForm1::FitAnswerLabels() {
    if (labelsFitted_) {
        return;
    }
    labelsFitted_ = true;
    for (int n = 1; n <= 4; ++n) {
        AnswerLabel(n)->SetLine(AnswerLabel(n)->text());
        AnswerLetter(n)->StandOn(AnswerLabel(n));
    }
    LineLabel::OneSize({Label5, Label6, Label7, Label8});
}

void TForm1::SetAnswerCaption(int n, const std::string& text) {
    captions_.at(static_cast<std::size_t>(n - 1)) = text;
    FitAnswerLabels();
    PressLabel* label = AnswerLabel(n);
    label->SetLine(Shown(text.substr(0, geometry::MaxLaidOutBytes)));
}

void TForm1::SetAnswerLabelsVisible(bool visible) {
    if (visible) {
        FitAnswerLabels();
    }
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        label->setVisible(visible);
    }
}

void TForm1::SetTakeMoneyEnabled(bool enabled) {
    SpeedButton2->setEnabled(enabled);
}

void TForm1::SetLifelineCursor(game::Lifeline lifeline, bool usable) {
    LifelineIcon(lifeline)->setCursor(usable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once, when the program shows the window; restoring it from the task bar is no new start.
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        if (onFormShow) {
            onFormShow();
        }
    }
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!paintedOnce_) {
        paintedOnce_ = true;
        // The window paints itself first, then its controls; the frame reaches the X server only when the
        // event loop next waits, which a zero timer would not let it do. So the first frame is reported a
        // moment later, once the loop has waited.
        QTimer::singleShot(kFirstFrameSettleMs, this, [this] {
            RichEdit1();
            if (onFirstFrame) {
                onFirstFrame();
            }
        });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The register is saved on the way out; when that fails the error is shown and the window stays, unless
    // the handler of the failure lets it close all the same.
    event->ignore();
    const bool closed = platform::RunGuarded([this] {
        if (onFormClose) {
            onFormClose();
        }
    });
    if (closed || (onFormCloseFailed && onFormCloseFailed())) {
        event->accept();
        // The program ends with its main window, and its other windows go with it at once. Asked to close one
        // by one, as the application's quit would, the win window would pass the request back here and its
        // refusal would cancel the end.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != this) {
                window->hide();
            }
        }
        QApplication::quit();
    }
}

int TForm1::AnswerForKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return 0;
    }
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        return key - Qt::Key_1 + 1;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_D) {
        return key - Qt::Key_A + 1;
    }
    // The Georgian letters by their text: a Georgian layout reports them under key codes of its own.
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() >= 0x10D0 && text[0].unicode() <= 0x10D3) {
        return text[0].unicode() - 0x10D0 + 1;
    }
    return 0;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int answer = AnswerForKey(*event);
    if (answer == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key stands for a click on the answer's letter: nothing while the letter is hidden, and a held key is
    // one press, not many.
    if (!event->isAutoRepeat() && AnswerLetter(answer)->isVisible() && onAnswer) {
        onAnswer(answer);
    }
}

} // namespace ui
