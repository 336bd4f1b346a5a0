// The arena in the window: the tab's requests go to the session they
// belong to, one job plays at a time, and while it plays the tab and every
// session's window know it.
#include "ui/arena/arenacontroller.h"

#include "ui/arena/arenapage.h"
#include "ui/arena/arenatexts.h"
#include "ui/arena/batchfolders.h"
#include "ui/arena/batchsession.h"
#include "ui/arena/jobthread.h"
#include "ui/arena/sweepsession.h"
#include "ui/arena/tournamentsession.h"

#include <QWidget>

namespace ormic {

ArenaController::ArenaController(QWidget *window) : QObject(window)
{
    RemoveDeadBatchFolders();
    place_.Window = window;
    // The page is made without a parent and is not deleted here, so its lifetime belongs to the
    // widget it is put into.
    place_.Page = new ArenaPage;
    place_.Thread = new JobThread(this);
    place_.Thread->setObjectName(QStringLiteral("ArenaJobThread"));
    // The window, page and thread are set before this, because each session is handed place_ in
    // its constructor.
    batch_ = new BatchSession(place_, this);
    sweep_ = new SweepSession(place_, this);
    tournament_ = new TournamentSession(place_, this);
    sessions_ = {batch_, sweep_, tournament_};

    ArenaPage *page = place_.Page;
    connect(page, &ArenaPage::StopRequested, this, &ArenaController::Stop);
    // These requests need no scenario, so they go straight to a session. Playing does need one,
    // and comes in through Play(), Sweep() and Tournament().
    connect(page, &ArenaPage::RunsRequested, batch_, &BatchSession::ShowRuns);
    connect(page, &ArenaPage::SummaryRequested, batch_, &BatchSession::ShowSummaryWindow);
    connect(page, &ArenaPage::ExportRequested, batch_, &BatchSession::Export);
    connect(page, &ArenaPage::SweepMapRequested, sweep_, &SweepSession::ShowWindow);
    connect(page, &ArenaPage::TournamentMapRequested, tournament_, &TournamentSession::ShowWindow);
    // The playing state follows the thread's own signals and not the Play() calls, so a request
    // that starts no job leaves the buttons as they were.
    connect(place_.Thread, &JobThread::Started, this, [this] { SetPlaying(true); });
    connect(place_.Thread, &JobThread::Ended, this, [this] { SetPlaying(false); });
    connect(batch_, &BatchSession::RunChosen, this, &ArenaController::RunChosen);
    connect(sweep_, &SweepSession::SplitChosen, this, &ArenaController::SplitChosen);
    connect(tournament_, &TournamentSession::SplitChosen, this, &ArenaController::TournamentSplitChosen);
}

ArenaController::~ArenaController()
{
    // The job's thread goes first: it writes into the batch's folder, and
    // what it would still show belongs to the sessions.
    delete place_.Thread;
    // Busy() tests this pointer, so from here on it answers false instead of asking a deleted
    // thread.
    place_.Thread = nullptr;
}

bool ArenaController::Busy() const
{
    return place_.Thread && place_.Thread->Busy();
}

void ArenaController::Close()
{
    // Nothing plays on behind a closed window.
    Stop();
    for (ArenaSession *session : sessions_)
        session->CloseWindows();
}

void ArenaController::Stop()
{
    place_.Thread->Stop();
}

void ArenaController::NewExperiment()
{
    // A job still playing keeps its results, its count and its map: nothing at all is reset.
    if (Busy())
        return;
    for (ArenaSession *session : sessions_)
        session->Forget();
    ArenaPage &page = *place_.Page;
    page.SetLastMap(ArenaPage::LastMap::None);
    page.ForgetCount();
    page.ShowState({});
    // Comes after the sessions have forgotten, so that the tab's buttons and the sessions' windows
    // are set once more for an idle arena.
    SetPlaying(false);
}

void ArenaController::SetPlaying(bool playing)
{
    place_.Page->SetPlaying(playing);
    for (ArenaSession *session : sessions_)
        session->SetArenaPlaying(playing);
}

void ArenaController::ShowSetup(const Scenario &setup, bool beforeTurns)
{
    place_.Page->ShowSetup(SetupText(setup, beforeTurns));
    batch_->ShowSetup(setup);
}

void ArenaController::Play(const Scenario &setup, const std::string &name)
{
    // All three kinds of job share one thread, so a request made while it works is dropped without
    // a message.
    if (!Busy())
        batch_->Play(setup, name);
}

void ArenaController::Sweep(const Scenario &setup, int strain, const std::string &name)
{
    if (!Busy())
        sweep_->Play(setup, strain, name);
}

void ArenaController::Tournament(const Scenario &setup, const std::string &name)
{
    if (!Busy())
        tournament_->Play(setup, name);
}

} // namespace ormic
