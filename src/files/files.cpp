/*
 * Replaces output files so that a name shows either its old content or the whole new one. Stage
 * writes and syncs a file in a hidden folder beside its target, and Commit renames it into place.
 * CommitSet first writes a record of its renames and removals, from which Recover can finish the
 * set after a stop. entries_ holds the files staged but not yet renamed, and Discard, which the
 * destructor calls, removes their folders. CheckOutputPaths is for use before the work starts: it
 * tries out each output and refuses names that clash with each other or with an input.
 */
#include "files/files.h"

#include "files/fnv1a.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormic {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error)
{
    return std::strerror(error);
}

// The longest file name, in bytes, that Linux allows.
constexpr std::size_t NameMax = 255;
// mkdtemp needs the six X at the end and replaces them; IsStagingOf counts on there being six.
constexpr std::string_view StagingEnding = ".ormic-XXXXXX";

// The staging folders of a target: hidden, named after it.
fs::path StagingPattern(const fs::path &target)
{
    return NameBeside(target, ".", StagingEnding);
}

// Compares all but the six characters mkdtemp chose. For "out.csv" the pattern
// ".out.csv.ormic-XXXXXX" has 21 characters, so the first 15 must agree and the length must be 21.
// The folder must also lie beside the target.
bool IsStagingOf(const fs::path &folder, const fs::path &target)
{
    const std::string pattern = StagingPattern(target).filename().string();
    const std::string name = folder.filename().string();
    const std::size_t stem = pattern.size() - 6;
    return FolderOf(folder) == FolderOf(target) && name.size() == pattern.size()
        && name.compare(0, stem, pattern, 0, stem) == 0;
}

fs::path MakeStagingFolder(const fs::path &target)
{
    std::string name = StagingPattern(target).string();
    // mkdtemp writes the name it chose into the string, which is then returned. Being beside the
    // target, the folder is on the same file system, as a rename needs.
    if (mkdtemp(name.data()) == nullptr)
        throw FileError(target.string() + ": cannot write the file: " + Reason(errno));
    return name;
}

// The record of a set's commit, hidden beside its main file.
fs::path RecordOf(const fs::path &main)
{
    return NameBeside(main, ".", ".ormic-commit");
}

// Version 2 names each staged file's device and inode, so that a file found
// missing can be told renamed (the target is that file) from lost.
constexpr std::string_view RecordFirstLine = "ormic-commit 2";
// The older form, still read by Recover: its rename lines have two paths and no file id.
constexpr std::string_view RecordFirstLineOne = "ormic-commit 1";

// A path as the record and its checks compare it: absolute, without "." or "..".
fs::path Plain(const fs::path &path)
{
    // Works on the text alone and resolves no symbolic links, unlike Key.
    return fs::absolute(path).lexically_normal();
}

// "device:inode" of a file, empty when it cannot be seen.
std::string FileId(const fs::path &path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Paths in the record, one word each: bytes that would split a line or a
// word, and the escape itself, as %XX.
std::string Escaped(const fs::path &path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char c : path.string()) {
        // A space becomes %20 and a percent sign %25. The byte is unsigned, so those above 0x7F,
        // as in UTF-8 names, are not taken for small values and stay as they are.
        if (c <= ' ' || c == '%' || c == 0x7F) {
            text += '%';
            text += digits[c >> 4];
            text += digits[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::optional<fs::path> Unescaped(std::string_view word)
{
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the percent sign: "a%2" has its sign at 1, and 1 + 2 reaches
        // the size 3, so it is refused; "a%20" passes.
        if (i + 2 >= word.size())
            return std::nullopt;
        const auto [end, error] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        // For "%2G" the conversion stops after the 2 without an error; the end pointer shows that
        // a digit is missing.
        if (error != std::errc() || end != word.data() + i + 3)
            return std::nullopt;
        text += static_cast<char>(value);
        i += 2;
    }
    return fs::path(text);
}

// Whether `path` is a file named after `main` ("main.part"), also where
// NameBeside shortened both names.
bool NamedAfter(const fs::path &path, const fs::path &main)
{
    const std::string name = path.filename().string();
    const std::string stem = main.filename().string() + ".";
    // For "out.csv" the stem is "out.csv.", so "out.csv.part" passes while "out.csv" and
    // "out.csv2" do not. At most 200 bytes are compared, because a shortened name agrees with the
    // full one only at its beginning.
    const std::size_t compared = std::min<std::size_t>(stem.size(), 200);
    return name.size() > compared && name.compare(0, compared, stem, 0, compared) == 0;
}

// A hash of a name, to keep shortened names apart.
std::string NameHash(std::string_view name)
{
    return Fnv1a::Hex(Fnv1a().Add(name).Value());
}

// Takes a file or a whole folder, and a missing one is no error. Failures are dropped because this
// also runs in the destructor and while another error is on its way, where throwing would hide
// that error or end the program.
void RemoveQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// The form in which outputs and inputs are compared. It resolves links in the part of the path
// that exists and so also works for a file not made yet: "a/../out.csv" and "out.csv" get the same
// key if "a" is a plain folder.
fs::path Key(const fs::path &path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path canonical = fs::weakly_canonical(ec ? path : absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

std::string KindOf(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory:
        return "it is a folder";
    case fs::file_type::symlink:
        return "it is a symbolic link";
    case fs::file_type::character:
    case fs::file_type::block:
        return "it is a device";
    default:
        return "it is not a regular file";
    }
}

} // namespace

// The result is the same for the same arguments, which lets Recover find again the record and
// folders that an earlier process made.
fs::path NameBeside(const fs::path &target, std::string_view prefix, std::string_view ending)
{
    const std::string name = target.filename().string();
    std::string whole = std::string(prefix) + name + std::string(ending);
    if (whole.size() > NameMax) {
        const std::string hash = "~" + NameHash(name);
        // Cuts the name so that the whole has exactly 255 bytes; for a staging folder that leaves
        // 255 - 1 - 13 less the hash. The hash is of the full name, so long names with the same
        // beginning stay apart. Prefix, ending and hash must together be shorter than NameMax, as
        // the subtraction is unsigned.
        const std::size_t keep = NameMax - prefix.size() - ending.size() - hash.size();
        whole = std::string(prefix) + name.substr(0, keep) + hash + std::string(ending);
    }
    return target.has_parent_path() ? target.parent_path() / whole : fs::path(whole);
}

fs::path FolderOf(const fs::path &path)
{
    // A bare name such as "out.csv" lies in ".", which can be opened, synced and listed where an
    // empty path cannot.
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void SyncPath(const fs::path &path, bool folder)
{
    const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        throw FileError(path.string() + ": cannot sync: " + Reason(errno));
    const int synced = ::fsync(fd);
    // Kept before the close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is as durable as they make it.
    if (synced != 0 && !(folder && (error == EINVAL || error == ENOTSUP)))
        throw FileError(path.string() + ": cannot sync: " + Reason(error));
}

AtomicFiles::~AtomicFiles()
{
    Discard();
}

fs::path AtomicFiles::NewStaging(const fs::path &target)
{
    // A path that ends in a slash has no file name and means a folder.
    if (target.filename().empty())
        throw FileError(target.string() + ": cannot write the file: " + KindOf(fs::file_type::directory));
    Entry entry{target, MakeStagingFolder(target), {}};
    // The staged file has its target's own name, which Recover demands of a rename in the record.
    entry.Staged = entry.Folder / target.filename();
    // Entered before anything is written, so that Discard also clears up after a write that fails.
    entries_.push_back(entry);
    return entry.Staged;
}

void AtomicFiles::Stage(const fs::path &target, std::string_view text)
{
    Stage(target, [&](const fs::path &path) { WriteFile(path, text, target); });
}

FileWriter::FileWriter(const fs::path &path, const fs::path &named) : named_(named.empty() ? path : named)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        Fail(errno);
}

// Closes without flushing: text still in the buffer is lost unless Close was called, which is also
// what reports the last errors.
FileWriter::~FileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileWriter::Fail(int error) const
{
    throw FileError(named_.string() + ": cannot write the file: " + Reason(error));
}

void FileWriter::Write(std::string_view text)
{
    buffer_.append(text);
    // Collects small pieces into writes of at least 64 KiB; the rest goes out in Close.
    if (buffer_.size() >= (1 << 16))
        Flush();
}

void FileWriter::Flush()
{
    std::string_view rest = buffer_;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Fail(n == 0 ? EIO : errno);  // a write of nothing leaves errno as it was
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer_.clear();
}

void FileWriter::Close()
{
    Flush();
    // fd_ is given up before the close, so that the destructor does not close the same number
    // again when this fails. If Flush throws, fd_ is still set and the destructor closes it.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0)
        Fail(errno);
}

void WriteFile(const fs::path &path, std::string_view text, const fs::path &named)
{
    FileWriter writer(path, named);
    writer.Write(text);
    writer.Close();
}

void AtomicFiles::Stage(const fs::path &target, const std::function<void(const fs::path &)> &write)
{
    const fs::path staged = NewStaging(target);
    try {
        write(staged);
        // Synced before any rename; otherwise a power cut could leave the target's name on a file
        // whose bytes never reached the disk.
        SyncPath(staged, false);
    } catch (const FileError &e) {
        // The user knows the file by its own name, not by its hidden staging one.
        std::string message = e.what();
        for (std::size_t at; (at = message.find(staged.string())) != std::string::npos;)
            message.replace(at, staged.string().size(), target.string());
        // Thrown anew with the changed text, keeping the mark that tells a failed read from a
        // failed write.
        throw FileError(message, e.Reading());
    }
}

void AtomicFiles::RenameFirst(std::size_t renamed, bool ofSet)
{
    // A copy, because the entry is erased below while its paths are still needed.
    const Entry e = entries_.front();
    // In a set the steps are numbered two to a file: 0 and 1 around the first rename, 2 and 3
    // around the second.
    if (ofSet && BeforeStep)
        BeforeStep(2 * renamed);
    std::error_code ec;
    fs::rename(e.Staged, e.Target, ec);
    if (ec)
        throw FileError(e.Target.string() + ": cannot write the file: " + ec.message());
    // Erased only once the rename is done. After a failed one the entry stays, so that Discard
    // still finds its folder.
    entries_.erase(entries_.begin());
    RemoveQuietly(e.Folder);
    if (ofSet && BeforeStep)
        BeforeStep(2 * renamed + 1);
    // The rename is a change of the folder, and this sync makes it last.
    SyncPath(FolderOf(e.Target), true);
}

// Each file is replaced whole, but the files not as one: if the third rename fails, the first two
// stay in place. CommitSet is for files that belong together.
void AtomicFiles::Commit()
{
    for (std::size_t renamed = 0; !entries_.empty(); ++renamed)
        RenameFirst(renamed, false);
}

void AtomicFiles::CommitSet(const fs::path &main, std::span<const fs::path> remove,
                            const std::function<void(const fs::path &)> &removeOne)
{
    // The main file last: in place, it says the set is whole.
    std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.Target != main; });
    std::string record = std::string(RecordFirstLine) + "\n";
    // The paths are absolute, so that Recover finds the same files when run from another folder.
    // The id is taken now, while the file is still staged, and a rename does not change it.
    for (const Entry &e : entries_)
        record += "rename " + Escaped(Plain(e.Staged)) + " " + Escaped(Plain(e.Target)) + " " + FileId(e.Staged) + "\n";
    for (const fs::path &path : remove)
        record += "remove " + Escaped(Plain(path)) + "\n";
    // Written atomically itself: after a stop there is either no record, and no target has been
    // touched, or a whole one.
    WriteFileAtomically(RecordOf(main), record);
    // From here the record owns the staged files: whatever stops the renames,
    // an error as well as a kill, leaves them for Recover to roll forward.
    try {
        for (std::size_t renamed = 0; !entries_.empty(); ++renamed)
            RenameFirst(renamed, true);
    } catch (...) {
        // Forgets the staged files without deleting them, so that the destructor's Discard leaves
        // them for Recover.
        entries_.clear();
        throw;
    }
    // The set is in place; a kill from here on leaves only removals to do.
    for (const fs::path &path : remove)
        removeOne ? removeOne(path) : RemoveQuietly(path);
    // Goes last: while it exists, Recover repeats the removals that a stop may have cut short.
    RemoveQuietly(RecordOf(main));
    SyncPath(FolderOf(main), true);
}

fs::path AtomicFiles::RecordPathOf(const fs::path &main)
{
    return RecordOf(main);
}

// Finishes a commit that was stopped, or gives it up when a staged file is lost, and then clears
// staging folders. It can itself be stopped and run again, since the record is removed after the
// work it describes. Call it when no other process is writing to `main`.
AtomicFiles::Recovery AtomicFiles::Recover(const fs::path &main, bool keepRemovals)
{
    const fs::path recordPath = RecordOf(main);
    Recovery recovery = Recovery::Nothing;
    std::error_code ec;
    if (fs::exists(recordPath, ec)) {
        const std::string text = ReadWholeFile(recordPath);
        const auto refuse = [&] {
            return FileError(recordPath.string() + ": not a record of a commit this program left; remove it to go on",
                             true);
        };
        struct Rename {
            fs::path Staged, Target;
            std::string Id;
        };
        std::vector<Rename> renames;
        std::vector<fs::path> removals;
        std::string_view rest = text;
        std::string_view version;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            // The record ends each line with a break, so one without it was cut short and is
            // refused rather than followed in part.
            if (end == std::string_view::npos)
                throw refuse();
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end + 1);
            if (version.empty()) {
                if (line != RecordFirstLine && line != RecordFirstLineOne)
                    throw refuse();
                version = line;
                continue;
            }
            const std::size_t space = line.find(' ');
            const std::string_view verb = line.substr(0, space);
            std::vector<std::string> words;
            for (std::string_view args = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
                 !args.empty();) {
                // A single space parts the words; Escaped leaves none inside a path.
                const std::size_t next = args.find(' ');
                words.emplace_back(args.substr(0, next));
                args = next == std::string_view::npos ? std::string_view() : args.substr(next + 1);
            }
            std::vector<fs::path> paths;
            for (const std::string &word : words) {
                const auto path = Unescaped(word);
                if (!path)
                    throw refuse();
                // Brought to plain form before the checks below, so that a ".." cannot make a path
                // look as if it lay in the right folder.
                paths.push_back(path->lexically_normal());
            }
            // Staged path, target and file id in version 2; the two paths alone in version 1.
            const std::size_t renameWords = version == RecordFirstLine ? 3 : 2;
            // A rename only from a staging folder of its own target; a
            // removal only of a file named after the set's main file.
            if (verb == "rename" && paths.size() == renameWords && paths[0].filename() == paths[1].filename()
                && IsStagingOf(FolderOf(paths[0]), paths[1]))
                renames.push_back({paths[0], paths[1], renameWords == 3 ? words[2] : std::string()});
            else if (verb == "remove" && paths.size() == 1 && FolderOf(paths[0]) == FolderOf(Plain(main))
                     && NamedAfter(paths[0], main))
                removals.push_back(paths[0]);
            else
                throw refuse();
        }
        if (version.empty())
            throw refuse();
        // Rolled forward only when every file of the set is at hand: staged,
        // or already its target. A file lost leaves the work it came from in
        // place, to be committed anew.
        const bool whole = std::all_of(renames.begin(), renames.end(), [&](const Rename &r) {
            // A stop after the first of two renames leaves the first staged file missing, but its
            // target has the recorded id, so the set still counts as whole. A version 1 record has
            // no id, and there a missing staged file is taken as already renamed.
            return fs::exists(r.Staged, ec) || r.Id.empty() || FileId(r.Target) == r.Id;
        });
        if (whole) {
            for (const Rename &r : renames) {
                // Skips a rename that was done before the stop.
                if (fs::exists(r.Staged, ec)) {
                    fs::rename(r.Staged, r.Target, ec);
                    if (ec)
                        throw FileError(r.Target.string() + ": cannot write the file: " + ec.message());
                    SyncPath(FolderOf(r.Target), true);
                }
                RemoveQuietly(FolderOf(r.Staged));
            }
            // With keepRemovals these files stay, and as the record is dropped below, no later
            // Recover will remove them: that is left to the caller.
            if (!keepRemovals)
                for (const fs::path &path : removals)
                    RemoveQuietly(path);
            recovery = Recovery::Completed;
        } else {
            // Drops what is still staged. Targets that were already replaced are not put back.
            for (const Rename &r : renames)
                RemoveQuietly(FolderOf(r.Staged));
            recovery = Recovery::Abandoned;
        }
        RemoveQuietly(recordPath);
        SyncPath(FolderOf(main), true);
    }
    // Runs without a record too, for a process that was killed while it was still staging. The
    // record is staged like any other file, so it can leave a folder of its own.
    RemoveLeftovers(main);
    RemoveLeftovers(recordPath);
    return recovery;
}

void AtomicFiles::Discard()
{
    for (const Entry &e : entries_)
        RemoveQuietly(e.Folder);
    entries_.clear();
}

void AtomicFiles::RemoveLeftovers(const fs::path &target)
{
    std::error_code ec;
    // A folder that cannot be listed gives an empty range, not an error. Staging folders are told
    // by their names alone, so those of a process still writing the same target would go too.
    for (const fs::directory_entry &entry : fs::directory_iterator(FolderOf(target), ec))
        if (IsStagingOf(entry.path(), target) && entry.is_directory(ec))
            RemoveQuietly(entry.path());
}

namespace {

// Gives the file's bytes to `take` a block at a time; throws FileError.
void ReadBlocks(const fs::path &path, const std::function<void(std::string_view)> &take)
{
    std::error_code ec;
    // Tested first because a directory can be opened for reading, and only the read would then
    // fail.
    if (fs::is_directory(path, ec))
        throw FileError(path.string() + ": cannot read the file: it is a directory", true);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(path.string() + ": cannot read the file: " + Reason(errno), true);
    // Closes the descriptor on every way out, also when `take` throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(path.string() + ": cannot read the file: " + Reason(errno), true);
        if (n == 0)
            return;
        // The view points into the local buffer: `take` must copy what it wants to keep.
        take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

} // namespace

std::string ReadWholeFile(const fs::path &path)
{
    std::string text;
    ReadBlocks(path, [&](std::string_view block) { text.append(block); });
    return text;
}

std::uint64_t HashOfFile(const fs::path &path)
{
    Fnv1a hash;
    // Hashes block by block, so the file is never in memory as a whole.
    ReadBlocks(path, [&](std::string_view block) { hash.Add(block); });
    return hash.Value();
}

void WriteFileAtomically(const fs::path &target, std::string_view text)
{
    AtomicFiles files;
    // If staging fails, the destructor of `files` removes the folder and the target stays as it
    // was.
    files.Stage(target, text);
    files.Commit();
}

// Finds out before the work whether the file could be replaced at its end, by making and removing
// a real staging folder. An existing target is not changed.
void CheckWritable(const fs::path &path)
{
    auto refuse = [&](const std::string &why) { return FileError(path.string() + ": cannot write the file: " + why); };
    // The staging folder and the file in it by their real names: too long a
    // path, or a folder that cannot be written, is found now.
    const fs::path folder = MakeStagingFolder(path);
    const fs::path staged = folder / path.filename();
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Kept at once, since the close and the removal below may change errno; the folder is gone
    // before the error is thrown.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    RemoveQuietly(folder);
    if (fd < 0)
        throw refuse(Reason(error));
    // What a rename over an existing file meets: a file on a mount of its
    // own, one that may not be changed, or another user's in a sticky folder.
    struct stat target{}, parent{};
    // Without an existing target there is nothing to replace, and the trial above was enough.
    // lstat looks at a link itself, as a rename replaces the link and not what it points to.
    if (::lstat(path.c_str(), &target) != 0 || ::stat(FolderOf(path).c_str(), &parent) != 0)
        return;
    // A file on another device than its folder is a mount point, which a rename cannot replace.
    if (target.st_dev != parent.st_dev)
        throw refuse(Reason(EBUSY) + std::string(" (a file mounted in its own place)"));
    // In a folder with the sticky bit, a file can be replaced by its owner, the folder's owner or
    // root. In a folder of user 0, a file of user 1001 is refused to a process of user 1000.
    if ((parent.st_mode & S_ISVTX) && ::geteuid() != 0 && target.st_uid != ::geteuid() && parent.st_uid != ::geteuid())
        throw refuse(Reason(EPERM) + std::string(" (another user's file in a folder that only lets each user "
                                                 "replace their own)"));
    // Opened without blocking, so that a pipe of that name cannot hold the program up. A file that
    // may not be read is let through without this test.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (file >= 0) {
        int flags = 0;
        // File systems that do not know these flags fail the call, which counts as not fixed.
        const bool fixed = ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
        ::close(file);
        if (fixed)
            throw refuse(Reason(EPERM) + std::string(" (the file is marked as not to be changed)"));
    }
}

void CheckOutputPaths(std::span<const fs::path> outputs, std::span<const fs::path> inputs)
{
    std::vector<std::pair<fs::path, fs::path>> seen;  // key, as given
    for (const fs::path &input : inputs)
        seen.emplace_back(Key(input), input);
    // The entries of `seen` below this index are inputs and those after it outputs, which decides
    // the message for a clash.
    const std::size_t inputCount = seen.size();
    for (const fs::path &path : outputs) {
        auto refuse = [&](const std::string &why) { return FileError(path.string() + ": cannot write the file: " + why); };
        std::error_code ec;
        if (path.filename().empty() || path.filename() == "." || path.filename() == "..")
            throw refuse(KindOf(fs::file_type::directory));
        // Does not follow links, so a symbolic link is refused even when it points to a regular
        // file.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (fs::exists(status) && status.type() != fs::file_type::regular)
            throw refuse(KindOf(status.type()));
        const fs::path folder = FolderOf(path);
        const fs::file_status folderStatus = fs::status(folder, ec);
        if (!fs::exists(folderStatus))
            throw refuse("no folder " + folder.string() + ": " + Reason(ENOENT));
        if (!fs::is_directory(folderStatus))
            throw refuse(folder.string() + ": " + Reason(ENOTDIR));
        CheckWritable(path);

        const fs::path key = Key(path);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // The key finds the same path written in two ways, also for files that do not exist
            // yet. For an existing file, equivalent also finds a second hard link to it, whose key
            // differs.
            const bool same = seen[i].first == key || (fs::exists(status) && fs::equivalent(seen[i].second, path, ec));
            if (!same)
                continue;
            if (i < inputCount)
                throw FileError(path.string() + ": would overwrite the input " + seen[i].second.string());
            throw FileError(path.string() + ": named for two outputs at once (also " + seen[i].second.string() + ")");
        }
        // Added after the comparison, so that a path is not found equal to itself.
        seen.emplace_back(key, path);
    }
}

} // namespace ormic
