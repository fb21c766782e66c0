#include "design/results_screen.hpp"
namespace rhombic {
void showResults(Console&, const Worksheet&, SearchOutcome) {}
}  // namespace rhombic
