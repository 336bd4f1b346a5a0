#pragma once

// ThreadSanitizer cannot see oneTBB's own synchronization (Debian's libtbb
// is not built with it), so the order the pipeline guarantees (a serial
// stage runs one item at a time, an item passes from stage to stage) is told
// to it here, at the points where the pipeline hands state over. Nothing in
// other builds.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

#include <utility>

namespace ormic {

// What another thread handed over at `what` is seen from here on.
inline void TakeOver([[maybe_unused]] void *what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(what);
#endif
}

// What this thread did to `what` is handed to the next that takes it over.
inline void HandOver([[maybe_unused]] void *what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(what);
#endif
}

// A pipeline stage's body as oneTBB copies it into its filters: each copy is
// handed over as it is made, and taken over by the thread that calls it.
template <typename Body>
class HandedStage {
public:
    explicit HandedStage(Body body) : body_(std::move(body)) { HandOver(this); }
    HandedStage(const HandedStage &other) : body_(other.body_) { HandOver(this); }
    HandedStage &operator=(const HandedStage &) = delete;

    template <typename... Arguments>
    auto operator()(Arguments &&...arguments) const
    {
        TakeOver(const_cast<HandedStage *>(this));
        return body_(std::forward<Arguments>(arguments)...);
    }

private:
    Body body_;
};

} // namespace ormic
