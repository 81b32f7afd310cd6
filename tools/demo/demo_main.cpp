// The demo's entry: "demo [--seconds N]" ends by itself after N seconds when given.
#include <cstdlib>
#include <cstring>

#include "tools/demo/demo_application.h"
#include "tools/demo/demo_engine.h"
#include "tools/demo/demo_icon.h"

int main(int argc, char** argv) {
    static cDEMO_ENGINE engine;
    static cDEMO_APPLICATION application;
    if (argc == 3 && strcmp(argv[1], "--seconds") == 0) {
        application.SetRunSeconds(atof(argv[2]));
    }
    RegisterDemoIcon(cDEMO_APPLICATION::ICON_ID);
    RegisterEngineService(&engine);
    return ApplicationMain(nullptr, nullptr, nullptr, 0);
}
