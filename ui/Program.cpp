// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include "platform/ActivationWatcher.h"
#include "platform/ConfirmPrompt.h"
#include "platform/ErrorDisplay.h"
#include "platform/NamePrompt.h"
#include "quizdata/ResultsTable.h"
#include "ui/AboutWindow.h"
#include "ui/AudienceWindow.h"
#include "ui/BoardWindow.h"
#include "ui/CompiledPictures.h"
#include "ui/FormStyle.h"
#include "ui/PhoneWindow.h"
#include "ui/ResultsWindow.h"
#include "ui/WinWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <optional>

namespace ui {

namespace {

// The device pixel ratio of the screen a new top-level window opens on; the board checks it again when shown.
qreal StartRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

} // namespace

Program::Program()
    : painter_(StartRatio()), flow_(pool_, random_, Host()), phone_(flow_, random_, *this, *this),
      audience_(flow_, random_, Host()), win_(*this) {
    board_ = std::make_unique<ui::BoardWindow>();
    WireBoardWindow();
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

void Program::WireBoardWindow() {
    ui::BoardWindow& f = *board_;
    // The icon in the sizes of its three sets, for the window manager to pick from.
    QIcon icon;
    for (int density = 1; density <= MaxPictureDensity; ++density) {
        QImage picture = CompiledPicture(Picture::ProgramIcon, density);
        picture.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    f.setWindowIcon(icon);
    f.questionFrame->SetImage(&painter_.QuestionFrame());
    f.hostPicture->SetImage(&painter_.HostPicture());
    for (int n = 1; n <= 4; ++n) {
        f.AnswerPanel(n)->SetImage(&painter_.AnswerPanel(n));
    }
    f.ladder->SetImage(&painter_.Ladder());
    for (const game::Lifeline lifeline : game::AllLifelines) {
        f.LifelineIcon(lifeline)->SetImage(&painter_.LifelineIcon(lifeline));
    }

    f.onDeviceRatio = [this](qreal ratio) {
        if (painter_.SetDeviceRatio(ratio)) {
            ui::BoardWindow& board = *board_;
            board.questionFrame->SetImage(&painter_.QuestionFrame());
            board.hostPicture->SetImage(&painter_.HostPicture());
            for (int n = 1; n <= 4; ++n) {
                board.AnswerPanel(n)->Changed();
            }
            board.ladder->Changed();
            for (const game::Lifeline lifeline : game::AllLifelines) {
                board.LifelineIcon(lifeline)->Changed();
            }
        }
    };
    f.onShown = Guarded([this] { flow_.BoardShown(); });
    f.onFirstFrame = [this] { Secondary(); };
    f.onClosing = [this] { flow_.Closing(); };
    f.onCloseFailed = [this] { return flow_.CloseFailed(); };
    f.onNewGame = Guarded([this] { flow_.NewGame(); });
    f.onTakeMoney = Guarded([this] { flow_.TakeMoney(); });
    f.onBestResults = Guarded([this] { ShowBestResults(); });
    f.onAbout = Guarded([this] { ShowAbout(); });
    f.onAnswer = [this](int answer) { platform::RunGuarded([this, answer] { flow_.ChooseAnswer(answer); }); };
    f.onLifeline = [this](game::Lifeline lifeline) {
        platform::RunGuarded([this, lifeline] { flow_.UseLifeline(lifeline); });
    };
    using game::TimerId;
    for (auto [id, handler] : {std::pair{TimerId::RightBlink, &game::GameFlow::RightBlinkTick},
                               std::pair{TimerId::WrongBlink, &game::GameFlow::WrongBlinkTick},
                               std::pair{TimerId::Suspense, &game::GameFlow::SuspenseOver},
                               std::pair{TimerId::Repaint, &game::GameFlow::Repaint},
                               std::pair{TimerId::NextQuestion, &game::GameFlow::NextQuestionDue}}) {
        WindowTimerOf(id).SetOnTick(Guarded([this, handler = handler] { (flow_.*handler)(); }));
    }
}

Program::SecondaryWindows& Program::Secondary() {
    SecondaryWindows& w = secondary_;
    if (w.results) {
        return w;
    }
    // The other windows belong to the board, so that they stay above it (transient for it) while the game is
    // played; none of them is modal.
    w.results = std::make_unique<ui::ResultsWindow>(board_.get());
    w.phone = std::make_unique<ui::PhoneWindow>(board_.get());
    w.audience = std::make_unique<ui::AudienceWindow>(board_.get());
    w.about = std::make_unique<ui::AboutWindow>(board_.get());
    w.win = std::make_unique<ui::WinWindow>(board_.get());

    w.audience->barsTimer->SetOnTick(Guarded([this] { audience_.BarsDue(); }));
    platform::OnWindowActivate(w.phone.get(), [this] { phone_.WindowActivated(); });
    platform::OnWindowActivate(w.audience.get(), [this] { audience_.WindowActivated(); });
    w.win->onClose = Guarded([this] { win_.Closing(); });
    return w;
}

void Program::Start() {
    board_->show();
}

void Program::Present(QWidget& window, const LayoutPlace& place) {
    // A window already open stays where the player has put it; one that opens comes where the layout has it
    // beside the board, wherever the board now stands.
    const bool opening = !window.isVisible();
    if (opening) {
        PlaceByBoard(&window, board_.get(), place);
    }
    platform::ShowAndActivate(&window);
    if (opening && place.centred) {
        // Centred by its frame, which the window has only once shown.
        PlaceByBoard(&window, board_.get(), place);
    }
}

void Program::ShowBestResults() {
    ui::ResultsWindow& results = ResultsWindow();
    Present(results, results.place);
    const quizdata::ResultsTable table = quizdata::ReadResultsTable();
    for (int row = 0; row < quizdata::ResultRows; ++row) {
        const quizdata::ResultEntry& entry = table[static_cast<std::size_t>(row)];
        results.SetRow(row, quizdata::ResultLine(entry.level, entry.name));
    }
}

void Program::ShowAbout() {
    Present(AboutWindow(), AboutWindow().place);
}

void Program::ShowQuestion(const quizdata::questions& q) {
    board_->ShowQuestion(q.Question, {q.Answer1, q.Answer2, q.Answer3, q.Answer4});
}

void Program::ClearQuestion() {
    board_->ClearQuestion();
}

void Program::EmptyAnswerCaption(int n) {
    board_->RemoveAnswer(n);
}

void Program::PaintAnswerPanel(int n, game::PanelLook look) {
    painter_.PaintAnswerPanel(n, look);
    if (ImageView* view = board_->AnswerPanel(n)) {
        view->Changed();
    }
}

void Program::ShowLadder(std::uint8_t level) {
    if (painter_.ShowLadder(level)) {
        board_->ladder->Changed();
    }
}

void Program::ClearLadder() {
    if (painter_.ClearLadder()) {
        board_->ladder->Changed();
    }
}

void Program::CrossOutLifeline(game::Lifeline lifeline) {
    if (painter_.CrossOutLifeline(lifeline)) {
        board_->LifelineIcon(lifeline)->Changed();
    }
}

void Program::RestoreLifelineIcons() {
    painter_.RestoreLifelineIcons();
    for (const game::Lifeline lifeline : game::AllLifelines) {
        board_->LifelineIcon(lifeline)->Changed();
    }
}

void Program::SetAnswerLabelsVisible(bool visible) {
    board_->SetAnswerLabelsVisible(visible);
}

void Program::SetTakeMoneyEnabled(bool enabled) {
    board_->SetTakeMoneyEnabled(enabled);
}

void Program::SetLifelineCursor(game::Lifeline lifeline, bool usable) {
    board_->SetLifelineCursor(lifeline, usable);
}

void Program::PlaySound(const std::string& file) {
    platform::PlaySound(board_->player, file);
}

void Program::PlayAudienceSound(const std::string& file) {
    platform::PlaySound(AudienceWindow().player, file);
}

void Program::Ready() noexcept {
    // The players share one output: readying the main window's readies the audience's too.
    board_->player.Ready();
}

std::string Program::AskName() {
    return platform::AskName(board_.get());
}

bool Program::AskQuitWithoutSaving() {
    // "Which questions were asked could not be saved. If you quit without saving, the questions asked in this
    // run may come again in later games. Quit without saving?" - "Quit" / "Stay".
    return platform::AskToConfirm(
        board_.get(), board_->windowTitle(),
        Ps("ვერ შევინახე, რომელი კითხვები დაისვა. თუ შენახვის გარეშე გახვალთ, ამ გაშვებისას დასმული კითხვები "
           "შემდეგ თამაშებში შეიძლება განმეორდეს. გავიდეთ შენახვის გარეშე?"),
        Ps("გასვლა"), Ps("დარჩენა"));
}

void Program::ShowWinWindow() {
    WinWindow().NewWinner();
    Present(WinWindow(), WinWindow().place);
}

void Program::CloseMainWindow() {
    board_->close();
}

void Program::ShowPhoneWindow() {
    Present(PhoneWindow(), PhoneWindow().place);
}

void Program::SetPhoneAnswer(const std::string& letter) {
    PhoneWindow().SetAnswer(letter);
}

void Program::ShowAudienceWindow() {
    Present(AudienceWindow(), AudienceWindow().place);
}

void Program::SetAudienceBar(int n, int value) {
    if (platform::Gauge* bar = AudienceWindow().Bar(n)) {
        bar->SetProgress(value);
    }
}

void Program::CloseAdviceWindows() {
    // Not made yet, they show nothing to close.
    if (secondary_.phone) {
        secondary_.phone->hide();
        secondary_.audience->hide();
    }
}

game::GameTimer& Program::Timer(game::TimerId id) {
    return WindowTimerOf(id);
}

ui::WindowTimer& Program::WindowTimerOf(game::TimerId id) {
    switch (id) {
    case game::TimerId::RightBlink:
        return *board_->rightBlinkTimer;
    case game::TimerId::WrongBlink:
        return *board_->wrongBlinkTimer;
    case game::TimerId::Suspense:
        return *board_->suspenseTimer;
    case game::TimerId::Repaint:
        return *board_->repaintTimer;
    case game::TimerId::NextQuestion:
        return *board_->nextQuestionTimer;
    case game::TimerId::AudienceBars:
        break;
    }
    return *AudienceWindow().barsTimer; // the audience window's own
}

void Program::ReseedRandom() {
    random_.Randomize();
}

} // namespace ui
