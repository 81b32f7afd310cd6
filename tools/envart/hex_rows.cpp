/*
 * Reads lines in order and skips empty and ';' lines; each other line becomes one row, whose
 * whitespace-separated words go through FromHex. A row stops at `columns` colours and reading
 * stops at `rows` rows, so surplus words and lines are ignored.
 */
#include "tools/envart/hex_rows.h"

#include <fstream>
#include <sstream>

namespace envart {

std::vector<std::vector<worldart::Color>> ReadHexRows(const std::string& path, int rows, int columns) {
    std::vector<std::vector<worldart::Color>> result;
    std::ifstream in(path);
    std::string line;
    while (int(result.size()) < rows && std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::vector<worldart::Color>& row = result.emplace_back();
        std::string hex;
        while (int(row.size()) < columns && words >> hex) row.push_back(worldart::FromHex(hex));
    }
    return result;
}

}  // namespace envart
