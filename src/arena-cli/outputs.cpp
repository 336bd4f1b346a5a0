#include "arena-cli/outputs.h"

#include "arena/error.h"

#include <fstream>
#include <set>

#include <unistd.h>

namespace ormic {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path &path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::filesystem::path TemporaryOf(const std::filesystem::path &path)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(getpid());
    return temporary;
}

void RemoveAll(const std::vector<std::filesystem::path> &paths)
{
    for (const std::filesystem::path &p : paths) {
        std::error_code ignored;
        std::filesystem::remove(p, ignored);
    }
}

} // namespace

void CheckOutputs(const std::vector<std::filesystem::path> &paths)
{
    std::set<std::filesystem::path> seen;
    for (const std::filesystem::path &path : paths) {
        std::error_code ec;
        if (path.filename().empty() || std::filesystem::is_directory(path, ec))
            throw ArenaError(path.string() + ": cannot write the file: it is a folder");
        if (!std::filesystem::is_directory(FolderOf(path), ec))
            throw ArenaError(path.string() + ": cannot write the file: no folder " + FolderOf(path).string());
        if (!seen.insert(std::filesystem::weakly_canonical(path, ec)).second)
            throw ArenaError(path.string() + ": named for two outputs at once");
    }
}

void WriteOutputs(const std::vector<OutputFile> &files)
{
    std::vector<std::filesystem::path> written;
    for (const OutputFile &f : files) {
        const std::filesystem::path temporary = TemporaryOf(f.Path);
        written.push_back(temporary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << f.Text;
        out.close();
        if (!out) {
            RemoveAll(written);
            throw ArenaError(f.Path.string() + ": cannot write the file");
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(written[i], files[i].Path, ec);
        if (ec) {
            RemoveAll({written.begin() + static_cast<std::ptrdiff_t>(i), written.end()});
            throw ArenaError(files[i].Path.string() + ": cannot write the file: " + ec.message());
        }
    }
}

} // namespace ormic
