#pragma once

// One registry key under HKEY_LOCAL_MACHINE, for example "SOFTWARE\\Fenwarde\\KWEP\\", with
// string values. Holds no open handle: each call opens and closes the key. Failures give false
// and leave the caller's data as it was.
class cLomar_REGISTRY_KEY {
public:
    static constexpr int MAX_KEY_LENGTH = 1023;   // longer key paths are cut
    static constexpr int MAX_VALUE_BYTES = 2048;  // larger stored values cannot be read

    explicit cLomar_REGISTRY_KEY(const char* keyPath);
    ~cLomar_REGISTRY_KEY();

    // Creates the key when missing and stores text with its terminating zero.
    bool WriteString(const char* valueName, const char* text);
    // Copies at most maxBytes - 1 characters of the stored text and a zero into text. False, with
    // text untouched, for a missing key or value or a value above MAX_VALUE_BYTES.
    bool ReadString(const char* valueName, char* text, int maxBytes) const;

private:
    char keyPath[MAX_KEY_LENGTH + 1];
};
