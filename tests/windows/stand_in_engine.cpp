// A stand-in for nec2c on Windows, for the Windows process runner's tests: what it does is
// its first argument, or, when it is run as nec2c is ("-i model.nec -o model.out"), the
// RHOMBIC_STAND_IN environment variable (copy and flood then on those files, child with
// child.pid):
//   exit N            "stand-in says" on standard output, "exiting N" on standard error; exits N
//   echo WORD...      each word on a line of its own on standard output
//   copy IN OUT       IN copied to OUT, both relative to the working folder
//   hang              "hanging" on standard output, then waits for ever
//   child PIDFILE     starts a hanging copy of itself, writes its process id into PIDFILE and
//                     exits 0, leaving it behind
//   flood FILE        writes FILE far past any limit the tests set (96 MB), then waits for
//                     ever: only the runner's size limit ends it early
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void hang() {
    std::fputs("hanging\n", stdout);
    std::fflush(stdout);
    for (;;) Sleep(INFINITE);
}

int startHangingCopy(const std::string& pidFile) {
    std::vector<wchar_t> self(MAX_PATH * 4);
    GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    std::wstring line = L"\"" + std::wstring(self.data()) + L"\" hang";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(self.data(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return 9;
    }
    std::ofstream(pidFile) << started.dwProcessId;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && words[0] == "-i") {   // run as the engine is
        const char* behaviour = std::getenv("RHOMBIC_STAND_IN");
        words = {behaviour != nullptr ? behaviour : "exit"};
        if (words[0] == "copy") words.insert(words.end(), {argv[2], argv[4]});
        if (words[0] == "flood") words.push_back(argv[4]);
        if (words[0] == "child") words.push_back("child.pid");
    }
    const std::string what = words.empty() ? "" : words[0];
    if (what == "exit") {
        std::fputs("stand-in says\n", stdout);
        std::fflush(stdout);
        const int status = words.size() > 1 ? std::atoi(words[1].c_str()) : 0;
        std::fprintf(stderr, "exiting %d\n", status);
        return status;
    }
    if (what == "echo") {
        for (std::size_t at = 1; at < words.size(); ++at) std::printf("%s\n", words[at].c_str());
        return 0;
    }
    if (what == "copy" && words.size() == 3) {
        std::ifstream in(words[1], std::ios::binary);
        std::ofstream out(words[2], std::ios::binary);
        out << in.rdbuf();
        return in && out ? 0 : 8;
    }
    if (what == "hang") hang();
    if (what == "child" && words.size() == 2) return startHangingCopy(words[1]);
    if (what == "flood" && words.size() == 2) {
        std::ofstream out(words[1], std::ios::binary);
        const std::string block(65536, 'x');
        for (int blocks = 0; blocks < 96 * 16; ++blocks) {   // 96 MB at most on the disk
            out.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
        }
        hang();
    }
    std::fputs("stand-in: what?\n", stderr);
    return 7;
}
