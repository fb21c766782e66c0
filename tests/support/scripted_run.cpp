// A whole-program run on the headless terminal, from a key script to the last screen.
#include "support/scripted_run.hpp"

#include "screen/console.hpp"
#include "flow/program.hpp"
#include "support/key_script.hpp"

namespace rhombic {

RunResult runProgramOn(HeadlessTerminal& terminal, ResultsListener* listener) {
    Console console(terminal);
    const RunStop stop = runHeadless([&] { runProgram(console, listener); });
    return RunResult{stop, terminal.frame(), terminal.frame() == console.screen()};
}

RunResult runScript(std::string_view script) {
    HeadlessTerminal terminal(parseKeyScript(script));
    return runProgramOn(terminal);
}

std::string trimmedRow(const ScreenBuffer& screen, int row) {
    std::string text = screen.rowText(row);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void ScriptedRun::run(std::string_view script) {
    result_ = runScript(script);
    EXPECT_TRUE(result_.frameMatchesConsole) << "the console held back a change";
}

std::string ScriptedRun::screenText() const {
    std::string text;
    for (int n = 1; n <= screenRows; ++n) {
        text += row(n);
        if (n < screenRows) text += '\n';
    }
    return text;
}

}  // namespace rhombic
