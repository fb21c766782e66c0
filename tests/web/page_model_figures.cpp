// The native side of the panel's model test: nec2c's output on standard input, the page's
// figures JSON (flow/page_model.hpp) on standard output, from the same code as the page runs
// on its own nec2c's output. `page_model_figures terminated|unterminated`.
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "flow/page_model.hpp"

int main(int argc, char** argv) {
    const std::string_view mode = argc == 2 ? argv[1] : "";
    if (mode != "terminated" && mode != "unterminated") {
        std::cerr << "usage: page_model_figures terminated|unterminated < nec2c-output\n";
        return 2;
    }
    const std::string output(std::istreambuf_iterator<char>(std::cin), {});
    std::cout << rhombic::pageModel(output, mode == "terminated", "").figuresJson << "\n";
}
