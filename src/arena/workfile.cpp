/*
 * Keeps a batch's rows in a locked working file, so that a stopped batch can go on from them.
 * Begin writes or checks the two opening lines and sets the chain to the batch's id; ReadRows then
 * follows the chain through the kept rows and truncates the file after the last one accepted.
 * After that Append puts rows into buffer_, which the timer's thread or Sync writes out, and
 * CopyRows turns the file into the output. mutex_ guards the buffer between the appending thread
 * and the timer. An error on the timer's thread is held in failure_ and thrown by the next Append
 * or Sync.
 */
#include "arena/workfile.h"

#include "arena/digest.h"
#include "arena/error.h"
#include "files/files.h"
#include "files/lockedfile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormic {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto WriteEvery = std::chrono::milliseconds(100);
constexpr auto SyncEvery = std::chrono::seconds(2);
// At 65536 bytes Append wakes the timer before its tenth of a second is over, and CopyRows writes
// out a block.
constexpr std::size_t BufferLimit = 1 << 16;
// Part of the id's hash as well as the start of the line: with another text here, existing working
// files are no longer accepted.
constexpr std::string_view Magic = "ormic-batch 1 ";
constexpr std::size_t CheckDigits = 16;

// The settings as one line: the same JSON object without its layout.
std::string OneLine(const std::string &settings)
{
    // Parsed without exceptions: text that is no JSON comes back as it stands. The dump has no
    // line breaks, which would otherwise split the file's first line.
    const nlohmann::json json = nlohmann::json::parse(settings, nullptr, false);
    return json.is_discarded() ? settings : json.dump();
}

std::uint64_t IdOf(std::string_view picture, std::string_view settings, std::string_view header)
{
    // The id covers the picture flag, the settings and the header, so a change in one of them
    // makes it another batch.
    return Digest().Add(Magic).Add(picture).Add(" ").Add(settings).Add("\n").Add(header).Value();
}

// The first line of a working file, taken apart: the batch's id, whether it
// keeps populations, and its settings on one line.
struct FirstLine {
    std::uint64_t Id = 0;
    std::string Picture;
    std::string Settings;
};

// Nothing for a line of another form or one that does not agree with its own id. An intact line of
// another batch passes here; Begin tells it apart by comparing ids.
std::optional<FirstLine> ParseFirstLine(std::string_view line, std::string_view header)
{
    if (!line.starts_with(Magic))
        return std::nullopt;
    line.remove_prefix(Magic.size());
    const auto id = Digest::ParseHex(line.substr(0, CheckDigits));
    // The length is tested before the two positions are read. With 16 digits the id is at 0 to 15,
    // a space at 16, the picture flag at 17, a space at 18 and the settings from 19, so a line
    // needs at least 20 characters.
    if (!id || line.size() < CheckDigits + 4 || line[CheckDigits] != ' ' || line[CheckDigits + 2] != ' ')
        return std::nullopt;
    FirstLine first{*id, std::string(line.substr(CheckDigits + 1, 1)), std::string(line.substr(CheckDigits + 3))};
    // The id is worked out again from the file's own two lines, which finds settings or a header
    // changed by hand.
    if ((first.Picture != "0" && first.Picture != "1") || IdOf(first.Picture, first.Settings, header) != first.Id)
        return std::nullopt;
    return first;
}

// What differs between the settings of a stopped batch and those asked for,
// key by key, as "runs 2000 (asked: 1000)".
std::string Differences(const FirstLine &saved, const std::string &asked, const BatchIdentity &identity)
{
    std::string text;
    if (saved.Picture != (identity.Picture ? "1" : "0"))
        text = saved.Picture == "1" ? "it was started with a picture (--plot), which needs the populations it kept"
                                    : "it was started without a picture (--plot): its runs kept no populations";
    const nlohmann::json before = nlohmann::json::parse(saved.Settings, nullptr, false);
    const nlohmann::json now = nlohmann::json::parse(asked, nullptr, false);
    // Goes through the keys asked for; one that the stopped batch does not have is shown as
    // "missing".
    for (const auto &[key, value] : now.items()) {
        const auto it = before.find(key);
        if (it != before.end() && *it == value)
            continue;
        text += (text.empty() ? "" : ", ") + key + " " + (it == before.end() ? "missing" : it->dump()) + " (asked: "
            + value.dump() + ")";
    }
    // Nothing found to name although the ids differ: the header, for one, is in the id but not in
    // the settings.
    return text.empty() ? "its rows are of another kind" : text;
}

// Reads the file a line at a time through the descriptor, whatever its name
// now points at.
class LineReader {
public:
    // The path is held by reference, for error texts, and must outlive the reader. Reads go by
    // offset_ through pread, which leaves the descriptor's own position, where the next write
    // goes, alone.
    LineReader(int fd, std::int64_t offset, const fs::path &path) : fd_(fd), offset_(offset), path_(path) {}

    // The next whole line, or nothing at a torn or missing line. A read
    // that fails is no end of the file: it throws FileError.
    std::optional<std::string_view> Next()
    {
        for (;;) {
            const std::size_t end = buffer_.find('\n', start_);
            if (end != std::string::npos) {
                // The view points into buffer_ and holds until the next call of Next, which may
                // erase or grow it.
                const std::string_view line(buffer_.data() + start_, end - start_);
                start_ = end + 1;
                return line;
            }
            // Drops the lines already given out, keeping just the start of an unfinished line for
            // the next chunk to complete.
            buffer_.erase(0, start_);
            start_ = 0;
            char chunk[1 << 16];
            const long n = WorkFile::SystemRead(fd_, chunk, sizeof chunk, offset_);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw FileError(path_.string() + ": cannot read the working file: " + std::strerror(errno), true);
            // The end of the file. Bytes left in buffer_ have no line break, so they are a torn
            // line and are not given out.
            if (n == 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
            offset_ += n;
        }
    }

private:
    int fd_;
    std::int64_t offset_;
    const fs::path &path_;
    std::string buffer_;
    std::size_t start_ = 0;
};

// Loops because one write may take only part of the text; `doing` completes the error's "cannot
// ...".
void WriteAll(int fd, std::string_view text, const fs::path &path, const char *doing)
{
    while (!text.empty()) {
        const long n = WorkFile::SystemWrite(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n == 0 ? EIO : errno;  // a write of nothing leaves errno as it was
            throw FileError(path.string() + ": cannot " + doing + ": " + std::strerror(error));
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

std::string BusyText(const fs::path &path, long holder)
{
    return path.string() + ": another process" + (holder > 0 ? " (pid " + std::to_string(holder) + ")" : "")
        + " is working on this output; wait for it to finish, or stop it";
}

long (*WorkFile::SystemWrite)(int, const void *, std::size_t) = [](int fd, const void *data, std::size_t size) -> long {
    return ::write(fd, data, size);
};

long (*WorkFile::SystemRead)(int, void *, std::size_t, std::int64_t) = [](int fd, void *data, std::size_t size,
                                                                          std::int64_t offset) -> long {
    return ::pread(fd, data, size, offset);
};

WorkFile::WorkFile(fs::path part) : part_(std::move(part))
{
    long holder = 0;
    std::optional<LockedFile> file = LockedFile::Take(part_, holder);
    if (!file)
        throw ArenaError(BusyText(part_, holder));
    file_.emplace(std::move(*file));
    fd_ = file_->Fd();
}

WorkFile::~WorkFile()
{
    // Assigning an empty thread asks the timer to stop and joins it. This comes first, so that
    // Sync below is the last to write and the timer is gone before the members it uses.
    timer_ = {};
    try {
        Sync();
    } catch (const FileError &) {
        // The rows that could not be written are the ones a resume plays again.
    }
}

// Reads errno, so it must be called straight after the system call that failed.
void WorkFile::Fail(const char *doing) const
{
    throw FileError(part_.string() + ": cannot " + doing + ": " + std::strerror(errno));
}

std::optional<std::string> WorkFile::SavedSettings(const fs::path &part)
{
    std::ifstream in(part, std::ios::binary);
    std::string line, header;
    // eof after the second line means that it has no line break: the header was torn, and the file
    // names no settings yet.
    if (!std::getline(in, line) || !std::getline(in, header) || in.eof())
        return std::nullopt;
    const std::optional<FirstLine> first = ParseFirstLine(line, header);
    return first ? std::optional(first->Settings) : std::nullopt;
}

bool WorkFile::Begin(const BatchIdentity &identity, bool resume)
{
    const std::string picture = identity.Picture ? "1" : "0";
    const std::string settings = OneLine(identity.Settings);
    id_ = IdOf(picture, settings, identity.Header);
    // The chain starts at the id, which ties the first row's check, and through it the later ones,
    // to this batch.
    chain_ = id_;
    rows_ = 0;

    LineReader reader(fd_, 0, part_);
    const std::optional<std::string_view> line = reader.Next();
    // Copied, because reading the header next may move the buffer the view points into.
    const std::string first = line ? std::string(*line) : std::string();
    const std::optional<std::string_view> header = line ? reader.Next() : std::nullopt;
    // The 2 is for the two line breaks: a first line of 100 bytes and a header of 30 put the first
    // row at offset 132. It stays 0 when either line is torn or missing.
    std::int64_t start = header ? static_cast<std::int64_t>(first.size() + header->size() + 2) : 0;
    struct stat st{};
    if (::fstat(fd_, &st) != 0)
        Fail("read the working file");
    // A single byte after the header counts as a row to keep, even if it is a torn one. A file
    // that ends with its header falls through and is written anew, whichever batch it named.
    if (header && st.st_size > start) {
        if (!resume)
            throw ArenaError(part_.string() + ": the working file of a stopped batch is here; continue it with "
                             "--resume, or remove it to start over");
        const std::optional<FirstLine> saved = ParseFirstLine(first, *header);
        if (!saved)
            throw ArenaError(part_.string() + ": line 1: not the working file of a batch of this program, or edited "
                             "by hand; remove it to start over");
        if (saved->Id != id_)
            throw ArenaError(part_.string() + ": the stopped batch is another one: "
                             + Differences(*saved, identity.Settings, identity)
                             + "; resume it as it was started, or remove " + part_.string() + " to start over");
        rowsStart_ = start;
        return true;
    }
    // From nothing: whatever the file held kept no row.
    const std::string text = std::string(Magic) + Digest::Hex(id_) + " " + picture + " " + settings + "\n"
        + identity.Header + "\n";
    // Truncating does not move the descriptor's position; without the seek the next write could
    // leave a gap of zeros at the start.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
        Fail("write the working file");
    WriteAll(fd_, text, part_, "write the working file");
    if (::fdatasync(fd_) != 0)
        Fail("sync the working file");
    // The file's bytes are synced above; this makes its name in the folder last too.
    SyncPath(FolderOf(part_), true);
    rowsStart_ = static_cast<std::int64_t>(text.size());
    return false;
}

std::int64_t WorkFile::ReadRows(const LineCheck &check, std::optional<Mark> upTo)
{
    LineReader reader(fd_, rowsStart_, part_);
    // The offset just after the last row kept, where the file is cut in the end.
    std::int64_t whole = rowsStart_;
    std::int64_t number = 3;  // the line's number in the file
    std::int64_t cut = 0;     // rows of this batch after the point where reading stopped
    // Runs on through rows that are cut, so that their checks are still tested, while chain_ stops
    // at the last row kept.
    std::uint64_t chain = chain_;
    for (std::optional<std::string_view> line; (line = reader.Next()); ++number) {
        // A power cut can leave zeros where unsynced rows were: a tail never written.
        if (line->find('\0') != std::string_view::npos)
            break;
        // The last tab parts the row from its check. Without a tab `written` is empty, which
        // equals no chain, and the line is refused.
        const std::size_t tab = line->rfind('\t');
        const std::string_view row = line->substr(0, tab);
        const std::uint64_t expected = Digest(chain).Add(row).Value();
        const auto written = tab == std::string_view::npos ? std::nullopt : Digest::ParseHex(line->substr(tab + 1));
        if (written != expected)
            throw ArenaError(part_.string() + ": line " + std::to_string(number)
                             + ": not a row this batch wrote (edited by hand, or from another batch); remove "
                             + part_.string() + " to start over");
        chain = expected;
        // The order matters: after the first cut `check` is not asked again, and at the mark it is
        // not asked about the row beyond. With a mark at 5 and 8 rows in the file, rows 6 to 8 are
        // verified, cut and counted, and 3 is returned.
        if (cut > 0 || (upTo && rows_ == upTo->Rows) || !check(row)) {
            ++cut;
            continue;
        }
        chain_ = expected;
        ++rows_;
        whole += static_cast<std::int64_t>(line->size() + 1);
    }
    // Reached with too few rows, with a row before the mark turned down by `check`, or with
    // another chain at the mark. It throws before the truncation, so the file stays as it was.
    if (upTo && (rows_ != upTo->Rows || chain_ != upTo->Chain))
        throw ArenaError(part_.string() + ": its rows are not those its side files were saved with; remove "
                         + part_.string() + " to start over");
    // Takes off the cut rows and a torn tail, and puts the write position at the new end, where
    // appended rows go.
    if (::ftruncate(fd_, whole) != 0 || ::lseek(fd_, whole, SEEK_SET) != whole || ::fdatasync(fd_) != 0)
        Fail("write the working file");
    return cut;
}

void WorkFile::StartTimer(std::function<void()> failed)
{
    // Set before the thread starts, as the timer reads it without taking the lock.
    failed_ = std::move(failed);
    timer_ = std::jthread([this](std::stop_token stop) { Timer(stop); });
}

void WorkFile::Timer(std::stop_token stop)
{
    // Named for what it does, not after the thread that made it.
    pthread_setname_np(pthread_self(), "ormic-rows");
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // Gives up the lock while waiting. It wakes after WriteEvery, on a full buffer or on a
        // stop, and goes on to write in each case.
        wake_.wait_for(lock, stop, WriteEvery, [&] { return buffer_.size() >= BufferLimit; });
        if (failure_)
            return;
        try {
            WriteOut(lock);
            // Syncs just when something was written since the last sync and two seconds have
            // passed. The lock is held meanwhile, so an Append waits for the disk.
            if (dirty_ && Clock::now() - synced_ >= SyncEvery) {
                if (::fdatasync(fd_) != 0)
                    Fail("sync the working file");
                dirty_ = false;
                synced_ = Clock::now();
            }
        } catch (const FileError &) {
            failure_ = std::current_exception();
            // Unlocked before the callback, which could otherwise not call Append or Sync without
            // waiting for itself.
            lock.unlock();
            if (failed_)
                failed_();
            return;
        }
    }
}

// Called with the lock held.
void WorkFile::WriteOut(std::unique_lock<std::mutex> &)
{
    if (buffer_.empty())
        return;
    WriteAll(fd_, buffer_, part_, "write the working file");
    buffer_.clear();
    dirty_ = true;
}

void WorkFile::Append(std::string_view line)
{
    // chain_ is read before the lock is taken, so rows must be appended from one thread at a time.
    // The row itself must hold no line break, which would split it in two when read back.
    const std::uint64_t chain = Digest(chain_).Add(line).Value();
    std::unique_lock lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
    buffer_.append(line);
    buffer_ += '\t';
    buffer_ += Digest::Hex(chain);
    buffer_ += '\n';
    // Advances when the row is buffered, not when it is on disk. A mark made of Rows() and Chain()
    // can be relied on after a crash once Sync has returned.
    chain_ = chain;
    ++rows_;
    if (buffer_.size() >= BufferLimit)
        wake_.notify_one();
}

void WorkFile::Sync()
{
    std::unique_lock lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
    // Writes on the caller's thread; the lock keeps the timer from writing at the same time.
    WriteOut(lock);
    if (::fdatasync(fd_) != 0)
        Fail("sync the working file");
    dirty_ = false;
    synced_ = Clock::now();
}

// Copies what is in the file, not what is still in buffer_: call Sync first to have every appended
// row in the output.
void WorkFile::CopyRows(const fs::path &path, const fs::path &named) const
{
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        throw FileError(named.string() + ": cannot write the file: " + std::strerror(errno));
    try {
        LineReader reader(fd_, 0, part_);
        reader.Next();  // the batch's own line
        std::string block;
        const auto flush = [&] {
            WriteAll(out, block, named, "write the file");
            block.clear();
        };
        for (std::optional<std::string_view> line; (line = reader.Next());) {
            // Cuts the check off a row. A line without a tab, such as a header of comma-separated
            // names, is kept whole, because rfind then gives npos.
            block.append(line->substr(0, line->rfind('\t')));
            block += '\n';
            if (block.size() >= BufferLimit)
                flush();
        }
        flush();
    } catch (...) {
        ::close(out);
        throw;
    }
    // Closing may be what reports a write that failed late. It stands outside the try, so that the
    // handler cannot close the descriptor a second time.
    if (::close(out) != 0)
        throw FileError(named.string() + ": cannot write the file: " + std::strerror(errno));
}

void WorkFile::Remove()
{
    file_->Unlink();
}

} // namespace ormic
