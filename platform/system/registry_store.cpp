/*
 * Converts the in-memory store to and from its line-based text form and answers the lookups the
 * registry calls make. EncodeStore writes each key followed by its values. DecodeStore cuts the
 * text at newlines; DecodeLine cuts each line at tabs, unescapes the fields and rebuilds keys and
 * values through FindOrAddKey and FindValue. As a result, a value line whose key line is missing
 * still creates its key. Keys and values sit in vectors in insertion order and are searched one by
 * one.
 */
#include "platform/system/registry_store.h"

#include <strings.h>

#include <cstdio>

namespace platform {
namespace {

std::string Escape(const std::string& field) {
    std::string escaped;
    for (const char c : field) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Space, tab and newline all fall in the escaped range, so a field never holds the
        // separators SplitFields and DecodeStore cut at. For example, "a b" becomes "a%20b".
        if (byte <= 0x20 || byte >= 0x7F || byte == '%') {
            char code[4];
            // code holds the three characters plus the terminating NUL.
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Lowercase hex digits are accepted too, and bytes that were never escaped are copied as they are.
bool Unescape(const std::string& field, std::string& out) {
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // A % needs two more characters, so "%4" at the end of a field fails and the whole line is
        // skipped.
        if (i + 2 >= field.size()) {
            return false;
        }
        const int high = HexDigit(field[i + 1]);
        const int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Each tab ends a field: "K\t" gives {"K", ""}, and a line without tabs gives a single field.
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

void DecodeLine(const std::string& line, sRegistryStore& store) {
    const std::vector<std::string> fields = SplitFields(line);
    std::string path, name, data;
    // Lines of any other shape, empty ones included, change nothing.
    if (fields.size() == 2 && fields[0] == "K" && Unescape(fields[1], path)) {
        store.FindOrAddKey(path);
    } else if (fields.size() == 4 && fields[0] == "V" && Unescape(fields[1], path) && Unescape(fields[2], name) &&
               Unescape(fields[3], data)) {
        sRegistryKey& key = store.FindOrAddKey(path);
        // A repeated value line overwrites the earlier data, so the last one in the file wins.
        if (sRegistryValue* value = FindValue(key, name.c_str())) {
            value->data = data;
        } else {
            key.values.push_back(sRegistryValue{name, data});
        }
    }
}

}  // namespace

// Paths are compared as stored, so callers pass an already normalised path; case is ignored.
sRegistryKey* sRegistryStore::FindKey(const std::string& path) {
    for (sRegistryKey& key : keys) {
        if (strcasecmp(key.path.c_str(), path.c_str()) == 0) {
            return &key;
        }
    }
    return nullptr;
}

// The returned reference points into the keys vector, which a later push_back may move. It must
// not be kept across another FindOrAddKey that adds a key.
sRegistryKey& sRegistryStore::FindOrAddKey(const std::string& path) {
    if (sRegistryKey* key = FindKey(path)) {
        return *key;
    }
    keys.push_back(sRegistryKey{path, {}});
    return keys.back();
}

std::string NormalizeKeyPath(const char* keyPath) {
    std::string path = keyPath;
    // keyPath must not be null. Only outer separators are removed: `\SOFTWARE\A\` gives
    // `SOFTWARE\A`, and a path made only of `\` gives an empty string.
    const size_t first = path.find_first_not_of('\\');
    if (first == std::string::npos) {
        return "";
    }
    return path.substr(first, path.find_last_not_of('\\') - first + 1);
}

sRegistryValue* FindValue(sRegistryKey& key, const char* name) {
    for (sRegistryValue& value : key.values) {
        if (strcasecmp(value.name.c_str(), name) == 0) {
            return &value;
        }
    }
    return nullptr;
}

std::string EncodeStore(const sRegistryStore& store) {
    std::string text;
    for (const sRegistryKey& key : store.keys) {
        text += "K\t" + Escape(key.path) + "\n";
        for (const sRegistryValue& value : key.values) {
            text += "V\t" + Escape(key.path) + "\t" + Escape(value.name) + "\t" + Escape(value.data) + "\n";
        }
    }
    return text;
}

sRegistryStore DecodeStore(const std::string& text) {
    sRegistryStore store;
    size_t start = 0;
    // A final line without a newline is still decoded; start then passes the end and the loop
    // stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        DecodeLine(text.substr(start, end - start), store);
        start = end + 1;
    }
    return store;
}

}  // namespace platform
