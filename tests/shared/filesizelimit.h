#pragma once

#include <csignal>

#include <sys/resource.h>

namespace ormic::testing {

// A disk that fills up, for as long as the object lives: the process may
// write files no larger than `bytes`, and a write past that fails (EFBIG)
// instead of raising SIGXFSZ. The limit before is put back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit before_{};
};

} // namespace ormic::testing
