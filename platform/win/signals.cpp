#include "platform/win/signals.h"

#include <atomic>
#include <csignal>

namespace tavro::win {

namespace {
std::atomic<device::Device*> signalDevice{nullptr};

void OnSignal(int sig) {
  if (device::Device* d = signalDevice.load()) {
    d->requestTerminate();
    return;
  }
  // No desktop to tell: the signal ends the process as it would have.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
}  // namespace

void InstallSignalHandlers(device::Device* device) {
  signalDevice.store(device);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

void ForgetSignalDevice() { signalDevice.store(nullptr); }

}  // namespace tavro::win
