// The progress line in a Windows console: a carriage return, the text, and the rest of the
// line blanked through the console API, which needs no VT support from the console.
#include "hosts/progress_line.hpp"

#include <windows.h>

#include <string>

namespace rhombic {

ProgressLine::ProgressLine() {
    DWORD mode = 0;
    shown_ = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void ProgressLine::show(std::string_view line) {
    if (!shown_) return;
    const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring text = L"\r";
    for (const char character : line) text += static_cast<wchar_t>(static_cast<unsigned char>(character));
    DWORD written = 0;
    WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // erase to the end of the line, the cursor left where the text ends
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info) || info.dwCursorPosition.X >= info.dwSize.X) return;
    FillConsoleOutputCharacterW(console, L' ',
                                static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X),
                                info.dwCursorPosition, &written);
}

}  // namespace rhombic
