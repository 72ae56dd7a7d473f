#include "ui/Unit1.h"

#include "platform/ErrorDisplay.h"
#include "ui/FormStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace ui {

void PressLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onPress) {
        onPress();
    }
}

namespace {

// An answer's text or letter: transparent over its panel, sized to its caption, hidden until a game starts.
PressLabel* AnswerLabel(QWidget* parent, int x, int y, const std::string& caption, int pixels,
                        const QColor& colour, bool bold) {
    auto* label = new PressLabel(parent);
    label->setTextFormat(Qt::PlainText); // an answer like "x <b> y" is shown as written
    label->setText(Shown(caption));
    label->setFont(GeoFont(pixels, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->move(x, y);
    label->adjustSize();
    label->hide();
    return label;
}

PressLabel* AnswerText(QWidget* parent, int x, int y) {
    return AnswerLabel(parent, x, y, "000", 13, Qt::white, false);
}

PressLabel* AnswerLetter(QWidget* parent, int x, int y, const char* letter) {
    return AnswerLabel(parent, x, y, Ps(letter), 16, QColor(255, 0, 0), true);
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
    setWindowTitle("Korvelan 20.000 (v1.30 Alpha)");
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
    Label1 = AnswerText(this, 59, 338);
    Label2 = AnswerText(this, 261, 338);
    Label3 = AnswerText(this, 59, 374);
    Label4 = AnswerText(this, 261, 375);
    Label5 = AnswerLetter(this, 43, 335, "ა.");
    Label6 = AnswerLetter(this, 245, 337, "ბ.");
    Label7 = AnswerLetter(this, 43, 369, "გ.");
    Label8 = AnswerLetter(this, 244, 371, "დ.");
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
        icon->resize(60, 62);
        icon->setCursor(Qt::ForbiddenCursor);
    }
    Image2->resize(221, 35);
    Image3->resize(224, 35);
    Image4->resize(221, 36);
    Image5->resize(224, 36);
    Image9->resize(137, 390);
    Image18 = new ImageView(this, 192, 24, nullptr);

    RichEdit1 = MakeTextBox(this, 47, 267, 361, 37, 16, Qt::white);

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
    const std::array<ImageView*, 3> icons{Image11, Image13, Image14};
    for (int i = 0; i < 3; ++i) {
        icons[static_cast<std::size_t>(i)]->onClick = [this, i] {
            if (onLifeline) {
                onLifeline(i);
            }
        };
    }

    Timer1 = new platform::GameTimer(80, nullptr, this);
    Timer2 = new platform::GameTimer(80, nullptr, this);
    Timer3 = new platform::GameTimer(1500, nullptr, this);
    Timer4 = new platform::GameTimer(100, nullptr, this);
    Timer5 = new platform::GameTimer(3500, nullptr, this);
    Timer4->SetEnabled(true); // the periodic repaint runs from creation
    CentreOnDesktop(this);
}

ImageView* TForm1::AnswerPanel(int n) const {
    const std::array<ImageView*, 4> panels{Image2, Image3, Image4, Image5};
    return (n >= 1 && n <= 4) ? panels[static_cast<std::size_t>(n - 1)] : nullptr;
}

ImageView* TForm1::LifelineIcon(int icon) const {
    const std::array<ImageView*, 3> icons{Image11, Image13, Image14};
    return (icon >= 0 && icon <= 2) ? icons[static_cast<std::size_t>(icon)] : nullptr;
}

PressLabel* TForm1::AnswerLabel(int n) const {
    const std::array<PressLabel*, 4> labels{Label1, Label2, Label3, Label4};
    return (n >= 1 && n <= 4) ? labels[static_cast<std::size_t>(n - 1)] : nullptr;
}

void TForm1::ShowQuestion(const std::string& question, const std::array<std::string, 4>& answers) {
    question_ = question;
    // Two lines of the question fit the box's 37 pixels.
    SetBoxText(RichEdit1, question.substr(0, MaxLaidOutBytes), 18);
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, answers[static_cast<std::size_t>(n - 1)]);
    }
}

void TForm1::ClearQuestion() {
    question_.clear();
    RichEdit1->clear();
    for (int n = 1; n <= 4; ++n) {
        SetAnswerCaption(n, std::string());
    }
}

void TForm1::SetAnswerCaption(int n, const std::string& text) {
    captions_.at(static_cast<std::size_t>(n - 1)) = text;
    PressLabel* label = AnswerLabel(n);
    label->setText(Shown(text.substr(0, MaxLaidOutBytes)));
    label->adjustSize();
}

void TForm1::SetAnswerLabelsVisible(bool visible) {
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        label->setVisible(visible);
    }
}

void TForm1::SetTakeMoneyEnabled(bool enabled) {
    SpeedButton2->setEnabled(enabled);
}

void TForm1::SetLifelineCursor(int icon, bool usable) {
    if (ImageView* view = LifelineIcon(icon)) {
        view->setCursor(usable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }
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
        QApplication::quit();
    }
}

} // namespace ui
