// What each of the system's D-Bus libraries adds to the clock when it sets
// the time through the time-date service: resident memory and the time from
// loading the library to having a connection to the system bus. Each library
// is measured in a child process of its own, so that neither sees the
// other's pages. Point DBUS_SYSTEM_BUS_ADDRESS at a private bus to measure
// the connection too; without a bus only the load is measured.
//
//   bus_library_cost [rounds]
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Cost {
  long loadKiB = -1, connectKiB = -1;
  double loadMs = -1, connectMs = -1;
  bool connected = false;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// sd-bus: sd_bus_open_system, then sd_bus_unref.
bool ConnectSdBus(void* lib) {
  using Open = int (*)(void**);
  using Unref = void* (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(lib, "sd_bus_open_system"));
  auto unref = reinterpret_cast<Unref>(dlsym(lib, "sd_bus_unref"));
  void* bus = nullptr;
  if (!open || !unref || open(&bus) < 0) return false;
  // sd-bus connects lazily: a round trip makes the connection real.
  using GetId = int (*)(void*, void*);
  auto getId = reinterpret_cast<GetId>(dlsym(lib, "sd_bus_get_bus_id"));
  unsigned char id[16];
  bool ok = getId && getId(bus, id) >= 0;
  unref(bus);
  return ok;
}

// libdbus: dbus_bus_get_private, then close and unref.
bool ConnectLibDbus(void* lib) {
  struct Error { const char* name; const char* message; unsigned bits; void* padding1; };
  using Init = void (*)(Error*);
  using Get = void* (*)(int, Error*);
  using Close = void (*)(void*);
  auto init = reinterpret_cast<Init>(dlsym(lib, "dbus_error_init"));
  auto get = reinterpret_cast<Get>(dlsym(lib, "dbus_bus_get_private"));
  auto close = reinterpret_cast<Close>(dlsym(lib, "dbus_connection_close"));
  auto unref = reinterpret_cast<Close>(dlsym(lib, "dbus_connection_unref"));
  if (!init || !get || !close || !unref) return false;
  Error error{};
  init(&error);
  void* connection = get(1 /* DBUS_BUS_SYSTEM */, &error);
  if (!connection) return false;
  close(connection);
  unref(connection);
  return true;
}

Cost Measure(const char* soname, bool (*connect)(void*)) {
  Cost cost;
  long before = ResidentKiB();
  auto t0 = Clock::now();
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  auto t1 = Clock::now();
  if (!lib) return cost;
  cost.loadKiB = ResidentKiB() - before;
  cost.loadMs = Ms(t1 - t0);
  cost.connected = connect(lib);
  cost.connectMs = Ms(Clock::now() - t1);
  cost.connectKiB = ResidentKiB() - before;
  return cost;
}

// Runs one measurement in a child and reads its result through a pipe.
bool InChild(const char* soname, bool (*connect)(void*), Cost& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    Cost c = Measure(soname, connect);
    ssize_t n = write(fds[1], &c, sizeof c);
    _exit(n == sizeof c ? 0 : 1);
  }
  close(fds[1]);
  ssize_t n = read(fds[0], &out, sizeof out);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == sizeof out;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  struct Library { const char* name; const char* soname; bool (*connect)(void*); };
  const Library libraries[] = {
      {"sd-bus (libsystemd)", "libsystemd.so.0", ConnectSdBus},
      {"libdbus", "libdbus-1.so.3", ConnectLibDbus},
  };
  std::printf("%-20s %12s %12s %12s %14s %s\n", "library", "load KiB", "load ms", "+bus KiB", "load+bus ms", "bus");
  for (const Library& lib : libraries) {
    for (int i = 0; i < rounds; i++) {
      Cost c;
      if (!InChild(lib.soname, lib.connect, c) || c.loadKiB < 0) {
        std::printf("%-20s cannot be loaded\n", lib.name);
        break;
      }
      std::printf("%-20s %12ld %12.2f %12ld %14.2f %s\n", lib.name, c.loadKiB, c.loadMs, c.connectKiB, c.connectMs,
                  c.connected ? "connected" : "no bus");
    }
  }
  return 0;
}
