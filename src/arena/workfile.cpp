#include "arena/workfile.h"

#include "arena/error.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ormic {

namespace {

namespace fs = std::filesystem;

// Lines reach the disk at least this often, and the file (the system's
// cache, which outlives a killed process) ten times as often.
constexpr auto SyncEvery = std::chrono::seconds(2);
constexpr auto WriteEvery = std::chrono::milliseconds(100);
constexpr std::size_t BufferLimit = 1 << 16;

FileError Failed(const fs::path &path, const char *doing)
{
    return FileError(path.string() + ": cannot " + doing + " the working file: " + std::strerror(errno));
}

// What differs between the settings of a stopped work and those asked for,
// key by key, as "runs 2000 (asked: 1000)".
std::string Differences(const std::string &saved, const std::string &asked)
{
    const nlohmann::json before = nlohmann::json::parse(saved, nullptr, false);
    const nlohmann::json now = nlohmann::json::parse(asked, nullptr, false);
    if (!before.is_object() || !now.is_object())
        return "not settings of this program";
    std::string text;
    for (const auto &[key, value] : now.items()) {
        const auto it = before.find(key);
        if (it != before.end() && *it == value)
            continue;
        text += (text.empty() ? "" : ", ") + key + " " + (it == before.end() ? "missing" : it->dump()) + " (asked: "
            + value.dump() + ")";
    }
    return text.empty() ? "its settings file is not as this program writes it" : text;
}

} // namespace

fs::path WorkFile::PartOf(const fs::path &out)
{
    fs::path path = out;
    path += ".part";
    return path;
}

fs::path WorkFile::PartSettingsOf(const fs::path &out)
{
    fs::path path = PartOf(out);
    path += ".json";
    return path;
}

std::optional<std::string> WorkFile::SavedSettings(const fs::path &out)
{
    std::error_code ec;
    if (!fs::exists(PartSettingsOf(out), ec))
        return std::nullopt;
    return ReadWholeFile(PartSettingsOf(out));
}

WorkFile::WorkFile(const fs::path &out, std::string settings, std::string header, bool resume, const LineCheck &check)
    : out_(out), part_(PartOf(out))
{
    const fs::path settingsPath = PartSettingsOf(out);
    std::error_code ec;
    const bool found = fs::exists(part_, ec) || fs::exists(settingsPath, ec);
    if (found && !resume)
        throw ArenaError(part_.string() + ": the working file of a stopped batch is here; continue it with --resume, "
                         "or remove it and " + settingsPath.filename().string() + " to start over");
    fd_ = ::open(part_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw Failed(part_, "open");
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        throw FileError(part_.string() + ": another process is working on this output");
    }

    // A constructor that throws runs no destructor: the lock goes with the file.
    try {
        std::optional<std::string> saved = SavedSettings(out);
        if (saved && *saved != settings)
            throw ArenaError(settingsPath.string() + ": the stopped batch has other settings: " + Differences(*saved, settings)
                             + "; resume it as it was started, or remove its working files to start over");
        off_t whole = 0;
        if (saved) {
            // Keep the sound whole lines; a line without its line break was torn
            // by the stop, and whatever follows a damaged line is not trusted.
            std::ifstream in(part_, std::ios::binary);
            std::string line;
            if (std::getline(in, line) && !in.eof() && line == header) {
                whole = static_cast<off_t>(line.size() + 1);
                while (std::getline(in, line) && !in.eof() && check(line)) {
                    whole += static_cast<off_t>(line.size() + 1);
                    ++kept_;
                }
            }
        }
        if (whole == 0) {
            // From nothing: the settings first, so that lines never lie beside
            // settings that are not theirs.
            WriteFileAtomically(settingsPath, settings);
            header += '\n';
            if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
                throw Failed(part_, "write");
            whole = static_cast<off_t>(header.size());
        }
        if (::ftruncate(fd_, whole) != 0 || ::lseek(fd_, whole, SEEK_SET) != whole || ::fdatasync(fd_) != 0)
            throw Failed(part_, "write");
        SyncPath(FolderOf(part_), true);
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
}

WorkFile::~WorkFile()
{
    if (fd_ < 0)
        return;
    try {
        Flush();
    } catch (const FileError &) {
        // The lines that could not be written are the ones a resume plays again.
    }
    ::close(fd_);
}

void WorkFile::Append(std::string_view line)
{
    buffer_.append(line);
    buffer_ += '\n';
    const auto now = std::chrono::steady_clock::now();
    if (now - synced_ >= SyncEvery)
        Sync();
    else if (buffer_.size() >= BufferLimit || now - written_ >= WriteEvery)
        Flush();
}

void WorkFile::Flush()
{
    std::size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // What did reach the file is not written twice; a torn line is cut on resume.
            buffer_.erase(0, written);
            throw Failed(part_, "write");
        }
        written += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    written_ = std::chrono::steady_clock::now();
}

void WorkFile::Sync()
{
    Flush();
    if (::fdatasync(fd_) != 0)
        throw Failed(part_, "sync");
    synced_ = std::chrono::steady_clock::now();
}

void WorkFile::Complete(AtomicFiles &files)
{
    Sync();
    files.Adopt(part_, out_);
}

void WorkFile::Complete(AtomicFiles &files, std::string_view text)
{
    Sync();
    files.Stage(out_, text);
    replaced_ = true;
}

void WorkFile::Abandon()
{
    buffer_.clear();
    std::error_code ignored;
    fs::remove(part_, ignored);
    fs::remove(PartSettingsOf(out_), ignored);
}

void WorkFile::Finished()
{
    std::error_code ignored;
    if (replaced_)
        fs::remove(part_, ignored);
    fs::remove(PartSettingsOf(out_), ignored);
    SyncPath(FolderOf(out_), true);
}

} // namespace ormic
