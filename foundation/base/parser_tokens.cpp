// Token reads of cLomar_PARSER: words, quoted strings, integers and floats.
#include "foundation/base/parser.h"

namespace {

bool IsWordChar(char c) {
    const uint8_t charClass = cLomar_PARSER::GetCharClass(c);
    return charClass == cLomar_PARSER::CLASS_WORD || charClass == cLomar_PARSER::CLASS_NUMBER;
}

bool IsNumberChar(char c) { return cLomar_PARSER::GetCharClass(c) == cLomar_PARSER::CLASS_NUMBER; }

// Digit value of a number character; bytes above 127 share the classes of their low 7 bits.
int DigitValue(char c) { return (static_cast<uint8_t>(c) & 0x7F) - '0'; }

}  // namespace

bool cLomar_PARSER::ReadWord(char* buffer, int bufferSize) {
    if (bufferSize < 2) {
        return false;
    }
    SkipBlanks();
    if (!IsWordChar(*cursor)) {
        return false;
    }
    const int capacity = bufferSize - 1;
    int stored = 0;
    for (;;) {
        buffer[stored++] = *cursor;
        if (stored == capacity && IsWordChar(cursor[1])) {
            break;  // word cut: the cursor stays on the last character stored
        }
        Advance(1);
        if (!IsWordChar(*cursor)) {
            break;
        }
    }
    buffer[stored] = '\0';
    return true;
}

bool cLomar_PARSER::ReadString(char* buffer, int bufferSize) {
    if (bufferSize < 2) {
        return false;
    }
    SkipBlanks();
    if (*cursor != '"' || !Advance(1)) {
        return false;
    }
    const int capacity = bufferSize - 1;
    int stored = 0;
    while (*cursor != '"' && !AtEnd()) {
        buffer[stored++] = *cursor;
        // Only a longer text is cut and leaves the cursor on its last stored character; a text of
        // exactly the limit is read whole with its closing quote, so a name of the documented
        // maximum length (199 characters in a 200-byte field) stays readable.
        if (stored == capacity && cursor[1] != '"') {
            buffer[stored] = '\0';
            return true;  // text cut: the cursor stays on the last character stored
        }
        Advance(1);
    }
    if (!AtEnd()) {
        Advance(1);  // the closing quote
    }
    buffer[stored] = '\0';
    return true;
}

bool cLomar_PARSER::ReadInt(int& value) {
    SkipBlanks();
    if (!IsNumberChar(*cursor)) {
        return false;
    }
    uint32_t magnitude = 0;  // unsigned, so numbers beyond the int32 range wrap
    bool negative = false;
    for (; IsNumberChar(*cursor); Advance(1)) {
        if (*cursor == '-') {
            negative = true;
        } else if (*cursor == '+') {
            negative = false;
        } else {
            magnitude = magnitude * 10u + static_cast<uint32_t>(DigitValue(*cursor));
        }
    }
    value = static_cast<int>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool cLomar_PARSER::ReadFloat(float& value) {
    SkipBlanks();
    if (!IsNumberChar(*cursor) && *cursor != '.') {
        return false;
    }
    float result = 0.0f;
    float scale = 0.1f;  // weight of the next fraction digit
    bool fraction = false;
    bool negative = false;
    for (; IsNumberChar(*cursor) || *cursor == '.'; Advance(1)) {
        const char c = *cursor;
        if (c == '.') {
            fraction = true;
        } else if (c == '-') {
            negative = true;
        } else if (c == '+') {
            negative = false;
        } else if (!fraction) {
            result = result * 10.0f + static_cast<float>(DigitValue(c));
        } else {
            result = result + static_cast<float>(DigitValue(c)) * scale;
            scale = scale * 0.1f;
        }
    }
    value = negative ? result * -1.0f : result;
    return true;
}

int cLomar_PARSER::GetInt() {
    int value = 0;
    ReadInt(value);
    return value;
}

float cLomar_PARSER::GetFloat() {
    float value = 0.0f;
    ReadFloat(value);
    return value;
}
