#pragma once
#include <cctype>
#include <string>

// Test name for a table case with a `name` text: letters and digits kept, the rest '_'.
struct sCASE_NAME {
    template <class INFO>
    std::string operator()(const INFO& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};
