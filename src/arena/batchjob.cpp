/*
 * Carries a batch from locking its outputs to putting them in place as one set. The constructors
 * lock through TakeOutputs, which also settles a set left by a stopped commit, and a job with an
 * output then opens its working file. ReadRows comes next, rows gather through Append, and
 * SaveSide ties a side file to the rows kept so far. Finish and Export both end in Commit, but
 * only Finish hands over the working file and side files for removal. The caller's stop and the
 * working file's timer feed the same stop source.
 */
#include "arena/batchjob.h"

#include "arena/csvfields.h"
#include "arena/digest.h"
#include "arena/error.h"
#include "arena/settingsfile.h"
#include "files/files.h"

#include <algorithm>
#include <map>

namespace ormic {

namespace {

namespace fs = std::filesystem;

// The side files a job may keep beside its working file.
constexpr std::string_view SideEndings[] = {".bands"};
// The trailing space belongs to the prefix: LoadSide strips it and splits the rest into four
// words, namely batch id, row count, chain and hash of the text.
constexpr std::string_view SideMagic = "ormic-side 1 ";

void RemoveQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

} // namespace

fs::path BatchJob::PartOf(const fs::path &out)
{
    return NameBeside(out, "", ".part");
}

std::optional<std::string> BatchJob::SavedSettings(const fs::path &out)
{
    return WorkFile::SavedSettings(PartOf(out));
}

namespace {

// For example, "runs.csv" is locked through ".runs.csv.ormic-lock" in the same folder.
fs::path LockPathOf(const fs::path &file)
{
    return NameBeside(file, ".", ".ormic-lock");
}

// The files as the locks know them: each once, however spelled, in one
// order, as given.
std::vector<fs::path> Distinct(const std::vector<fs::path> &files)
{
    // "runs.csv" and "./runs.csv" normalize to one key, so a job does not try to lock the same
    // file twice; emplace keeps the first spelling for messages. The map's sorting gives processes
    // that share a working folder the same locking order.
    std::map<fs::path, fs::path> keyed;
    for (const fs::path &file : files)
        keyed.emplace(fs::absolute(file).lexically_normal(), file);
    std::vector<fs::path> distinct;
    for (const auto &[key, file] : keyed)
        distinct.push_back(file);
    return distinct;
}

// A stopped batch's working file beside `main`: its rows are not to be
// orphaned by a file written over its output by another hand.
void RefuseStoppedWork(const fs::path &main)
{
    const fs::path part = BatchJob::PartOf(main);
    std::error_code ec;
    // file_size reports a failure through ec, and its error value is itself above zero, so ec is
    // tested last. An empty working file holds no rows and does not refuse.
    if (fs::is_regular_file(part, ec) && fs::file_size(part, ec) > 0 && !ec)
        throw ArenaError(part.string() + ": the working file of a stopped batch is here; finish that batch with "
                         "--resume, or remove it, before writing " + main.string());
}

} // namespace

OutputLocks::~OutputLocks()
{
    // The lock files are unlinked while the locks are still held, since the vector is destroyed
    // only after this body. A moved-from object has an empty vector and unlinks nothing.
    for (LockedFile &lock : locks_)
        lock.Unlink();
}

OutputLocks TakeOutputs(const fs::path &main, const std::vector<fs::path> &files, bool keepWork)
{
    OutputLocks locks;
    std::vector<fs::path> all = files;
    if (!main.empty())
        all.push_back(main);
    for (const fs::path &file : Distinct(all)) {
        long holder = 0;
        std::optional<LockedFile> lock = LockedFile::Take(LockPathOf(file), holder);
        // Throwing here destroys `locks`, so the files already taken in this loop are let go
        // again.
        if (!lock)
            throw ArenaError(BusyText(file, holder));
        locks.Add(std::move(*lock));
    }
    // Recovery runs under the locks and ahead of the leftovers' removal, since completing a set
    // needs its staged files.
    if (!main.empty())
        AtomicFiles::Recover(main, keepWork);
    for (const fs::path &file : all)
        AtomicFiles::RemoveLeftovers(file);
    return locks;
}

// Members are set in the order the class declares them. main_ reads out_ because the parameter has
// been moved from by then, and stop_ must exist before relay_, as a stop already asked for runs
// the callback inside relay_'s constructor.
BatchJob::BatchJob(const BatchIdentity &identity, fs::path out, std::vector<fs::path> outputs, bool resume,
                   std::stop_token stop)
    : settings_(identity.Settings), out_(std::move(out)), main_(out_.empty() && !outputs.empty() ? outputs.front() : out_),
      relay_(std::move(stop), [this] { stop_.request_stop(); }),
      locks_(TakeOutputs(main_, outputs, resume && !out_.empty()))
{
    if (out_.empty())
        return;
    work_.emplace(PartOf(out_));
    // If Begin throws, the destructor's body does not run, so its cleanup cannot remove a stopped
    // job's file; the locks are still released as members unwind.
    resuming_ = work_->Begin(identity, resume);
    for (std::string_view ending : SideEndings) {
        // A side file is saved all or nothing: a kill during a save leaves its staging folder.
        AtomicFiles::RemoveLeftovers(SidePath(ending));
        // A fresh batch starts without rows, so a side file left from earlier would describe rows
        // it does not have.
        if (!resuming_)
            RemoveQuietly(SidePath(ending));
    }
}

// work_ stays empty here, so Append and Sync do nothing. With a `main`, Finish must be given a
// text or a writer, because Commit would otherwise copy rows from a working file that is not
// there.
BatchJob::BatchJob(WriteOnly, std::string settings, fs::path main, std::vector<fs::path> outputs)
    : settings_(std::move(settings)), out_(std::move(main)),
      main_(out_.empty() && !outputs.empty() ? outputs.front() : out_), relay_(std::stop_token(), [] {}),
      locks_(TakeOutputs(main_, outputs, false))
{
    if (!out_.empty())
        RefuseStoppedWork(out_);
}

BatchJob::~BatchJob()
{
    // A job that failed before it kept a row leaves no working file behind;
    // one stopped that early keeps it, as the line that says so promises.
    if (work_ && work_->Rows() == 0 && !resuming_ && !stop_.stop_requested()) {
        work_->Remove();
        for (std::string_view ending : SideEndings)
            RemoveQuietly(SidePath(ending));
    }
}

std::vector<fs::path> BatchJob::FilesBeside(const fs::path &out, const std::vector<fs::path> &outputs)
{
    std::vector<fs::path> files;
    const fs::path main = out.empty() && !outputs.empty() ? outputs.front() : out;
    if (!main.empty())
        files.push_back(AtomicFiles::RecordPathOf(main));
    if (!out.empty()) {
        files.push_back(PartOf(out));
        for (std::string_view ending : SideEndings)
            files.push_back(NameBeside(PartOf(out), "", ending));
    }
    // The lock files are shorter than the outputs' own staged names, which
    // the outputs' check tries: no need to try them too.
    return files;
}

// Needs a job that keeps rows: call it only when Keeps() is true.
const fs::path &BatchJob::WorkPath() const
{
    return work_->Path();
}

fs::path BatchJob::SidePath(std::string_view ending) const
{
    return NameBeside(work_->Path(), "", ending);
}

std::optional<BatchJob::Side> BatchJob::LoadSide(std::string_view ending) const
{
    const fs::path path = SidePath(ending);
    std::error_code ec;
    if (!resuming_ || !fs::exists(path, ec))
        return std::nullopt;
    const std::string text = ReadWholeFile(path);
    const auto refuse = [&](const std::string &why) {
        return ArenaError(path.string() + ": line 1: " + why + "; remove it and " + work_->Path().string()
                          + " to start over");
    };
    const std::size_t end = text.find('\n');
    std::string_view first = std::string_view(text).substr(0, end);
    if (end == std::string::npos || !first.starts_with(SideMagic))
        throw refuse("not a side file of a batch of this program");
    first.remove_prefix(SideMagic.size());
    // Splits at each single space, so three spaces give four words. A doubled space yields an
    // empty word, which fails the count or the parsing below.
    const std::vector<std::string_view> words = [&] {
        std::vector<std::string_view> w;
        for (std::size_t space; (space = first.find(' ')) != std::string_view::npos; first.remove_prefix(space + 1))
            w.push_back(first.substr(0, space));
        w.push_back(first);
        return w;
    }();
    const auto id = words.size() == 4 ? Digest::ParseHex(words[0]) : std::nullopt;
    const auto rows = words.size() == 4 ? WholeField<std::int64_t>(words[1], 0, INT64_MAX) : std::nullopt;
    const auto chain = words.size() == 4 ? Digest::ParseHex(words[2]) : std::nullopt;
    const auto hash = words.size() == 4 ? Digest::ParseHex(words[3]) : std::nullopt;
    if (!id || !rows || !chain || !hash)
        throw refuse("not a side file of a batch of this program");
    // Compared before the hash, which is seeded with the id, so that a file of another batch gets
    // its own message instead of being called damaged.
    if (*id != work_->Id())
        throw refuse("it belongs to another batch");
    const std::string_view body = std::string_view(text).substr(end + 1);
    if (Digest(*id).Add(body).Value() != *hash)
        throw refuse("damaged, or edited by hand");
    return Side{{*rows, *chain}, std::string(body)};
}

BatchJob::Resumed BatchJob::ReadRows(const WorkFile::LineCheck &check, std::optional<std::string_view> side)
{
    Resumed resumed;
    if (resuming_) {
        std::optional<WorkFile::Mark> upTo;
        if (side) {
            std::optional<Side> saved = LoadSide(*side);
            // Without a saved side file the mark is zero rows, with the batch id as chain, so
            // every row is cut and played again. Without `side`, upTo stays empty and sets no such
            // limit.
            upTo = saved ? saved->Rows : WorkFile::Mark{0, work_->Id()};
            if (saved)
                resumed.Side = std::move(saved->Text);
        }
        resumed.Cut = work_->ReadRows(check, upTo);
    }
    // A fresh job needs this call too, since the timer is started nowhere else.
    if (work_)
        work_->StartTimer([this] { stop_.request_stop(); });
    return resumed;
}

void BatchJob::Append(std::string_view row)
{
    if (work_)
        work_->Append(row);
}

void BatchJob::Sync()
{
    if (work_)
        work_->Sync();
}

void BatchJob::SaveSide(std::string_view ending, std::string_view text)
{
    // The rows reach the disk before the side file counts them. In the other order, a kill in
    // between could leave a side file that claims 500 rows beside a working file with fewer.
    work_->Sync();
    const std::string first = std::string(SideMagic) + Digest::Hex(work_->Id()) + " " + std::to_string(work_->Rows())
        + " " + Digest::Hex(work_->Chain()) + " " + Digest::Hex(Digest(work_->Id()).Add(text).Value()) + "\n";
    WriteFileAtomically(SidePath(ending), first + std::string(text));
}

BatchJob::Output BatchJob::TextOutput(fs::path target, std::string text)
{
    // The closure owns its copy of the target and the text, so the caller need not keep either
    // until the commit.
    return {target, [target, text = std::move(text)](const fs::path &staged) { WriteFile(staged, text, target); }};
}

void BatchJob::Abandon()
{
    if (!work_)
        return;
    work_->Remove();
    for (std::string_view ending : SideEndings)
        RemoveQuietly(SidePath(ending));
}

void BatchJob::Finish(std::vector<Output> outputs, std::optional<std::string> text)
{
    if (text)
        Finish(std::move(outputs), [&](const fs::path &staged) { WriteFile(staged, *text, main_); });
    else
        Finish(std::move(outputs), std::function<void(const fs::path &)>());
}

void BatchJob::Finish(std::vector<Output> outputs, const std::function<void(const fs::path &)> &write)
{
    Commit(out_, settings_, std::move(outputs), write, true);
}

void BatchJob::Export(const fs::path &main, std::string_view settings, std::vector<Output> outputs)
{
    std::vector<fs::path> files{SettingsPathOf(main)};
    for (const Output &output : outputs)
        files.push_back(output.Target);
    // These locks last only for this call. The check for stopped work follows them, so no other
    // job can start on `main` between the check and the commit.
    const OutputLocks locks = TakeOutputs(main, files, false);
    RefuseStoppedWork(main);
    Commit(main, settings, std::move(outputs), {}, false);
}

void BatchJob::Commit(const fs::path &main, std::string_view settings, std::vector<Output> outputs,
                      const std::function<void(const fs::path &)> &write, bool finish)
{
    // A failed write surfaces here, before anything is staged.
    Sync();
    AtomicFiles files;
    // The file the rows make is staged first, so that the other outputs may
    // take what its writer found (a merge's summary), and put in place
    // last: it says the set is whole.
    if (!main.empty()) {
        StageWithSettings(files, main, [&](const fs::path &staged) {
            if (write)
                write(staged);
            else
                work_->CopyRows(staged, main);
        }, settings);
    }
    for (const Output &output : outputs)
        files.Stage(output.Target, output.Write);
    std::vector<fs::path> remove;
    if (finish && work_) {
        for (std::string_view ending : SideEndings)
            remove.push_back(SidePath(ending));
        remove.push_back(work_->Path());
    }
    // A set without a main file takes the name of the first output given at construction. With no
    // name at all, nothing is put in place.
    const fs::path named = main.empty() ? main_ : main;
    if (named.empty())
        return;
    // The working file goes only while its name is still this job's file.
    files.CommitSet(named, remove, [&](const fs::path &path) {
        if (work_ && path == work_->Path())
            work_->Remove();
        else
            RemoveQuietly(path);
    });
}

} // namespace ormic
