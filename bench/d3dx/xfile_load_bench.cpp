// Loading a 50,000-triangle text .x mesh: our loader against Assimp's on the same bytes.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>
#include <string>

#include "platform/d3dx/mesh_load.h"

namespace {

// A grid of 125 x 200 quads (50,000 triangles) with normals, texture coordinates and one
// material, written the way exporters write text .x files.
const std::string& GridFile() {
    // The immediately invoked lambda builds the text once, on first call. Both benchmarks share
    // it, and generation stays outside the timed loops.
    static const std::string file = [] {
        // Vertex counts are 126 x 201 = 25326. Faces are 125 x 200 x 2 = 50000, the count both
        // loaders are checked against.
        const int columns = 125, rows = 200, across = columns + 1, down = rows + 1;
        std::string s =
            "xof 0302txt 0032\nFrame Grid {\n FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,"
            "0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }\n Mesh GridMesh {\n";
        char line[128];
        s += std::to_string(across * down) + ";\n";
        for (int z = 0; z < down; ++z)
            for (int x = 0; x < across; ++x) {
                // Heights cycle through ((x*7 + z*13) % 17) * 0.01, so x = 1, z = 1 gives 20 % 17
                // = 3 and a height of 0.03. The last vertex ends with ';' instead of ','.
                std::snprintf(line, sizeof line, "%.6f;%.6f;%.6f;%c\n", x * 0.5, ((x * 7 + z * 13) % 17) * 0.01,
                              z * 0.5, z == down - 1 && x == across - 1 ? ';' : ',');
                s += line;
            }
        std::string faces = std::to_string(columns * rows * 2) + ";\n";
        for (int z = 0; z < rows; ++z)
            for (int x = 0; x < columns; ++x) {
                // a is a quad's vertex in row z and b is the one in row z+1. At z = 0, x = 0 the
                // triangles are (0,126,127) and (0,127,1).
                int a = z * across + x, b = a + across;
                bool last = z == rows - 1 && x == columns - 1;
                // The first triangle always ends with ','; only the second triangle of the last
                // quad closes the list.
                std::snprintf(line, sizeof line, "3;%d,%d,%d;,\n3;%d,%d,%d;%c\n", a, b, b + 1, a, b + 1, a + 1,
                              last ? ';' : ',');
                faces += line;
            }
        s += faces;
        s += "MeshNormals {\n" + std::to_string(across * down) + ";\n";
        for (int i = 0; i < across * down; ++i)
            s += i + 1 == across * down ? "0.000000;1.000000;0.000000;;\n" : "0.000000;1.000000;0.000000;,\n";
        // The normal list is followed by the same face list. With one normal per vertex, the
        // indices match the positions.
        s += faces + "}\n";
        s += "MeshTextureCoords {\n" + std::to_string(across * down) + ";\n";
        for (int i = 0; i < across * down; ++i) {
            // u = column / 125 and v = row / 200, both running 0 to 1; i = 127 is column 1, row 1,
            // giving 0.008 and 0.005.
            std::snprintf(line, sizeof line, "%.6f;%.6f;%c\n", (i % across) / double(columns),
                          (i / across) / double(rows), i + 1 == across * down ? ';' : ',');
            s += line;
        }
        s += "}\nMeshMaterialList { 1; 1; 0;; Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; "
             "TextureFilename { \"grid.png\"; } } }\n }\n}\n";
        return s;
    }();
    return file;
}

void LoadWithOurReader(benchmark::State& state) {
    const std::string& file = GridFile();
    for (auto _ : state) {
        // Fresh outputs each pass, so releasing the previous mesh and materials falls inside the
        // timed loop.
        std::unique_ptr<d3dx::Mesh> mesh;
        std::vector<d3dx::XMaterial> materials;
        d3dx::Result result = d3dx::LoadMeshFromXInMemory(file.data(), file.size(), d3dx::kMeshSystemMem, nullptr,
                                                          &mesh, nullptr, &materials, nullptr);
        // The face count check catches a load that succeeds but drops faces. The mesh is
        // dereferenced only once the result is kOk.
        if (result != d3dx::Result::kOk || mesh->GetNumFaces() != 50000) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(mesh);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void LoadWithAssimp(benchmark::State& state) {
    const std::string& file = GridFile();
    for (auto _ : state) {
        // A new importer per pass, so its setup and the release of its scene at destruction are
        // timed, just as our loader's allocations are.
        Assimp::Importer importer;
        // Flags 0 asks for no post-processing, and the "x" hint picks the format because memory
        // input has no file name.
        const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(), 0, "x");
        if (!scene || scene->mNumMeshes != 1 || scene->mMeshes[0]->mNumFaces != 50000)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

BENCHMARK(LoadWithOurReader)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWithAssimp)->Unit(benchmark::kMillisecond);

}  // namespace
