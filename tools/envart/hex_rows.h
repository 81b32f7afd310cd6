#pragma once
// Palette sources: rows of hex colours, one row a line; empty lines and ';' lines are skipped.
#include <string>
#include <vector>

#include "tools/worldart/image.h"

namespace envart {

// At most `rows` rows of at most `columns` colours each; an unreadable file gives none.
std::vector<std::vector<worldart::Color>> ReadHexRows(const std::string& path, int rows, int columns);

}  // namespace envart
