// The loader's check before a program's first PM call: a desktop must be
// there to open.
#include <cstring>
#include <string>

#include "platform/win/device_open.h"
#include "pm/loader.h"

BOOL APIENTRY PmLoaderCheck(PSZ pszReason, ULONG cchReason) {
  std::string whyNot;
  if (tavro::OpenCurrentDevice(whyNot)) return TRUE;
  if (whyNot.empty()) whyNot = "no display could be opened";
  if (pszReason && cchReason > 0) {
    std::size_t n = std::min<std::size_t>(whyNot.size(), cchReason - 1);
    std::memcpy(pszReason, whyNot.data(), n);
    pszReason[n] = 0;
  }
  return FALSE;
}
