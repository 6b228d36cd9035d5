// The loader's check before a program's first PM call: the environment the
// platform reads must be sound, and a desktop must be there to open.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/clock.h"
#include "platform/res/catalogue.h"
#include "platform/win/device_open.h"
#include "pm/loader.h"

BOOL APIENTRY PmLoaderCheck(PSZ pszReason, ULONG cchReason) {
  std::string whyNot;
  // Like a loader that cannot resolve what a program needs, refuse to start
  // the program at all on a clock it could not keep.
  if (!tavro::dos::CheckClockEnvironment(whyNot)) {
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    std::exit(1);
  }
  if (tavro::OpenCurrentDevice(whyNot)) return TRUE;
  if (whyNot.empty()) whyNot = tavro::res::Tr("start-up", "no display could be opened");
  if (pszReason && cchReason > 0) {
    std::size_t n = std::min<std::size_t>(whyNot.size(), cchReason - 1);
    std::memcpy(pszReason, whyNot.data(), n);
    pszReason[n] = 0;
  }
  return FALSE;
}
