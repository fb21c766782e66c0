// The notice a host shows instead of the screen while its window is too small. Text only.
#pragma once

#include <string>
#include <vector>

namespace rhombic {

// The notice for a window of `columns` x `rows`, word-wrapped into lines of at most `columns`
// characters (longer words cut), at most `rows` of them.
std::vector<std::string> windowNoticeLines(int columns, int rows);

}  // namespace rhombic
