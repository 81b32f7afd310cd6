#pragma once
#include <string>
#include <string_view>
#include <vector>

// A route through a level, as written beside the level's source ("NNN.route"): one command per
// line, "#" comments. Commands (positions on the ground are x z, others x y z):
//   go X Z | jump X Z | double X Z DELAY | fly X Z | wait SECONDS
//   waitfor TYPE X Y Z R | board TYPE X Y Z | hopon TYPE X Y Z
namespace route {

enum class eVerb { GO, JUMP, DOUBLE, FLY, WAIT, WAITFOR, BOARD, HOPON };

struct sCOMMAND {
    eVerb verb = eVerb::GO;
    std::string type;  // element type name of waitfor, board and hopon
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float value = 0.0f;  // DELAY, SECONDS or R
    int line = 0;
};

// False with `error` ("line <n>: <reason>") for an unknown command or a wrong argument.
bool ParseRoute(std::string_view text, std::vector<sCOMMAND>& commands, std::string& error);

}  // namespace route
