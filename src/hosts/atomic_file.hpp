// Files replaced whole: new contents go to a temporary file in the target's folder, flushed
// to the disk, and take the target's name by one rename once they are complete. No other
// part of the program; the platform's calls stay in the .cpp.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

// The new contents of the file `path` names, on their way there. The constructor writes
// them to a temporary file beside it and flushes that to the disk; commit renames it over
// `path`. Until then the file at `path` is as it was, and a replacement that is destroyed
// uncommitted removes its temporary file. `path` is refused when it is a symbolic link
// (the file it points to is not replaced through it) or a folder. A device or a pipe
// (/dev/null, a FIFO) cannot be renamed over: commit writes to it as it is.
class FileReplacement {
public:
    FileReplacement(std::string path, std::string_view bytes);
    ~FileReplacement();
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    FileReplacement& operator=(FileReplacement&&) = delete;

    // Whether the contents wait complete in the temporary file (or for a device).
    bool ready() const { return problem_.empty(); }
    // Why the replacement is not ready, or why commit failed: "the disk is full", "its folder
    // does not exist", "permission denied" in these words on every system, others in the
    // system's.
    const std::string& problem() const { return problem_; }
    // Puts the contents at `path`; false, with the problem, when that fails (then the file
    // at `path` is as it was). Precondition: ready().
    bool commit();

private:
    std::string path_;
    std::string temporary_;   // the temporary file's name; empty when there is none
    std::string deviceBytes_;   // for a device or a pipe: the bytes commit writes to it
    bool device_ = false;
    std::string problem_;
};

}  // namespace rhombic
