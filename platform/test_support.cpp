/*
 * Stores what the test controls need: how many more calls of each function should fail, and the
 * list of recorded events. The two flags in the detail namespace gate access from the platform, so
 * they must be kept in step with what tests ask for.
 */
#include "platform/test_support.h"

#include <map>

#include "platform/device/headless.h"
#include "platform/platform.h"

namespace tavro::testing {

namespace {
std::map<std::string, int, std::less<>>& Failures() {
  static std::map<std::string, int, std::less<>> failures;
  return failures;
}
std::vector<LifecycleEvent>& Events() {
  static std::vector<LifecycleEvent> events;
  return events;
}
}  // namespace

void FailNext(std::string_view call, int count) {
  Failures()[std::string(call)] = count;
  detail::failuresArmed = true;
}
void ClearFailures() {
  Failures().clear();
  detail::failuresArmed = false;
}
void RecordLifecycle(bool on) { detail::lifecycleRecorded = on; }
const std::vector<LifecycleEvent>& Lifecycle() { return Events(); }
void ClearLifecycle() { Events().clear(); }

device::HeadlessDevice* Headless() { return dynamic_cast<device::HeadlessDevice*>(CurrentDevice()); }

}  // namespace tavro::testing

namespace tavro::detail {

bool TakeFailure(std::string_view call) {
  auto& failures = testing::Failures();
  auto it = failures.find(call);
  if (it == failures.end() || it->second <= 0) return false;
  // After FailNext with a count of 2, the first call leaves 1 and the second erases the name. The
  // flag drops once no name is left, which ends the lookups.
  if (--it->second == 0) failures.erase(it);
  failuresArmed = !failures.empty();
  return true;
}

void AppendLifecycle(std::string_view call, ULONG handle, std::string_view what) {
  testing::Events().push_back({std::string(call), handle, std::string(what)});
}

}  // namespace tavro::detail
