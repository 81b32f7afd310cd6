// textlib <source.txt> <text%02d.lib>: compiles a text library (see text_library_compiler.h).
#include "tools/textlib/text_library_compiler.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    // A wrong argument count exits with 2; any read, compile or write failure exits with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: textlib <source.txt> <output.lib>\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "textlib: cannot read %s\n", argv[1]);
        return 1;
    }
    // Reads the whole file unchanged, carriage returns included; the compiler drops them.
    const std::string source((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> library;
    std::string error;
    // Nothing is written when compiling fails, so an existing output file is left as it was.
    if (!textlib::CompileTextLibrary(source, library, error)) {
        std::fprintf(stderr, "textlib: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));
    // Closing before the check makes a failed final flush show up as a write error.
    output.close();
    if (!output) {
        std::fprintf(stderr, "textlib: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
