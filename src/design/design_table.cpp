#include "design/design_table.hpp"
namespace rhombic {
std::optional<DesignRow> findDesignRow(Single) { return std::nullopt; }
}  // namespace rhombic
