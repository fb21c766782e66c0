// The path's plan: the geodesics, the way chosen, its modes.
#include "path/path_plan.hpp"

namespace rhombic {

PathPlan planPath(const PathRequest& request) {
    PathPlan plan;
    plan.geodesy = pathGeodesy(request.from, request.to);
    plan.longPath = request.longPath;
    const PathWay& way = request.longPath ? plan.geodesy.longPath : plan.geodesy.shortPath;
    plan.groundKm = way.distanceKm;
    plan.bearingDeg = way.bearingDeg;
    plan.modes = hopModes(plan.groundKm, request.heights, request.window);
    return plan;
}

}  // namespace rhombic
