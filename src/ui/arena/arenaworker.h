#pragma once

#include "arena/bands.h"
#include "arena/batch.h"
#include "arena/batchjob.h"
#include "arena/standings.h"
#include "arena/sweep.h"
#include "arena/tally.h"
#include "arena/tournament.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace ormic {

// Where a batch stands, as the window shows it.
struct BatchSnapshot {
    std::int64_t Done = 0;          // runs delivered: runs 0 ... Done - 1
    double Seconds = 0;             // since the batch started
    BatchSummary Summary;
    std::vector<RunResult> Runs;    // runs delivered since the last snapshot, as far as the list keeps them
};

// A batch that is over: played whole, stopped, or failed.
struct BatchEnd {
    BatchSnapshot Last;
    bool Complete = false;
    QString Error;                  // why it failed; empty when it did not
    BatchTally Tally;               // for the picture
    BandsTally Bands;
    std::shared_ptr<BatchJob> Job;  // its runs, to be saved; none when it failed
};

// Where a sweep stands.
struct SweepSnapshot {
    SweepProgress Progress;
    double Seconds = 0;
    // Without racing the splits finished since the last snapshot; with
    // racing where every split stands in the race.
    std::vector<SweepRow> Rows;
};

struct SweepEnd {
    SweepResult Result;
    // What the sweep has to show: its rows when complete, the splits
    // finished when a plain sweep stopped, where the race stood when a race
    // stopped.
    std::vector<SweepRow> Rows;
    std::int64_t Played = 0;
    double Seconds = 0;
    QString Error;
};

// Where a tournament stands.
struct TournamentSnapshot {
    TournamentProgress Progress;
    double Seconds = 0;
    std::vector<PairRow> Rows;  // the pairs finished since the last snapshot
};

// A tournament that is over: played whole, stopped, or failed.
struct TournamentEnd {
    bool Complete = false;
    std::vector<PairRow> Rows;  // every pair finished, in pair order
    // Its ratings, when every pair is in and they could be made.
    std::optional<TournamentStandings> Standings;
    std::int64_t Played = 0;
    double Seconds = 0;
    QString Error;
};

// Plays one batch, sweep or tournament at a time on a thread of its own, the arena
// library's threads under it, and reports to the window's thread through
// queued signals: the window only shows what it is told. Whatever the
// worker plays is a copy, so the window's model is never shared.
class ArenaWorker : public QObject {
    Q_OBJECT

public:
    explicit ArenaWorker(QObject *parent = nullptr);
    // Stops what is playing and waits for its thread.
    ~ArenaWorker() override;

    // The arena's threads for a window: every core but one, which stays
    // with the window, and at least one.
    static int Threads();

    // Whether a batch, sweep or tournament is playing; false again when its end has
    // been reported and its thread is gone.
    bool Busy() const { return thread_.joinable(); }

    // The runs of the plan, from run 0, kept by a batch job whose output
    // would be `runsFile` as they come; the first write that fails ends the
    // batch. Snapshots keep the runs numbered below `listed`. Ignored while
    // busy.
    void StartBatch(BatchPlan plan, std::int64_t runs, std::filesystem::path runsFile, std::int64_t listed);
    void StartSweep(SweepPlan plan);
    // The tournament's pairs, then, when it is complete, its ratings.
    void StartTournament(TournamentPlan plan);
    // Asks what plays to stop; its end comes as usual, promptly.
    void Stop();

signals:
    void BatchProgress(const ormic::BatchSnapshot &snapshot);
    void BatchEnded(const ormic::BatchEnd &end);
    void SweepProgressed(const ormic::SweepSnapshot &snapshot);
    void SweepEnded(const ormic::SweepEnd &end);
    void TournamentProgressed(const ormic::TournamentSnapshot &snapshot);
    void TournamentEnded(const ormic::TournamentEnd &end);

private:
    void Join();

    std::jthread thread_;
};

} // namespace ormic

Q_DECLARE_METATYPE(ormic::BatchSnapshot)
Q_DECLARE_METATYPE(ormic::BatchEnd)
Q_DECLARE_METATYPE(ormic::SweepSnapshot)
Q_DECLARE_METATYPE(ormic::SweepEnd)
Q_DECLARE_METATYPE(ormic::TournamentSnapshot)
Q_DECLARE_METATYPE(ormic::TournamentEnd)
