// A file replaced whole: POSIX mkstemp, fsync and rename; Windows CreateFileW, FlushFileBuffers
// and MoveFileExW. The temporary file is the target's name with a suffix, so it is always in
// the target's folder and the rename never crosses a file system.
#include "hosts/atomic_file.hpp"

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace rhombic {
namespace {

// The causes a user can act on, in the same words on every system.
constexpr std::string_view noFolderProblem = "its folder does not exist";
constexpr std::string_view fullProblem = "the disk is full";
constexpr std::string_view deniedProblem = "permission denied";
constexpr std::string_view symbolicLinkProblem =
    "it is a symbolic link (name the file it points to)";
constexpr std::string_view folderProblem = "it is a folder";

#ifdef _WIN32

std::wstring wide(const std::string& text) {   // as the C library's fopen reads a name
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, result.data(), size);
    return result;
}

// What `code` says: one of the causes above, or the system's words, in English where it has
// them.
std::string errorText(DWORD code) {
    switch (code) {
    case ERROR_PATH_NOT_FOUND: return std::string(noFolderProblem);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::string(fullProblem);
    case ERROR_ACCESS_DENIED: return std::string(deniedProblem);
    default: break;
    }
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? std::string(buffer, length) : "error " + std::to_string(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        if (written == 0) {   // no progress, and no error said
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes `bytes` into the existing device or pipe `path`; the problem, or "".
std::string writeInPlace(const std::string& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return errorText(GetLastError());
    const bool written = writeAll(file, bytes);
    const DWORD code = GetLastError();
    CloseHandle(file);
    return written ? std::string() : errorText(code);
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

// Puts `temporary` in the place of `path` in one step, through to the disk; the problem, or "".
std::string renameOver(const std::string& temporary, const std::string& path) {
    if (MoveFileExW(wide(temporary).c_str(), wide(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    return errorText(GetLastError());
}

#else

// What `code` says: one of the causes above, or the system's words.
std::string errorText(int code) {
    switch (code) {
    case ENOENT:
    case ENOTDIR: return std::string(noFolderProblem);
    case ENOSPC:
    case EDQUOT: return std::string(fullProblem);
    case EACCES:
    case EPERM: return std::string(deniedProblem);
    default: return std::strerror(code);
    }
}

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;   // no progress, and no error said
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes `bytes` into the existing device or pipe `path`; the problem, or "".
std::string writeInPlace(const std::string& path, std::string_view bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return errorText(errno);
    int failure = writeAll(file, bytes) ? 0 : errno;
    if (::close(file) != 0 && failure == 0) failure = errno;
    return failure == 0 ? std::string() : errorText(failure);
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

// Makes a rename in the folder of `path` last through a power cut, where the system can.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;   // the file is in place all the same
    ::fsync(handle);
    ::close(handle);
}

// Puts `temporary` in the place of `path` in one step, through to the disk; the problem, or "".
std::string renameOver(const std::string& temporary, const std::string& path) {
    if (::rename(temporary.c_str(), path.c_str()) != 0) return errorText(errno);
    syncFolderOf(path);
    return {};
}

#endif

}  // namespace

#ifdef _WIN32

FileReplacement::FileReplacement(std::string path, std::string_view bytes)
    : path_(std::move(path)) {
    const std::wstring target = wide(path_);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            problem_ = symbolicLinkProblem;
            return;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            problem_ = folderProblem;
            return;
        }
    }
    const HANDLE existing = CreateFileW(target.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {   // NUL, CON, a pipe: no file to rename over
        const DWORD type = GetFileType(existing);
        CloseHandle(existing);
        if (type != FILE_TYPE_DISK) {
            device_ = true;
            deviceBytes_ = bytes;
            return;
        }
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::string name = path_ + "." + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(attempt) + ".tmp";
        file = CreateFileW(wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            temporary_ = name;
        } else if (GetLastError() != ERROR_FILE_EXISTS || attempt == 99) {
            problem_ = errorText(GetLastError());
            return;
        }
    }
    const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
    const DWORD code = GetLastError();
    if (!CloseHandle(file) || !written) {
        problem_ = errorText(written ? GetLastError() : code);
        removeFile(temporary_);
        temporary_.clear();
    }
}

#else

FileReplacement::FileReplacement(std::string path, std::string_view bytes)
    : path_(std::move(path)) {
    struct stat existing {};
    const bool exists = ::lstat(path_.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        problem_ = symbolicLinkProblem;
        return;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        problem_ = folderProblem;
        return;
    }
    if (exists && !S_ISREG(existing.st_mode)) {   // /dev/null, a FIFO: no file to rename over
        device_ = true;
        deviceBytes_ = bytes;
        return;
    }
    // the old file's permissions, or those a new file gets
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string name = path_ + ".XXXXXX";
    const int file = ::mkstemp(name.data());
    if (file < 0) {
        problem_ = errorText(errno);
        return;
    }
    temporary_ = name;
    int failure = 0;
    if (!writeAll(file, bytes) || ::fchmod(file, mode) != 0 || ::fsync(file) != 0) failure = errno;
    if (::close(file) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        problem_ = errorText(failure);
        removeFile(temporary_);
        temporary_.clear();
    }
}

#endif

bool FileReplacement::commit() {
    assert(ready());
    if (device_) {
        problem_ = writeInPlace(path_, deviceBytes_);
        return problem_.empty();
    }
    problem_ = renameOver(temporary_, path_);
    if (!problem_.empty()) return false;   // the destructor removes the temporary file
    temporary_.clear();
    return true;
}

FileReplacement::~FileReplacement() {
    if (!temporary_.empty()) removeFile(temporary_);
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      deviceBytes_(std::move(other.deviceBytes_)),
      device_(other.device_),
      problem_(std::move(other.problem_)) {}

}  // namespace rhombic
