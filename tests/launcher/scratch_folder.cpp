/*
 * Implements the scratch folder and the whole-file helpers used by the launcher tests.
 */
#include "tests/launcher/scratch_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

cSCRATCH_FOLDER::cSCRATCH_FOLDER() {
    std::string pattern = std::filesystem::current_path().string() + "/scratch.XXXXXX";
    // mkdtemp fills in the X's in place. On failure path stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data())) path = pattern;
}

cSCRATCH_FOLDER::~cSCRATCH_FOLDER() {
    std::error_code ignored;
    // The error_code form keeps removal failures from throwing out of a destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

void cSCRATCH_FOLDER::Write(const std::string& name, const std::string& text, bool executable) const {
    WriteWholeFile(File(name), text);
    if (executable) chmod(File(name).c_str(), 0755);
}

std::string cSCRATCH_FOLDER::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

void WriteWholeFile(const std::string& path, const std::string& text) {
    // Binary mode writes the bytes as given, with no newline conversion.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
