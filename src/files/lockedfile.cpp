#include "files/lockedfile.h"

#include "files/files.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ormic {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path &path, int error)
{
    throw FileError(path.string() + ": cannot open the file to lock it: " + std::strerror(error));
}

bool SameFile(int fd, const fs::path &path)
{
    struct stat mine{}, named{};
    return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev
        && mine.st_ino == named.st_ino;
}

// A new file that has its name only once it is locked: made without a name
// (O_TMPFILE), locked, then linked to `path`. -1 with errno EEXIST when
// another took the name first; -2 where the file system cannot make a file
// without a name.
int MakeLocked(const fs::path &path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -2 : -1;
    // Permissions as a plain create would give them, under the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

long LockHolder(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters have "->".
        if (line.find("->") != std::string::npos || line.find(" FLOCK ") == std::string::npos)
            continue;
        const std::size_t at = line.find(std::string(" ") + device + " ");
        if (at == std::string::npos)
            continue;
        const std::size_t start = line.rfind(' ', at - 1);
        long pid = 0;
        std::from_chars(line.data() + start + 1, line.data() + at, pid);
        return pid;
    }
    return 0;
}

std::optional<LockedFile> LockedFile::Take(const fs::path &path, long &holder)
{
    holder = 0;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = MakeLocked(path);
            if (fd >= 0)
                return LockedFile(path, fd);
            if (fd == -1 && errno == EEXIST)
                continue;  // another made it first: take it as an existing file
            if (fd == -1)
                Fail(path, errno);
            // No nameless files here: made, then locked and checked as any other.
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        }
        if (fd < 0)
            Fail(path, errno);
        if (BeforeLock)
            BeforeLock(path);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error != EWOULDBLOCK) {
                ::close(fd);
                Fail(path, error);
            }
            holder = LockHolder(fd);
            ::close(fd);
            return std::nullopt;
        }
        if (SameFile(fd, path))
            return LockedFile(path, fd);
        // Its owner removed it between our open and our lock.
        ::close(fd);
    }
}

LockedFile::LockedFile(LockedFile &&other) noexcept : path_(std::move(other.path_)), fd_(other.fd_)
{
    other.fd_ = -1;
}

LockedFile &LockedFile::operator=(LockedFile &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

LockedFile::~LockedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LockedFile::Named() const
{
    return fd_ >= 0 && SameFile(fd_, path_);
}

void LockedFile::Unlink()
{
    if (Named())
        ::unlink(path_.c_str());
}

} // namespace ormic
