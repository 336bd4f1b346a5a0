#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

namespace ormic {

// The seconds since a job started, for the pace its windows show.
class Stopwatch {
public:
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Plays one job of the arena at a time on a thread of its own, the arena
// library's threads under it. The job works on copies and hands what the
// window should show back to the window's thread, in the order it was
// handed: the window's model is never shared, and the window only shows
// what it is told.
class JobThread : public QObject {
    Q_OBJECT

public:
    // Runs on the window's thread.
    using Show = std::function<void()>;
    // Runs on the job's thread until it is done or asked to stop; what it
    // returns shows its end.
    using Job = std::function<Show(std::stop_token)>;

    explicit JobThread(QObject *parent = nullptr);
    // Stops the job and waits for its thread; what it still had to show is dropped.
    ~JobThread() override;

    // The arena's threads for a window: every core but one, which stays
    // with the window, and at least one.
    static int Threads();

    // From Started until Ended: a job's end is shown with the thread already gone.
    bool Busy() const { return thread_.joinable(); }

    // Ignored while busy.
    void Start(Job job);
    // Asks the job to stop; its end comes as usual, promptly.
    void Stop();
    // From the job's thread: `show` runs on the window's thread, after what
    // was posted before it.
    void Post(Show show);

signals:
    void Started();
    // Before the job's own end is shown, so that whatever that end shows
    // (a message box among it) finds nothing playing.
    void Ended();

private:
    std::jthread thread_;
};

} // namespace ormic
