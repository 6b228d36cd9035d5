// The process entry of the executable: the loader answers its own options
// from the module's description, then starts the program.
#include "pm/loader.h"
#include "tavro_version.h"

int TavroMain(int argc, char* argv[]);

static const LOADERMODULE lmTavro = {
    "Tavro",
    TAVRO_VERSION,
    "a classic desktop clock, analog or digital",
    "[iconic]",
    "  iconic           start minimized (in any letter case)\n",
};

int main(int argc, char* argv[]) { return PmLoaderStart(&lmTavro, argc, argv, TavroMain); }
