/*
 * Tests a level's root in three steps and returns the first problem found as an error that carries
 * the file's name, or an empty Status when there is none.
 */
#include "level/LevelCheck.h"

#include "core/LevelData.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

Engine::Status CheckLevel(const Engine::SceneObject& root, const std::string& file) {
    if (!root.GetBehaviour<LevelData>())
        return Engine::Error{file, "", "the level's root has no LevelData"};
    const std::vector<Waypoint*> waypoints = root.GetBehavioursInChildren<Waypoint>();
    if (waypoints.empty())
        return Engine::Error{file, "", "the level has no active Waypoint, so it cannot be played"};
    // The search starts at the parent, so a stop cannot find itself; a stop without a parent has
    // nothing to be inside. With B under A, the error says Waypoint 'B' stands inside Waypoint
    // 'A'.
    for (const Waypoint* waypoint : waypoints)
        if (const Engine::SceneNode* parent = waypoint->Node().Parent())
            if (const Waypoint* outer = parent->Object().GetBehaviourInParents<Waypoint>())
                return Engine::Error{file, "",
                                     "Waypoint '" + waypoint->Object().Name() + "' stands inside Waypoint '" +
                                         outer->Object().Name() + "'"};
    return {};
}

} // namespace Prairie
