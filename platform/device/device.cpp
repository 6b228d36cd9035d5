// The bootstrap table of devices, with an environment override.
#include <time.h>

#include <cstdlib>

#include "platform/device/headless.h"
#include "platform/device/x11_device.h"

namespace tavro::device {

std::int64_t Device::SystemWallNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

namespace {

// The lambdas capture nothing and so convert to plain function pointers; a device is constructed
// only when create is called.
struct Bootstrap {
  std::string_view name;
  std::unique_ptr<Device> (*create)();
};

constexpr Bootstrap kDevices[] = {
    {"x11", [] { return CreateX11Device(); }},
    {"headless", []() -> std::unique_ptr<Device> { return std::make_unique<HeadlessDevice>(); }},
};

constexpr std::string_view kDefaultDevice = "x11";

}  // namespace

std::unique_ptr<Device> CreateDevice(std::string_view name) {
  if (name.empty()) {
    const char* env = std::getenv("TAVRO_DEVICE");
    // A variable that is set but empty counts as unset.
    name = env && *env ? std::string_view(env) : kDefaultDevice;
  }
  for (const Bootstrap& b : kDevices)
    if (b.name == name) return b.create();
  return nullptr;
}

std::vector<std::string_view> DeviceNames() {
  std::vector<std::string_view> names;
  for (const Bootstrap& b : kDevices) names.push_back(b.name);
  return names;
}

std::string_view DefaultDeviceName() { return kDefaultDevice; }

Rect MonitorHolding(std::span<const Rect> monitors, const Rect& r) {
  if (monitors.empty()) return {};
  const Rect* best = &monitors.front();
  long bestArea = 0;
  for (const Rect& m : monitors) {
    Rect on = m.intersect(r);
    // Widened before multiplying, so that the product is computed in long. A monitor the rectangle
    // misses gives an empty intersection and area 0.
    long area = static_cast<long>(on.width()) * on.height();
    // Strictly greater, so the earlier monitor wins a tie and the first one stays when none
    // overlaps. With 100 by 100 pels on the first and 200 by 100 on the second, 20000 beats 10000.
    if (area > bestArea) best = &m, bestArea = area;
  }
  return *best;
}

}  // namespace tavro::device
