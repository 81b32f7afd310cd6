#pragma once
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_data.h"

#include <string>
#include <string_view>

// The readable level source a designer edits. One statement per line, words and numbers
// separated by blanks, "#" starts a comment. Element types are named as in the definition file;
// positions are the element's top (x, y, z); a turn is the number of quarter turns, 0..3.
//
//   element TYPE x y z [turn Q] [to x y z] [path NAME]
//       one element; "to" gives the other end of an elevator's, mover's or elevator enemy's
//       line of motion; "path" names the waypoint path of a path follower (required for them)
//   line TYPE x1 y1 z1 x2 y2 z2 COUNT [turn Q]
//       COUNT elements evenly from the first point to the second, both ends included
//   grid TYPE x1 y z1 x2 z2 STEP [turn Q]
//       a floor of elements every STEP units from (x1, z1) toward (x2, z2), both corners included
//   ring TYPE x y z RADIUS COUNT [turn Q]
//       COUNT elements on a circle around (x, y, z), the first toward +z
//   path NAME
//     point x y z          (one line per waypoint; the path is a closed loop)
//   end
//
// Paths get the level's slots in the order they are defined.
namespace levelc {

// False with `error` ("line <n>: <reason>") for a malformed statement, an unknown type or path,
// a turn outside 0..3, "to" on a type that does not move, a path follower without a path (or a
// path on another type), an empty or unused path, or more elements or paths than a level holds.
bool CompileLevelSource(std::string_view source, const ElementCatalog& catalog, LevelData& level, std::string& error);

}  // namespace levelc
