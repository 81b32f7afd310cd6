#pragma once
#include <string>

// A fresh folder under the current directory, removed with its contents at the end of the scope.
class cSCRATCH_FOLDER {
public:
    cSCRATCH_FOLDER();
    ~cSCRATCH_FOLDER();
    cSCRATCH_FOLDER(const cSCRATCH_FOLDER&) = delete;
    cSCRATCH_FOLDER& operator=(const cSCRATCH_FOLDER&) = delete;

    const std::string& Path() const { return path; }  // absolute
    std::string File(const std::string& name) const { return path + "/" + name; }

    // Writes `text` to `name` in the folder; `executable` adds the execute bits.
    void Write(const std::string& name, const std::string& text, bool executable = false) const;
    // The file's contents, empty when missing.
    std::string Read(const std::string& name) const;

private:
    std::string path;
};

// Replaces a file's contents with `text`.
void WriteWholeFile(const std::string& path, const std::string& text);
// Contents of a file, empty when missing.
std::string ReadWholeFile(const std::string& path);
