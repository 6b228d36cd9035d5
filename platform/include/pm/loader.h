// What the loader does before a PM program's first call.
//
// PmLoaderStart is the executable's process entry: like a desktop toolkit,
// it answers its own options (--help or -h, --version) from the module's
// description and the platform's settings, writes them on stdout and ends
// with exit code 0, before any display is opened or any file touched.
// Every other command line goes to the program's entry unchanged. A "--"
// ends the options the loader looks at.
//
// PmLoaderCheck is what the program's entry calls first: that a desktop can
// be opened and that the environment the platform reads is sound. When it
// fails the program prints its own message together with the reason and
// ends with exit code 1. An unsound environment (a TAVRO_TIME that is no
// valid local date and time) is reported by the check itself on stderr, and
// the process ends with exit code 1.
#pragma once

#include "types.h"

// The executable's description, as --help and --version show it.
typedef struct _LOADERMODULE {
  PCSZ pszTitle;        // "Tavro"
  PCSZ pszVersion;      // "1.0"
  PCSZ pszDescription;  // one line: what the program is
  PCSZ pszArgs;         // the program's own arguments, for the usage line: "[iconic]"
  PCSZ pszArgsHelp;     // one "  word  what it does" line each, '\n'-terminated
} LOADERMODULE;
typedef const LOADERMODULE* PCLOADERMODULE;

typedef int (*PFNMAIN)(int argc, char* argv[]);

int APIENTRY PmLoaderStart(PCLOADERMODULE plm, int argc, char* argv[], PFNMAIN pfnMain);

BOOL APIENTRY PmLoaderCheck(PSZ pszReason, ULONG cchReason);
