#include "files/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace ormic {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error)
{
    return std::strerror(error);
}

// The prefix of the staging folders of a target: hidden, named after it.
std::string StagingPrefix(const fs::path &target)
{
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".ormic-";
    return prefix;
}

fs::path MakeStagingFolder(const fs::path &target)
{
    std::string name = (FolderOf(target) / (StagingPrefix(target) + "XXXXXX")).string();
    if (mkdtemp(name.data()) == nullptr)
        throw FileError(target.string() + ": cannot write the file: " + Reason(errno));
    return name;
}

void RemoveQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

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

fs::path FolderOf(const fs::path &path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void SyncPath(const fs::path &path, bool folder)
{
    const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        throw FileError(path.string() + ": cannot sync: " + Reason(errno));
    const int synced = ::fsync(fd);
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
    if (target.filename().empty())
        throw FileError(target.string() + ": cannot write the file: " + KindOf(fs::file_type::directory));
    Entry entry{target, MakeStagingFolder(target), {}};
    entry.Staged = entry.Folder / target.filename();
    entries_.push_back(entry);
    return entry.Staged;
}

void AtomicFiles::Stage(const fs::path &target, std::string_view text)
{
    Stage(target, [&](const fs::path &path) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out)
            throw FileError(target.string() + ": cannot write the file: " + Reason(errno));
    });
}

void AtomicFiles::Stage(const fs::path &target, const std::function<void(const fs::path &)> &write)
{
    const fs::path staged = NewStaging(target);
    write(staged);
    SyncPath(staged, false);
}

void AtomicFiles::Adopt(const fs::path &file, const fs::path &target)
{
    entries_.push_back({target, {}, file});
}

void AtomicFiles::Commit()
{
    for (const Entry &e : entries_)
        if (e.Folder.empty())
            SyncPath(e.Staged, false);
    while (!entries_.empty()) {
        const Entry e = entries_.front();
        std::error_code ec;
        fs::rename(e.Staged, e.Target, ec);
        if (ec)
            throw FileError(e.Target.string() + ": cannot write the file: " + ec.message());
        entries_.erase(entries_.begin());
        if (!e.Folder.empty())
            RemoveQuietly(e.Folder);
        SyncPath(FolderOf(e.Target), true);
    }
}

void AtomicFiles::Discard()
{
    for (const Entry &e : entries_)
        if (!e.Folder.empty())
            RemoveQuietly(e.Folder);
    entries_.clear();
}

void AtomicFiles::RemoveLeftovers(const fs::path &target)
{
    const std::string prefix = StagingPrefix(target);
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(FolderOf(target), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_directory(ec))
            RemoveQuietly(entry.path());
    }
}

std::string ReadWholeFile(const fs::path &path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw FileError(path.string() + ": cannot read the file: it is a directory", true);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(path.string() + ": cannot read the file: " + Reason(errno), true);
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw FileError(path.string() + ": cannot read the file: " + Reason(errno), true);
    return text;
}

void WriteFileAtomically(const fs::path &target, std::string_view text)
{
    AtomicFiles files;
    files.Stage(target, text);
    files.Commit();
}

void CheckOutputPaths(std::span<const fs::path> outputs, std::span<const fs::path> inputs)
{
    std::vector<std::pair<fs::path, fs::path>> seen;  // key, as given
    for (const fs::path &input : inputs)
        seen.emplace_back(Key(input), input);
    const std::size_t inputCount = seen.size();
    for (const fs::path &path : outputs) {
        auto refuse = [&](const std::string &why) { return FileError(path.string() + ": cannot write the file: " + why); };
        std::error_code ec;
        if (path.filename().empty() || path.filename() == "." || path.filename() == "..")
            throw refuse(KindOf(fs::file_type::directory));
        const fs::file_status status = fs::symlink_status(path, ec);
        if (fs::exists(status) && status.type() != fs::file_type::regular)
            throw refuse(KindOf(status.type()));
        const fs::path folder = FolderOf(path);
        const fs::file_status folderStatus = fs::status(folder, ec);
        if (!fs::exists(folderStatus))
            throw refuse("no folder " + folder.string() + ": " + Reason(ENOENT));
        if (!fs::is_directory(folderStatus))
            throw refuse(folder.string() + ": " + Reason(ENOTDIR));
        RemoveQuietly(MakeStagingFolder(path));

        const fs::path key = Key(path);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool same = seen[i].first == key || (fs::exists(status) && fs::equivalent(seen[i].second, path, ec));
            if (!same)
                continue;
            if (i < inputCount)
                throw FileError(path.string() + ": would overwrite the input " + seen[i].second.string());
            throw FileError(path.string() + ": named for two outputs at once (also " + seen[i].second.string() + ")");
        }
        seen.emplace_back(key, path);
    }
}

} // namespace ormic
