// Compiles a readable level source into the level's records.
#include "tools/levelc/level_source.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace levelc {
namespace {

// Has requires every bit of this mask, so "to" is allowed only on types carrying FLAG_DYNAMIC.
constexpr uint32_t MOVING_FLAGS = FLAG_DYNAMIC;

// Thrown by every parse step and caught in CompileLevelSource, which turns the reason into the
// error text.
class SourceError {
public:
    std::string reason;
};

// The words of one statement, read front to back.
class Statement {
public:
    // Splits on any whitespace, so tabs and repeated blanks separate words the same as single
    // spaces.
    explicit Statement(const std::string& line) {
        std::istringstream stream(line);
        for (std::string word; stream >> word;) words.push_back(word);
    }
    bool Empty() const { return words.empty(); }
    bool Done() const { return next == words.size(); }
    std::string Word() {
        if (Done()) throw SourceError{"statement ends early"};
        return words[next++];
    }
    float Number() {
        const std::string word = Word();
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        // The whole word must be a number: "3x" is rejected, and so are infinities, NaN and values
        // that overflow float such as "1e40".
        if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) throw SourceError{"not a number: " + word};
        return value;
    }
    int32_t Integer() {
        const float value = Number();
        // Only whole values within ±1e6 pass, which keeps the int32 cast in range; "3" and "3.0"
        // give 3, "2.5" fails.
        if (value != std::floor(value) || std::fabs(value) > 1e6f) throw SourceError{"not a whole number"};
        return static_cast<int32_t>(value);
    }
    Point3 Point() {
        Point3 p;
        p.x = Number();
        p.y = Number();
        p.z = Number();
        return p;
    }

private:
    std::vector<std::string> words;
    size_t next = 0;
};

struct PendingPath {
    std::string name;
    size_t element;  // the follower's record
};

class SourceCompiler {
public:
    SourceCompiler(const ElementCatalog& catalog, LevelData& level) : catalog(catalog), level(level) {}

    void Line(const std::string& text) {
        Statement statement(text);
        if (statement.Empty()) return;
        const std::string keyword = statement.Word();
        // While a path is open every line goes to PathLine, so any statement other than point or
        // end fails until the path is closed.
        if (openPath != nullptr) {
            PathLine(keyword, statement);
        } else if (keyword == "element") {
            Element(statement);
        } else if (keyword == "line") {
            Line(statement);
        } else if (keyword == "grid") {
            Grid(statement);
        } else if (keyword == "ring") {
            Ring(statement);
        } else if (keyword == "path") {
            OpenPath(statement);
        } else {
            throw SourceError{"unknown statement " + keyword};
        }
        // A statement with words left after its last argument is rejected, naming the first extra
        // word.
        if (!statement.Done()) throw SourceError{"unexpected " + statement.Word()};
    }

    // Runs after all lines, so a follower may name a path defined further down; its errors carry
    // no line number.
    void Finish() {
        if (openPath != nullptr) throw SourceError{"path without end"};
        std::map<std::string, bool> used;
        for (const PendingPath& pending : followers) {
            const auto found = pathSlots.find(pending.name);
            if (found == pathSlots.end()) throw SourceError{"no path named " + pending.name};
            // Slots were assigned in definition order by OpenPath, so the follower record gets
            // that path's index in level.paths.
            level.elements[pending.element].pathSlot = found->second;
            used[pending.name] = true;
        }
        // Every defined path must be named by at least one follower, or the level fails.
        for (const auto& [name, slot] : pathSlots) {
            if (!used[name]) throw SourceError{"path " + name + " has no follower"};
        }
    }

private:
    int32_t Type(Statement& statement) {
        const std::string name = statement.Word();
        const int32_t type = catalog.Find(name);
        // Find compares names without regard to ASCII case, so "Crate" and "crate" name the same
        // type.
        if (type < 0) throw SourceError{"unknown element type " + name};
        return type;
    }

    static int32_t Turn(Statement& statement) {
        const int32_t turns = statement.Integer();
        if (turns < 0 || turns > 3) throw SourceError{"turn outside 0..3"};
        return turns;
    }

    // The turn is optional only as the final option; any other word after the last argument fails
    // as "expected turn".
    static int32_t OptionalTurn(Statement& statement) {
        if (statement.Done()) return 0;
        if (statement.Word() != "turn") throw SourceError{"expected turn"};
        return Turn(statement);
    }

    void Push(int32_t type, const Point3& at, const Point3& second, int32_t turns) {
        // Checked before each push, so the limit holds across all statements of one level.
        if (level.elements.size() == MAX_LEVEL_ELEMENTS) throw SourceError{"more than 6000 elements"};
        level.elements.push_back(LevelElement{type, at, second, turns, -1});
    }

    // An element of a row, floor or ring: one that neither moves nor follows a path.
    void Add(int32_t type, const Point3& at, int32_t turns) {
        const ElementDef& def = catalog.Types()[static_cast<size_t>(type)];
        // Bulk statements cannot name a path, so path followers must be placed one by one with
        // element.
        if (def.Has(FLAG_PATH)) throw SourceError{def.name + " follows a path: place it with element ... path NAME"};
        Push(type, at, at, turns);
    }

    void Element(Statement& statement) {
        const int32_t type = Type(statement);
        const ElementDef& def = catalog.Types()[static_cast<size_t>(type)];
        const Point3 at = statement.Point();
        int32_t turns = 0;
        Point3 second = at;
        std::string path;
        // Options may come in any order; a repeated option overwrites the earlier value.
        while (!statement.Done()) {
            const std::string option = statement.Word();
            if (option == "turn") {
                turns = Turn(statement);
            } else if (option == "to") {
                if (!def.Has(MOVING_FLAGS)) throw SourceError{def.name + " does not move"};
                second = statement.Point();
            } else if (option == "path") {
                if (!def.Has(FLAG_PATH)) throw SourceError{def.name + " does not follow a path"};
                path = statement.Word();
            } else {
                throw SourceError{"unknown option " + option};
            }
        }
        if (def.Has(FLAG_PATH) && path.empty()) throw SourceError{def.name + " needs a path"};
        // The size before Push is the index the new record is about to get.
        if (!path.empty()) followers.push_back({path, level.elements.size()});
        Push(type, at, second, turns);
    }

    void Line(Statement& statement) {
        const int32_t type = Type(statement);
        const Point3 from = statement.Point();
        const Point3 to = statement.Point();
        const int32_t count = statement.Integer();
        const int32_t turns = OptionalTurn(statement);
        if (count < 1) throw SourceError{"line needs a count of 1 or more"};
        for (int32_t i = 0; i < count; ++i) {
            // Count 1 skips the division by zero and places the single element at the first point;
            // from x 0 to x 10 with count 3 gives x 0, 5 and 10.
            const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
            Add(type, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t},
                turns);
        }
    }

    void Grid(Statement& statement) {
        const int32_t type = Type(statement);
        const float x1 = statement.Number(), y = statement.Number(), z1 = statement.Number();
        const float x2 = statement.Number(), z2 = statement.Number();
        const float step = statement.Number();
        const int32_t turns = OptionalTurn(statement);
        if (step <= 0.0f) throw SourceError{"grid step must be above 0"};
        // The +0.001 absorbs float rounding so a span that is a whole number of steps keeps its
        // last column; a span that is not stops short of x2: from 0 to 9 with step 4 gives columns
        // at 0, 4 and 8.
        const double columnCount = std::floor(std::fabs(double(x2) - x1) / step + 0.001) + 1.0;
        const double rowCount = std::floor(std::fabs(double(z2) - z1) / step + 0.001) + 1.0;
        // Checked in double before the int casts, so a tiny step cannot make a loop count that
        // overflows int; Push still enforces the level total.
        if (columnCount * rowCount > double(MAX_LEVEL_ELEMENTS)) throw SourceError{"more than 6000 elements"};
        const int columns = static_cast<int>(columnCount);
        const int rows = static_cast<int>(rowCount);
        // Steps run toward the second corner, so an x2 below x1 walks in -x.
        const float dx = x2 >= x1 ? step : -step, dz = z2 >= z1 ? step : -step;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                Add(type, {x1 + dx * static_cast<float>(column), y, z1 + dz * static_cast<float>(row)}, turns);
            }
        }
    }

    void Ring(Statement& statement) {
        const int32_t type = Type(statement);
        const Point3 centre = statement.Point();
        const float radius = statement.Number();
        const int32_t count = statement.Integer();
        const int32_t turns = OptionalTurn(statement);
        if (count < 1) throw SourceError{"ring needs a count of 1 or more"};
        for (int32_t i = 0; i < count; ++i) {
            // sin gives x and cos gives z, so i = 0 lands at centre + radius on z; with radius 2
            // and count 4 the (x, z) offsets are (0, 2), (2, 0), (0, -2), (-2, 0).
            const double angle = 6.283185307179586 * i / count;
            Add(type,
                {centre.x + radius * static_cast<float>(std::sin(angle)), centre.y,
                 centre.z + radius * static_cast<float>(std::cos(angle))},
                turns);
        }
    }

    void OpenPath(Statement& statement) {
        const std::string name = statement.Word();
        if (pathSlots.count(name) != 0) throw SourceError{"path " + name + " defined twice"};
        if (level.paths.size() == static_cast<size_t>(MAX_PATHS)) throw SourceError{"more than 500 paths"};
        // The slot is the path's index in level.paths, which is what Finish writes into its
        // followers.
        pathSlots[name] = static_cast<int32_t>(level.paths.size());
        level.paths.push_back(LevelPath{static_cast<int32_t>(level.paths.size()), {}});
        // The pointer stays valid because level.paths was reserved for MAX_PATHS and the check
        // above keeps pushes within that capacity.
        openPath = &level.paths.back();
    }

    void PathLine(const std::string& keyword, Statement& statement) {
        if (keyword == "point") {
            // Caps the count at what the level file's uint16 point count can hold.
            if (openPath->points.size() == 65535) throw SourceError{"more than 65535 points"};
            openPath->points.push_back(statement.Point());
        } else if (keyword == "end") {
            // An empty path is rejected at its end line; a path that is never ended is caught by
            // Finish.
            if (openPath->points.empty()) throw SourceError{"path without points"};
            openPath = nullptr;
        } else {
            throw SourceError{"expected point or end inside a path"};
        }
    }

    const ElementCatalog& catalog;
    LevelData& level;
    LevelPath* openPath = nullptr;
    std::map<std::string, int32_t> pathSlots;
    std::vector<PendingPath> followers;
};

}  // namespace

bool CompileLevelSource(std::string_view source, const ElementCatalog& catalog, LevelData& level, std::string& error) {
    level = LevelData{};
    level.paths.reserve(MAX_PATHS);  // the open path is held by pointer
    SourceCompiler compiler(catalog, level);
    // StripComments keeps every line in place, so the counted number matches the line in the
    // source.
    const std::string text = StripComments(source);
    std::istringstream lines(text);
    int number = 0;
    try {
        for (std::string line; std::getline(lines, line);) {
            // Incremented before parsing, so the catch reports the 1-based line that threw.
            ++number;
            compiler.Line(line);
        }
    } catch (const SourceError& failure) {
        error = "line " + std::to_string(number) + ": " + failure.reason;
        return false;
    }
    try {
        compiler.Finish();
    } catch (const SourceError& failure) {
        error = failure.reason;
        return false;
    }
    return true;
}

}  // namespace levelc
