#pragma once
// A scratch folder under /tmp that is the current directory while the object lives; data names
// of the file layer are relative to it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class cBenchFolder {
public:
    cBenchFolder() {
        char pattern[] = "/tmp/bench_base_XXXXXX";
        folder = mkdtemp(pattern);
        std::filesystem::current_path(folder);
    }
    ~cBenchFolder() {
        std::filesystem::current_path("/");
        std::filesystem::remove_all(folder);
    }

private:
    std::string folder;
};
