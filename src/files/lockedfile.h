#pragma once

#include <filesystem>
#include <optional>

namespace ormic {

// A file under an exclusive lock (flock) that is known to be the file its
// path names: a new file gets its name only once locked, and an existing
// one is checked after the lock is taken, since its owner may have removed
// it in between; then the lock is taken again on what the path names now.
// Every process that writes or removes such a file does so holding its
// lock, so the lock, not the file's presence, says who works on it.
class LockedFile {
public:
    // Locks `path`, made empty when missing. Nothing when another process
    // holds it; `holder` is then its process id, or 0 where the system does
    // not say. Throws FileError when the file cannot be opened or made.
    static std::optional<LockedFile> Take(const std::filesystem::path &path, long &holder);

    LockedFile(LockedFile &&other) noexcept;
    LockedFile &operator=(LockedFile &&other) noexcept;
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;
    // Closes the file, which lets the lock go.
    ~LockedFile();

    int Fd() const { return fd_; }
    const std::filesystem::path &Path() const { return path_; }
    // Whether the path still names this very file.
    bool Named() const;
    // Removes the file's name, if it is still this file's; the lock goes
    // with the file when it is closed, after the name, so that whoever waited
    // on the old file takes a new one.
    void Unlink();

    // A test's seam: called between the open of an existing file and its
    // lock, where its owner may remove it.
    static inline void (*BeforeLock)(const std::filesystem::path &path) = nullptr;

private:
    LockedFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
};

// The process that holds a lock on the open file, as the system lists file
// locks; 0 when it does not say.
long LockHolder(int fd);

} // namespace ormic
