// Parses route scripts.
#include "tools/levelstats/route_script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace route {
namespace {

// Each letter of `arguments` names, in order, one word after the verb; the count of letters is the
// number of words the line must hold.
struct sVERB_FORM {
    const char* word;
    eVerb verb;
    const char* arguments;  // t type name, x y z coordinates, v value
};

constexpr sVERB_FORM FORMS[] = {
    {"go", eVerb::GO, "xz"},         {"jump", eVerb::JUMP, "xz"},     {"double", eVerb::DOUBLE, "xzv"},
    {"fly", eVerb::FLY, "xz"},       {"wait", eVerb::WAIT, "v"},      {"waitfor", eVerb::WAITFOR, "txyzv"},
    {"board", eVerb::BOARD, "txyz"}, {"hopon", eVerb::HOPON, "txyz"},
};

bool ReadNumber(const std::string& word, float& value) {
    char* end = nullptr;
    // Accepted only when strtof consumed the whole word and the result is finite, so "1.5x", "inf"
    // and "nan" are refused.
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

bool ParseCommand(const std::vector<std::string>& words, sCOMMAND& command, std::string& reason) {
    const sVERB_FORM* form = nullptr;
    for (const sVERB_FORM& candidate : FORMS) {
        // The match is exact and case-sensitive.
        if (words[0] == candidate.word) form = &candidate;
    }
    if (form == nullptr) {
        reason = "unknown command " + words[0];
        return false;
    }
    const std::string arguments = form->arguments;
    // For example, "jump 3" has 2 words where "xz" needs 3, giving "jump takes 2 arguments".
    if (words.size() != arguments.size() + 1) {
        reason = words[0] + " takes " + std::to_string(arguments.size()) + " arguments";
        return false;
    }
    command.verb = form->verb;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = words[i + 1];
        // A target is picked for each letter; for "t" it goes unused, since that word is stored as
        // the type name instead.
        float* target = arguments[i] == 'x'   ? &command.x
                        : arguments[i] == 'y' ? &command.y
                        : arguments[i] == 'z' ? &command.z
                                              : &command.value;
        if (arguments[i] == 't') {
            command.type = word;
        } else if (!ReadNumber(word, *target)) {
            reason = "not a number: " + word;
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseRoute(std::string_view text, std::vector<sCOMMAND>& commands, std::string& error) {
    // Cleared first; on a failure it keeps the commands parsed before the bad line.
    commands.clear();
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Everything from the first "#" is dropped. Blank or comment-only lines are skipped but
        // still counted, so the line numbers in errors match the file.
        line = line.substr(0, line.find('#'));
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;) words.push_back(word);
        if (words.empty()) continue;
        sCOMMAND command;
        command.line = number;
        std::string reason;
        if (!ParseCommand(words, command, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        commands.push_back(command);
    }
    return true;
}

}  // namespace route
