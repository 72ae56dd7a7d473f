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
#include <QPoint>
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

// The top-left corner of answer panel n (1..4) on the board, at element n - 1.
constexpr std::array<QPoint, 4> kPanelCorners{QPoint(8, 326), QPoint(229, 326), QPoint(8, 360),
                                              QPoint(229, 360)};

// The first board row below the inside of answer panel n's outline: its letter and text stay above it.
int PanelInsideBottom(int n) {
    const auto i = static_cast<std::size_t>(n - 1);
    return kPanelCorners[i].y() + geometry::AnswerInsideBottom[i];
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

BoardWindow::BoardWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Korvelan 20.000 (v1.30 Alpha)"));
    setFixedSize(598, 404);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    questionFrame = new ImageView(this, 8, 256, nullptr);
    for (std::size_t i = 0; i < answerPanels_.size(); ++i) {
        answerPanels_[i] = new ImageView(this, kPanelCorners[i].x(), kPanelCorners[i].y(), nullptr);
    }
    answerLabels_ = {AnswerText(this, 1, 59, 338), AnswerText(this, 2, 261, 338),
                     AnswerText(this, 3, 59, 374), AnswerText(this, 4, 261, 375)};
    answerLetters_ = {LetterLabel(this, 1, 43, 335, answerLabels_[0], "ა."),
                      LetterLabel(this, 2, 245, 337, answerLabels_[1], "ბ."),
                      LetterLabel(this, 3, 43, 369, answerLabels_[2], "გ."),
                      LetterLabel(this, 4, 244, 371, answerLabels_[3], "დ.")};
    ladder = new ImageView(this, 456, 6, nullptr);
    newGameButton = Button(this, 0, 97, "ახალი თამაში");
    takeMoneyButton = Button(this, 96, 97, "ავიღებ ფულს");
    takeMoneyButton->setEnabled(false);
    bestResultsButton = Button(this, 192, 129, "საუკეთესო შედეგები");
    aboutButton = Button(this, 320, 121, "პროგრამის შესახებ");
    lifelineIcons_ = {new ImageView(this, 8, 32, nullptr), new ImageView(this, 8, 104, nullptr),
                      new ImageView(this, 8, 176, nullptr)};
    for (ImageView* icon : lifelineIcons_) {
        icon->resize(geometry::LifelineIconSize.width, geometry::LifelineIconSize.height);
        icon->setCursor(Qt::ForbiddenCursor);
    }
    // Each panel is exactly its region of the sheet.
    for (int n = 1; n <= 4; ++n) {
        const geometry::Rect& region = geometry::AnswerSource[static_cast<std::size_t>(n - 1)];
        AnswerPanel(n)->resize(region.Width(), region.Height());
    }
    ladder->resize(geometry::LadderSize.width, geometry::LadderSize.height);
    hostPicture = new ImageView(this, 192, 24, nullptr);

    for (auto [button, handler] :
         {std::pair{newGameButton, &onNewGame}, std::pair{takeMoneyButton, &onTakeMoney},
          std::pair{bestResultsButton, &onBestResults}, std::pair{aboutButton, &onAbout}}) {
        connect(button, &QPushButton::clicked, this, [handler = handler] {
            if (*handler) {
                (*handler)();
            }
        });
    }
    for (int n = 1; n <= 4; ++n) {
        for (PressLabel* label : {AnswerLabel(n), AnswerLetter(n)}) {
            label->onPress = [this, n] {
                if (onAnswer) {
                    onAnswer(n);
                }
            };
        }
    }
    for (const game::Lifeline lifeline : game::AllLifelines) {
        LifelineIcon(lifeline)->onClick = [this, lifeline] {
            if (onLifeline) {
                onLifeline(lifeline);
            }
        };
    }

    using game::TimerId;
    for (auto [timer, id] :
         {std::pair{&rightBlinkTimer, TimerId::RightBlink}, std::pair{&wrongBlinkTimer, TimerId::WrongBlink},
          std::pair{&suspenseTimer, TimerId::Suspense}, std::pair{&repaintTimer, TimerId::Repaint},
          std::pair{&nextQuestionTimer, TimerId::NextQuestion}}) {
        *timer = new WindowTimer(id, this);
        (*timer)->SetEnabled(game::RunsAtStart(id));
    }
    CentreOnDesktop(this);
}

QTextEdit* BoardWindow::QuestionBox() {
    if (questionBox_ == nullptr) {
        constexpr geometry::Rect box = geometry::QuestionBox;
        questionBox_ = MakeTextBox(this, box.left, box.top, box.Width(), box.Height(),
                                   geometry::QuestionPixelSize, Qt::white);
        questionBox_
            ->show(); // with the window: a child made after the window was shown stays hidden otherwise
    }
    return questionBox_;
}

namespace {

// Element n - 1 of an array of four per answer; nullptr for n outside 1..4.
template <typename Control> Control* ForAnswer(const std::array<Control*, 4>& controls, int n) {
    return (n >= 1 && n <= 4) ? controls[static_cast<std::size_t>(n - 1)] : nullptr;
}

} // namespace

ImageView* BoardWindow::AnswerPanel(int n) const {
    return ForAnswer(answerPanels_, n);
}

ImageView* BoardWindow::LifelineIcon(game::Lifeline lifeline) const {
    return lifelineIcons_[game::Index(lifeline)];
}

PressLabel* BoardWindow::AnswerLabel(int n) const {
    return ForAnswer(answerLabels_, n);
}

PressLabel* BoardWindow::AnswerLetter(int n) const {
    return ForAnswer(answerLetters_, n);
}

void BoardWindow::ShowQuestion(const std::string& question, const std::array<std::string, 4>& answers) {
    question_ = question;
    SetBoxText(QuestionBox(), question.substr(0, geometry::MaxLaidOutBytes), geometry::QuestionLinePitch);
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, answers[static_cast<std::size_t>(n - 1)]);
        // A letter 50:50 took off comes back with the next question.
        AnswerLetter(n)->setVisible(labelsVisible_);
    }
}

void BoardWindow::RemoveAnswer(int n) {
    SetAnswerCaption(n, std::string());
    AnswerLetter(n)->hide();
}

void BoardWindow::ClearQuestion() {
    question_.clear();
    QuestionBox()->clear();
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, std::string());
    }
}

void BoardWindow::FitAnswerLabels() {
    if (labelsFitted_) {
        return;
    }
    labelsFitted_ = true;
    for (int n = 1; n <= 4; ++n) {
        AnswerLabel(n)->SetLine(AnswerLabel(n)->text());
        AnswerLetter(n)->StandOn(AnswerLabel(n));
    }
    LineLabel::OneSize({answerLetters_[0], answerLetters_[1], answerLetters_[2], answerLetters_[3]});
}

void BoardWindow::SetAnswerCaption(int n, const std::string& text) {
    captions_.at(static_cast<std::size_t>(n - 1)) = text;
    FitAnswerLabels();
    PressLabel* label = AnswerLabel(n);
    label->SetLine(Shown(text.substr(0, geometry::MaxLaidOutBytes)));
}

void BoardWindow::SetAnswerLabelsVisible(bool visible) {
    if (visible) {
        FitAnswerLabels();
    }
    labelsVisible_ = visible;
    for (const auto& labels : {answerLabels_, answerLetters_}) {
        for (QLabel* label : labels) {
            label->setVisible(visible);
        }
    }
}

void BoardWindow::SetTakeMoneyEnabled(bool enabled) {
    takeMoneyButton->setEnabled(enabled);
}

void BoardWindow::SetLifelineCursor(game::Lifeline lifeline, bool usable) {
    LifelineIcon(lifeline)->setCursor(usable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void BoardWindow::CheckDeviceRatio() {
    const qreal ratio = devicePixelRatioF();
    if (ratio != toldRatio_) {
        toldRatio_ = ratio;
        if (onDeviceRatio) {
            onDeviceRatio(ratio);
        }
    }
}

void BoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Its backing store taken in while the board is loaded and painted, before the window first paints.
    if (!shownOnce_ && !paintedOnce_) {
        warmer_ = std::make_unique<platform::BackingStoreWarmer>(this);
    }
    // The pictures for the screen's density before the board is first painted.
    CheckDeviceRatio();
    // Once, when the program shows the window; restoring it from the task bar is no new start.
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        if (onShown) {
            onShown();
        }
    }
}

void BoardWindow::paintEvent(QPaintEvent* event) {
    // A move to a screen of another density, or a change of the screen's, repaints the whole window, this
    // first and then its controls: the pictures are changed here, before the controls draw them.
    CheckDeviceRatio();
    QWidget::paintEvent(event);
    if (!paintedOnce_) {
        paintedOnce_ = true;
        // The window paints itself first, then its controls; the frame reaches the X server only when the
        // event loop next waits, which a zero timer would not let it do. So the first frame is reported a
        // moment later, once the loop has waited.
        QTimer::singleShot(kFirstFrameSettleMs, this, [this] {
            warmer_.reset();
            QuestionBox();
            if (onFirstFrame) {
                onFirstFrame();
            }
        });
    }
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // The register is saved on the way out; when that fails the error is shown and the window stays, unless
    // the handler of the failure lets it close all the same.
    event->ignore();
    const bool closed = platform::RunGuarded([this] {
        if (onClosing) {
            onClosing();
        }
    });
    if (closed || (onCloseFailed && onCloseFailed())) {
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

int BoardWindow::AnswerForKey(const QKeyEvent& event) {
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

void BoardWindow::keyPressEvent(QKeyEvent* event) {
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
