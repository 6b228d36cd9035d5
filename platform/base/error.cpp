/*
 * A newer id overwrites an unread one; 0 means nothing is recorded.
 */
#include "platform/base/error.h"

namespace tavro {

namespace {
ERRORID lastError = 0;
}

void SetLastError(ERRORID id) { lastError = id; }

ERRORID TakeLastError() {
  ERRORID id = lastError;
  lastError = 0;
  return id;
}

}  // namespace tavro
