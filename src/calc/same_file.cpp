// Two file names compared by the file they name, through the standard library's file system.
#include "calc/same_file.hpp"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace rhombic {

bool namesOneFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    const auto resolved = [](const std::string& name) {
        std::error_code failed;
        fs::path path = fs::weakly_canonical(fs::absolute(name, failed), failed);
        if (failed) path = fs::absolute(name, failed).lexically_normal();
        std::string text = path.generic_string();
#ifdef _WIN32
        // the names of Windows's file systems ignore case
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
        return text;
    };
    return resolved(a) == resolved(b);
}

}  // namespace rhombic
