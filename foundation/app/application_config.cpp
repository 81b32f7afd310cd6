// The configuration file: the framework's keys, then the application's own.
#include <cstdio>
#include <string>

#include "foundation/app/application.h"
#include "foundation/base/file.h"
#include "foundation/base/keyword.h"
#include "foundation/base/parser.h"
#include "platform/system/path.h"

namespace {

constexpr int32_t KEY_RESOLUTION = KeywordCode("reso");
constexpr int32_t KEY_BITDEPTH = KeywordCode("btdp");
constexpr int32_t KEY_FULLSCREEN = KeywordCode("flsc");
constexpr int32_t KEY_LANGUAGE = KeywordCode("lang");
constexpr int32_t KEY_USEFOG = KeywordCode("usfg");

constexpr sLomar_KEYWORD CONFIG_KEYWORDS[] = {
    {KEY_RESOLUTION, "Resolution"}, {KEY_BITDEPTH, "Bitdepth"}, {KEY_FULLSCREEN, "Fullscreen"},
    {KEY_LANGUAGE, "Language"},     {KEY_USEFOG, "UseFog"},     {KEYWORD_END, ""},
};

constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 480;
constexpr int DEFAULT_BIT_DEPTH = 16;
constexpr int MAX_WINDOW_SIDE = 16384;  // pixels; larger surfaces exceed what the device can make

bool IsValidBitDepth(int bits) { return bits == 16 || bits == 24 || bits == 32; }

// Writes one formatted line; false when it could not be formatted or written.
bool WriteFormattedLine(cLomar_FILE& file, const char* format, const char* name, int first, int second) {
    char line[256];
    const int length = snprintf(line, sizeof(line), format, name, first, second);
    return length > 0 && length < static_cast<int>(sizeof(line)) && file.WriteLine(line);
}

bool ReplaceFile(const char* temporaryName, const char* name) {
    std::string temporaryPath, path;
    if (!platform::ResolveDataPath(temporaryName, temporaryPath) || !platform::ResolveDataPath(name, path)) {
        return false;
    }
    return std::rename(temporaryPath.c_str(), path.c_str()) == 0;
}

void RemoveFile(const char* name) {
    std::string path;
    if (platform::ResolveDataPath(name, path)) {
        std::remove(path.c_str());
    }
}

}  // namespace

void cOrlen_APPLICATION::ReadConfig() {
    cLomar_PARSER parser(configPath);
    char word[200];
    while (parser.NextWord()) {
        parser.StepBack();
        if (!parser.ReadWord(word, sizeof(word))) {
            // The character before the word start is neither blank nor part of a word ("=Bitdepth"):
            // step past it, or NextWord would stop on the same word start for ever.
            parser.Advance(1);
            continue;
        }
        switch (FindKeyword(word, CONFIG_KEYWORDS)) {
        case KEY_RESOLUTION:
            width = parser.GetInt() & 0xFFFF;
            height = parser.GetInt() & 0xFFFF;
            break;
        case KEY_BITDEPTH:
            bitDepth = parser.GetInt() & 0xFFFF;
            break;
        case KEY_FULLSCREEN:
            fullscreen = parser.GetInt() != 0 ? 1 : 0;
            break;
        case KEY_LANGUAGE:
            language = parser.GetInt();
            break;
        case KEY_USEFOG:
            useFog = parser.GetInt() != 0 ? 1 : 0;
            break;
        default:
            ParseConfigKey(word, &parser);
            break;
        }
    }
    ApplyConfigDefaultsWhereInvalid();
}

// A size of 0 would fail the device and a language outside the table would ask for a text
// library that does not exist: such values take their defaults.
void cOrlen_APPLICATION::ApplyConfigDefaultsWhereInvalid() {
    if (width <= 0 || height <= 0 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) {
        width = DEFAULT_WIDTH;
        height = DEFAULT_HEIGHT;
    }
    if (!IsValidBitDepth(bitDepth)) {
        bitDepth = DEFAULT_BIT_DEPTH;
    }
    if (language < LANGUAGE_DEFAULT || language > LANGUAGE_AUTO) {
        language = LANGUAGE_AUTO;
    }
}

// The lines go to "<path>.tmp", which replaces the file only once every line is written, so a
// failed write leaves the old file whole.
bool cOrlen_APPLICATION::WriteConfig(const char* path) {
    const std::string temporaryName = std::string(path) + ".tmp";
    bool written = false;
    {
        cLomar_FILE file(temporaryName.c_str(), FILE_WRITE);
        written =
            file.IsOpen() &&
            WriteFormattedLine(file, "%s %d %d", GetKeywordName(KEY_RESOLUTION, CONFIG_KEYWORDS), width, height) &&
            WriteFormattedLine(file, "%s %d", GetKeywordName(KEY_BITDEPTH, CONFIG_KEYWORDS), bitDepth, 0) &&
            WriteFormattedLine(file, "%s %d", GetKeywordName(KEY_FULLSCREEN, CONFIG_KEYWORDS), fullscreen != 0, 0) &&
            WriteFormattedLine(file, "%s %d", GetKeywordName(KEY_LANGUAGE, CONFIG_KEYWORDS), language, 0) &&
            WriteFormattedLine(file, "%s %d", GetKeywordName(KEY_USEFOG, CONFIG_KEYWORDS), useFog != 0, 0) &&
            SaveConfig(&file);
        file.Close();
    }
    if (!written) {
        RemoveFile(temporaryName.c_str());
        return false;
    }
    return ReplaceFile(temporaryName.c_str(), path);
}
