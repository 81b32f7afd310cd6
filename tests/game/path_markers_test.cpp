// The path markers: moved onto a path's points and shown, the rest hidden, empty slots skipped.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "game/app/game.h"
#include "game/world/path.h"
#include "graphics/engine/scene_object.h"

namespace {

// A marker counts as shown only while its SOFLAG_VISIBLE bit is set.
bool IsShown(const cTavik_SCENE_OBJECT& marker) { return (marker.GetFlags() & SOFLAG_VISIBLE) != 0; }

cLomar_VECTOR3 PositionOf(const cTavik_SCENE_OBJECT& marker) {
    cLomar_VECTOR3 position;
    marker.GetPosition(&position);
    return position;
}

TEST(PathMarkers, FollowThePathsPointsAndSkipEmptySlots) {
    // Written before cGAME is constructed, because the game object reads its configuration file.
    std::ofstream("config.txt") << "UseFog 1\n";  // the game object needs its configuration file
    cGAME game;
    // Slot 2 gets no marker and stays null. ShowPathMarkers must step over it without touching it.
    constexpr int EMPTY_SLOT = 2;
    std::unique_ptr<cTavik_SCENE_OBJECT> markers[cGAME::PATH_MARKER_COUNT];
    for (int i = 0; i < cGAME::PATH_MARKER_COUNT; ++i) {
        if (i == EMPTY_SLOT) continue;
        markers[i] = std::make_unique<cTavik_SCENE_OBJECT>(SCENE_OBJECT_MESH_INSTANCE);
        game.SetPathMarker(i, markers[i].get());
    }
    sPATH path;
    // Point i sits at x = 1 + i and z = -3i, so each marker's position identifies its point.
    for (int i = 0; i < 4; ++i) path.AddPoint({1.0f + i, 2.0f, -3.0f * i});

    game.ShowPathMarkers(&path);
    // Markers 0, 1 and 3 sit on points 0, 1 and 3. Point 2 has no marker to show it.
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(IsShown(*markers[i])) << i;
        EXPECT_EQ(PositionOf(*markers[i]).x, 1.0f + i) << i;
        EXPECT_EQ(PositionOf(*markers[i]).z, -3.0f * i) << i;
    }
    // Markers beyond the four points are hidden.
    for (int i = 4; i < cGAME::PATH_MARKER_COUNT; ++i) EXPECT_FALSE(IsShown(*markers[i])) << i;

    sPATH longPath;
    // A path longer than the marker count fills every marker, putting the last one on point
    // PATH_MARKER_COUNT - 1; the extra points are ignored.
    for (int i = 0; i < cGAME::PATH_MARKER_COUNT + 6; ++i) longPath.AddPoint({0.0f, 0.0f, 1.0f * i});
    game.ShowPathMarkers(&longPath);
    EXPECT_TRUE(IsShown(*markers[cGAME::PATH_MARKER_COUNT - 1]));
    EXPECT_EQ(PositionOf(*markers[cGAME::PATH_MARKER_COUNT - 1]).z, cGAME::PATH_MARKER_COUNT - 1.0f);

    // A null path hides every marker that is set.
    game.ShowPathMarkers(nullptr);
    for (int i = 0; i < cGAME::PATH_MARKER_COUNT; ++i) {
        if (markers[i] != nullptr) {
            EXPECT_FALSE(IsShown(*markers[i])) << i;
        }
    }
}

}  // namespace
