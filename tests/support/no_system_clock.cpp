// Every test program is linked with the calls that set the machine's clock
// wrapped by these: a test that reaches one has gone wrong (tests run on the
// process-local clock, or ask a stand-in service on a private bus), and it
// ends there, loudly, before the clock is touched.
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {

[[noreturn]] static void RefuseSystemClock(const char* call) {
  std::fprintf(stderr, "%s: a test tried to set the machine's clock\n", call);
  std::abort();
}

int __wrap_clock_settime(clockid_t, const struct timespec*) { RefuseSystemClock("clock_settime"); }
int __wrap_settimeofday(const struct timeval*, const void*) { RefuseSystemClock("settimeofday"); }

}
