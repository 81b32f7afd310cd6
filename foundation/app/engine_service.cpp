/*
 * Keeps the registered engine service in one pointer; registering again replaces it, and null
 * clears it.
 */
#include "foundation/app/engine_service.h"

namespace {
cOrlen_ENGINE_SERVICE* engineService = nullptr;
}

void RegisterEngineService(cOrlen_ENGINE_SERVICE* service) { engineService = service; }

cOrlen_ENGINE_SERVICE* GetEngineService() { return engineService; }
