/*
 * Maps each Result to a short lowercase phrase for messages.
 */
#include "platform/d3dx/result.h"

namespace d3dx {

const char* ResultText(Result result) {
    switch (result) {
    case Result::kOk:
        return "ok";
    case Result::kInvalidCall:
        return "invalid call";
    case Result::kInvalidData:
        return "invalid data";
    case Result::kUnsupported:
        return "unsupported";
    case Result::kNotFound:
        return "not found";
    case Result::kLoadedMeshHasNoData:
        return "mesh has no data";
    case Result::kDeviceFailed:
        return "device failed";
    }
    // Reached only for a value outside the named enumerators, such as an integer cast to Result.
    return "unknown result";
}

}  // namespace d3dx
