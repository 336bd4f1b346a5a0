#include "ui/arena/jobthread.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace ormic {

namespace {

// Named, so that a look at the process's threads shows whether one is
// left; and a little less urgent than the window's thread, which wins a
// core the two contend for, so the window keeps its pace.
void NameThisThread()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "ormic-arena");
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
}

} // namespace

JobThread::JobThread(QObject *parent) : QObject(parent) {}

JobThread::~JobThread()
{
    Stop();
    if (thread_.joinable())
        thread_.join();
}

int JobThread::Threads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 1);
}

void JobThread::Start(Job job)
{
    if (Busy())
        return;
    thread_ = std::jthread([this, job = std::move(job)](std::stop_token stop) {
        NameThisThread();
        Show end = job(std::move(stop));
        // The thread's last word: joining it costs no wait.
        Post([this, end = std::move(end)] {
            thread_.join();
            emit Ended();
            if (end)
                end();
        });
    });
    emit Started();
}

void JobThread::Stop()
{
    thread_.request_stop();
}

void JobThread::Post(Show show)
{
    QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
}

} // namespace ormic
