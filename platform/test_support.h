// Test controls of the platform: failures on demand and a record of what was
// created and released, so that a test can drive a program through its error
// paths and check that it cleans up in reverse order. The platform itself
// calls only the `detail` part, which costs a test of a flag until a test
// turns a control on: the program keeps no record and looks nothing up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pm/types.h"

namespace tavro::device {
class HeadlessDevice;
}

// Inside namespace tavro, GoogleTest is ::testing.
namespace tavro::testing {

// The next `count` calls of the named API function fail as the platform
// would fail them (the result 0 or FALSE and an error id). Supported:
// WinInitialize, WinCreateMsgQueue, WinRegisterClass, WinCreateWindow,
// WinCreateStdWindow.
void FailNext(std::string_view call, int count = 1);
void ClearFailures();

struct LifecycleEvent {
  std::string call;   // e.g. "WinCreateMsgQueue", "WinDestroyWindow"
  ULONG handle = 0;   // the handle made or released (0 where there is none)
  std::string what;   // class name for windows, else empty
  friend bool operator==(const LifecycleEvent&, const LifecycleEvent&) = default;
};
// Every queue, window, class, anchor block and task-list entry made or
// released while recording is on, since the last ClearLifecycle
// (InstallDevice clears it too, and leaves recording as it was).
void RecordLifecycle(bool on);
const std::vector<LifecycleEvent>& Lifecycle();
void ClearLifecycle();

// The installed device when it is the headless one, else null.
device::HeadlessDevice* Headless();

}  // namespace tavro::testing

namespace tavro::detail {

// Set only through the controls above.
inline bool failuresArmed = false;
inline bool lifecycleRecorded = false;

bool TakeFailure(std::string_view call);
void AppendLifecycle(std::string_view call, ULONG handle, std::string_view what);

inline bool ShouldFail(std::string_view call) { return failuresArmed && TakeFailure(call); }
inline void RecordLifecycle(std::string_view call, ULONG handle, std::string_view what = {}) {
  if (lifecycleRecorded) AppendLifecycle(call, handle, what);
}

}  // namespace tavro::detail
