#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ormic {

// A file that could not be read or written, or an output path that cannot
// be: what() is one line naming the file and the reason. Reading() tells a
// file that could not be read, a fault of the input given, from one that
// could not be written, a fault of the disk.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string &message, bool reading = false)
        : std::runtime_error(message), reading_(reading)
    {
    }
    bool Reading() const { return reading_; }

private:
    bool reading_;
};

// Files written all or nothing, one at a time or as a set. Each file is
// staged in a fresh hidden folder beside its target (".NAME.ormic-XXXXXX")
// under the target's own name, so a writer that takes something from the
// file name (a picture's title) writes the very bytes it would at the
// target. Commit syncs every staged file, renames them into place in the
// order they were staged and syncs their folders: a reader sees the old file
// or the whole new one, also after a power cut. Whatever was not committed
// is removed when the object goes.
class AtomicFiles {
public:
    AtomicFiles() = default;
    ~AtomicFiles();
    AtomicFiles(const AtomicFiles &) = delete;
    AtomicFiles &operator=(const AtomicFiles &) = delete;

    // Stages `text` for `target`. Throws FileError.
    void Stage(const std::filesystem::path &target, std::string_view text);
    // Stages the file that `write` writes at the path it is given. Throws
    // FileError, or what `write` throws.
    void Stage(const std::filesystem::path &target, const std::function<void(const std::filesystem::path &)> &write);
    // Each file on its own. Throws FileError; the staged files not yet in
    // place are removed.
    void Commit();
    // The staged files as one set named after `main`, put in place last: a
    // record of the renames is written and synced first, so that a kill or
    // an error at any instant of the renames leaves the staged files to
    // Recover(main); `remove` (files beside `main`, named after it) go once
    // the set is in place, each by `removeOne` when given. Throws FileError.
    void CommitSet(const std::filesystem::path &main, std::span<const std::filesystem::path> remove = {},
                   const std::function<void(const std::filesystem::path &)> &removeOne = {});

    // What Recover found.
    enum class Recovery {
        Nothing,    // no set was left half in place
        Completed,  // the set is whole now
        Abandoned,  // a file of the set was lost: the renames left undone
                    // were dropped, and the removals with them
    };
    // Completes the set that a CommitSet of `main` stopped by a kill or an
    // error left, when every file of it is at hand, carrying out its
    // removals too unless `keepRemovals`; else drops the rest of it, removing
    // nothing the set was to replace. Removes the staging folders of `main`
    // and of its record that were left. Only renames from staging folders
    // into their own targets, and removals of files named after `main`, are
    // taken from the record. Throws FileError.
    static Recovery Recover(const std::filesystem::path &main, bool keepRemovals = false);
    // The hidden record of a set's commit.
    static std::filesystem::path RecordPathOf(const std::filesystem::path &main);
    // Removes staging folders of `target` that a killed process left.
    static void RemoveLeftovers(const std::filesystem::path &target);

    // A test's seam: called before each step of a commit, the rename of the
    // k-th file (step 2k) and the sync of its folder (step 2k + 1), so a
    // test can stop the commit there as a kill would, or fail it there.
    static inline void (*BeforeStep)(std::size_t step) = nullptr;

private:
    struct Entry {
        std::filesystem::path Target;
        std::filesystem::path Folder;  // the staging folder
        std::filesystem::path Staged;
    };
    std::filesystem::path NewStaging(const std::filesystem::path &target);
    void RenameFirst(std::size_t renamed, bool ofSet);
    void Discard();

    std::vector<Entry> entries_;
};

// A hidden or side name of `target`: `prefix`, the target's file name and
// `ending`, in the target's folder. Where that would pass the 255 bytes a
// file name may have, the target's name is shortened and a hash of the
// whole name keeps it apart from others.
std::filesystem::path NameBeside(const std::filesystem::path &target, std::string_view prefix, std::string_view ending);

// The whole file as it is; throws FileError naming it and the reason.
std::string ReadWholeFile(const std::filesystem::path &path);

// FNV-1a of the whole file, read a block at a time, so the file need not
// fit in memory; throws FileError naming it and the reason.
std::uint64_t HashOfFile(const std::filesystem::path &path);

// A file written a block at a time, each failure told with its own reason,
// naming `named` (the file the caller knows it as) when given.
class FileWriter {
public:
    FileWriter(const std::filesystem::path &path, const std::filesystem::path &named = {});
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;
    // Both throw FileError.
    void Write(std::string_view text);
    void Close();

private:
    void Flush();
    [[noreturn]] void Fail(int error) const;

    std::filesystem::path named_;
    int fd_ = -1;
    std::string buffer_;
};

// The file written in place, as a staged file is. Throws FileError naming
// `named`, the file the caller knows it as, when given.
void WriteFile(const std::filesystem::path &path, std::string_view text, const std::filesystem::path &named = {});

// One file written all or nothing.
void WriteFileAtomically(const std::filesystem::path &target, std::string_view text);

// Syncs a file's data, or a folder's entries, to the disk. Throws FileError.
void SyncPath(const std::filesystem::path &path, bool folder);

// The folder a file name lies in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path &path);

// Refuses (FileError, with the reason) a file that a commit could not put
// at `path`: its staging folder and staged file are made by their real names
// and removed, and an existing file is checked for what a rename over it
// meets (a mount of its own, a file marked unchangeable, another user's file
// in a sticky folder).
void CheckWritable(const std::filesystem::path &path);

// Refuses (FileError, with the reason) outputs that could not be written at
// the end of a long piece of work: a folder that does not exist or cannot be
// written, a path too long for its staged file (both tried by CheckWritable), a path that is a folder,
// an existing target that is not a regular file (a device, a symbolic link),
// two outputs naming one file however spelled, an output naming an input.
// Leaves nothing behind.
void CheckOutputPaths(std::span<const std::filesystem::path> outputs, std::span<const std::filesystem::path> inputs);

} // namespace ormic
