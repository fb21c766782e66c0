#include "termination/termination.hpp"
namespace rhombic {
KeyAnswer runTermination(Console& console, Worksheet&) {
    return askYesNo(console, 22, 20, "Do you want to continue?  < Y / N >");
}
}  // namespace rhombic
