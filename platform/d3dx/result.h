#pragma once
#include <cstdint>

// Result codes of the utility layer. Readers add a readable reason through an optional
// std::string* argument; the code says what kind of failure it was.
namespace d3dx {

enum class Result : int32_t {
    kOk = 0,
    kInvalidCall,          // a null pointer, an index out of range, a mesh already locked
    kInvalidData,          // malformed or truncated input
    kUnsupported,          // well-formed input of a kind this layer does not read
    kNotFound,             // a reference or a template name with no definition
    kLoadedMeshHasNoData,  // a Mesh object without vertices or faces
    kDeviceFailed,         // the render device refused a resource
};

// Short English name of a result, for messages.
const char* ResultText(Result result);

inline bool Succeeded(Result result) { return result == Result::kOk; }

}  // namespace d3dx
