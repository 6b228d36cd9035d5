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

void FailNext(std::string_view call, int count) { Failures()[std::string(call)] = count; }
void ClearFailures() { Failures().clear(); }
const std::vector<LifecycleEvent>& Lifecycle() { return Events(); }
void ClearLifecycle() { Events().clear(); }

device::HeadlessDevice* Headless() { return dynamic_cast<device::HeadlessDevice*>(CurrentDevice()); }

}  // namespace tavro::testing

namespace tavro::detail {

bool ShouldFail(std::string_view call) {
  auto& failures = testing::Failures();
  if (failures.empty()) return false;
  auto it = failures.find(call);
  if (it == failures.end() || it->second <= 0) return false;
  if (--it->second == 0) failures.erase(it);
  return true;
}

void RecordLifecycle(std::string_view call, ULONG handle, std::string_view what) {
  // A bound keeps a long-running program from growing the record forever.
  if (testing::Events().size() >= 100000) return;
  testing::Events().push_back({std::string(call), handle, std::string(what)});
}

}  // namespace tavro::detail
