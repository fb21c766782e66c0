// The lookup in the design table: exact equality with each key, no rounding.
#include "design/design_table.hpp"

namespace rhombic {

std::optional<DesignRow> findDesignRow(Single quarterWaves) {
    for (const DesignRow& row : designTable) {
        if (quarterWaves == static_cast<Single>(row.quarterWaves)) return row;
    }
    return std::nullopt;
}

}  // namespace rhombic
