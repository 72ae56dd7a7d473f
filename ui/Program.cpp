// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include "platform/ActivationWatcher.h"
#include "platform/ConfirmPrompt.h"
#include "platform/ErrorDisplay.h"
#include "platform/GameTimer.h"
#include "platform/NamePrompt.h"
#include "quizdata/ResultsTable.h"
#include "ui/FormStyle.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit6.h"
#include "ui/Unit7.h"

#include <QApplication>
#include <QIcon>

#include <optional>

namespace ui {

// The game's view of one of the windows' timers.
class Program::TimerAdapter : public game::GameTimer {
  public:
    explicit TimerAdapter(platform::GameTimer& timer) : timer_(timer) {}
    void SetEnabled(bool enabled) override { timer_.SetEnabled(enabled); }
    bool Enabled() const override { return timer_.Enabled(); }

  private:
    platform::GameTimer& timer_;
};

Program::Program()
    : flow_(pool_, random_, Host()), phone_(flow_, random_, *this, *this), audience_(flow_, random_, Host()),
      win_(*this) {
    form1_ = std::make_unique<TForm1>();
    WireMainWindow();
}

Program::~Program() = default;

namespace {

// Every handler the windows forward runs guarded: an error leaving it is shown by the error box, queued, and
// never unwinds through Qt's event delivery, which is not built to pass exceptions on.
std::function<void()> Guarded(std::function<void()> handler) {
    return [handler = std::move(handler)] {
        platform::RunGuarded(handler);
        // A results table set aside while the handler ran is told once, as errors are.
        if (const std::optional<std::string> notice = quizdata::TakeResultsNotice()) {
            platform::ShowErrorLater(*notice);
        }
    };
}

} // namespace

void Program::WireMainWindow() {
    TForm1& f = *form1_;
    f.setWindowIcon(QIcon(QPixmap::fromImage(painter_.ProgramIcon())));
    f.Image1->SetImage(&painter_.QuestionFrame());
    f.Image18->SetImage(&painter_.HostPicture());
    for (int n = 1; n <= 4; ++n) {
        f.AnswerPanel(n)->SetImage(&painter_.AnswerPanel(n));
    }
    f.Image9->SetImage(&painter_.Ladder());
    for (const game::Lifeline lifeline : game::AllLifelines) {
        f.LifelineIcon(lifeline)->SetImage(&painter_.LifelineIcon(lifeline));
    }

    f.onFormShow = Guarded([this] { flow_.FormShow(); });
    f.onFirstFrame = [this] { Secondary(); };
    f.onFormClose = [this] { flow_.FormClose(); };
    f.onFormCloseFailed = [this] { return flow_.FormCloseFailed(); };
    f.onNewGame = Guarded([this] { flow_.SpeedButton1Click(); });
    f.onTakeMoney = Guarded([this] { flow_.SpeedButton2Click(); });
    f.onBestResults = Guarded([this] { SpeedButton3Click(); });
    f.onAbout = Guarded([this] { SpeedButton4Click(); });
    f.onAnswer = [this](int answer) {
        platform::RunGuarded([this, answer] { flow_.ChooseAnswerNumber(answer); });
    };
    f.onLifeline = [this](game::Lifeline lifeline) {
        platform::RunGuarded([this, lifeline] { flow_.LifelineClick(lifeline); });
    };
    for (auto [timer, handler] : {std::pair{f.Timer1, &game::GameFlow::Timer1Timer},
                                  std::pair{f.Timer2, &game::GameFlow::Timer2Timer},
                                  std::pair{f.Timer3, &game::GameFlow::Timer3Timer},
                                  std::pair{f.Timer4, &game::GameFlow::Timer4Timer},
                                  std::pair{f.Timer5, &game::GameFlow::Timer5Timer}}) {
        timer->SetOnTick(Guarded([this, handler = handler] { (flow_.*handler)(); }));
    }
    using game::TimerId;
    for (auto [id, timer] : {std::pair{TimerId::Timer1, f.Timer1}, std::pair{TimerId::Timer2, f.Timer2},
                             std::pair{TimerId::Timer3, f.Timer3}, std::pair{TimerId::Timer4, f.Timer4},
                             std::pair{TimerId::Timer5, f.Timer5}}) {
        timers_[static_cast<std::size_t>(id)] = std::make_unique<TimerAdapter>(*timer);
    }
}

Program::SecondaryWindows& Program::Secondary() {
    SecondaryWindows& w = secondary_;
    if (w.form2) {
        return w;
    }
    // The other windows belong to the main one, so that they stay above it (transient for it) while the
    // board is played; none of them is modal.
    w.form2 = std::make_unique<TForm2>(form1_.get());
    w.form3 = std::make_unique<TForm3>(form1_.get());
    w.form4 = std::make_unique<TForm4>(form1_.get());
    w.form6 = std::make_unique<TForm6>(form1_.get());
    w.form7 = std::make_unique<TForm7>(form1_.get());

    w.form4->Timer1->SetOnTick(Guarded([this] { audience_.Timer1Timer(); }));
    timers_[static_cast<std::size_t>(game::TimerId::AudienceTimer1)] =
        std::make_unique<TimerAdapter>(*w.form4->Timer1);
    platform::OnWindowActivate(w.form3.get(), [this] { phone_.FormActivate(); });
    platform::OnWindowActivate(w.form4.get(), [this] { audience_.FormActivate(); });
    w.form7->onClose = Guarded([this] { win_.FormClose(); });
    return w;
}

void Program::Start() {
    form1_->show();
}

void Program::SpeedButton3Click() {
    TForm2& results = Form2();
    platform::ShowAndActivate(&results);
    const quizdata::ResultsTable table = quizdata::ReadResultsTable();
    for (int row = 0; row < quizdata::ResultRows; ++row) {
        const quizdata::ResultEntry& entry = table[static_cast<std::size_t>(row)];
        results.SetRow(row, quizdata::ResultLine(entry.level, entry.name));
    }
}

void Program::SpeedButton4Click() {
    platform::ShowAndActivate(&Form6());
}

void Program::ShowQuestion(const quizdata::questions& q) {
    form1_->ShowQuestion(q.Question, {q.Answer1, q.Answer2, q.Answer3, q.Answer4});
}

void Program::ClearQuestion() {
    form1_->ClearQuestion();
}

void Program::EmptyAnswerCaption(int n) {
    form1_->SetAnswerCaption(n, std::string());
}

void Program::PaintAnswerPanel(int n, game::PanelLook look) {
    painter_.PaintAnswerPanel(n, look);
    if (ImageView* view = form1_->AnswerPanel(n)) {
        view->Changed();
    }
}

void Program::ShowLadder(std::uint8_t level) {
    if (painter_.ShowLadder(level)) {
        form1_->Image9->Changed();
    }
}

void Program::ClearLadder() {
    if (painter_.ClearLadder()) {
        form1_->Image9->Changed();
    }
}

void Program::CrossOutLifeline(game::Lifeline lifeline) {
    if (painter_.CrossOutLifeline(lifeline)) {
        form1_->LifelineIcon(lifeline)->Changed();
    }
}

void Program::RestoreLifelineIcons() {
    painter_.RestoreLifelineIcons();
    for (const game::Lifeline lifeline : game::AllLifelines) {
        form1_->LifelineIcon(lifeline)->Changed();
    }
}

void Program::SetAnswerLabelsVisible(bool visible) {
    form1_->SetAnswerLabelsVisible(visible);
}

void Program::SetTakeMoneyEnabled(bool enabled) {
    form1_->SetTakeMoneyEnabled(enabled);
}

void Program::SetLifelineCursor(game::Lifeline lifeline, bool usable) {
    form1_->SetLifelineCursor(lifeline, usable);
}

void Program::PlaySound(const std::string& file) {
    platform::PlaySound(form1_->MediaPlayer1, file);
}

void Program::PlayAudienceSound(const std::string& file) {
    platform::PlaySound(Form4().MediaPlayer1, file);
}

void Program::Ready() noexcept {
    // The players share one output: readying the main window's readies the audience's too.
    form1_->MediaPlayer1.Ready();
}

std::string Program::AskName() {
    return platform::AskName(form1_.get());
}

bool Program::AskQuitWithoutSaving() {
    // "Which questions were asked could not be saved. If you quit without saving, the questions asked in this
    // run may come again in later games. Quit without saving?" - "Quit" / "Stay".
    return platform::AskToConfirm(
        form1_.get(), form1_->windowTitle(),
        Ps("ვერ შევინახე, რომელი კითხვები დაისვა. თუ შენახვის გარეშე გახვალთ, ამ გაშვებისას დასმული კითხვები "
           "შემდეგ თამაშებში შეიძლება განმეორდეს. გავიდეთ შენახვის გარეშე?"),
        Ps("გასვლა"), Ps("დარჩენა"));
}

void Program::ShowWinWindow() {
    platform::ShowAndActivate(&Form7());
}

void Program::CloseMainWindow() {
    form1_->close();
}

void Program::ShowPhoneWindow() {
    platform::ShowAndActivate(&Form3());
}

void Program::SetPhoneAnswer(const std::string& letter) {
    Form3().SetAnswer(letter);
}

void Program::ShowAudienceWindow() {
    platform::ShowAndActivate(&Form4());
}

void Program::SetGauge(int n, int value) {
    if (platform::Gauge* gauge = Form4().GaugeFor(n)) {
        gauge->SetProgress(value);
    }
}

game::GameTimer& Program::Timer(game::TimerId id) {
    if (id == game::TimerId::AudienceTimer1) {
        Secondary(); // the audience window's own timer
    }
    return *timers_[static_cast<std::size_t>(id)];
}

void Program::ReseedRandom() {
    random_.Randomize();
}

} // namespace ui
