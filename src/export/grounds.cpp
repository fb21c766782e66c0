// Looking grounds up by kind and by name, and their descriptions.
#include "export/grounds.hpp"

#include <cassert>

namespace rhombic {

const GroundModel& groundModelOf(Ground ground) {
    for (const GroundModel& model : groundModels) {
        if (model.ground == ground) return model;
    }
    assert(false);   // every Ground has its row
    return groundModels.front();
}

std::optional<Ground> groundNamed(std::string_view name) {
    for (const GroundModel& model : groundModels) {
        if (model.name == name) return model.ground;
    }
    return std::nullopt;
}

std::string groundDescription(const GroundModel& model) {
    if (model.permittivity.empty()) return std::string(model.idealNote);
    return "relative permittivity " + std::string(model.permittivity) + ", conductivity " +
           std::string(model.conductivitySm) + " S/m";
}

}  // namespace rhombic
