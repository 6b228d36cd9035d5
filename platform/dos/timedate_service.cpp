#include "platform/dos/timedate_service.h"

#include <cstring>
#include <string>

#include "platform/dos/timedate_bus.h"
#include "platform/res/catalogue.h"
#include "platform/win/modal_wait.h"
#include "pm/dos.h"
#include "pm/win.h"

namespace tavro::dos {

namespace {

constexpr const char* kAutomaticSync = "org.freedesktop.timedate1.AutomaticTimeSyncEnabled";
using res::Tr;


enum class Outcome { Set, Declined, NotAuthorised, Dismissed, StillAutomatic, NoService, NoBus, Failed, Abandoned };

struct Refusal {
  const char* error;
  Outcome outcome;
};

constexpr Refusal kRefusals[] = {
    {"org.freedesktop.DBus.Error.AccessDenied", Outcome::NotAuthorised},
    {"org.freedesktop.DBus.Error.AuthFailed", Outcome::NotAuthorised},
    {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", Outcome::NotAuthorised},
    {"org.freedesktop.PolicyKit1.Error.NotAuthorized", Outcome::NotAuthorised},
    {"org.freedesktop.PolicyKit1.Error.Cancelled", Outcome::Dismissed},
    {"System.Error.ECANCELED", Outcome::Dismissed},
    {kAutomaticSync, Outcome::StillAutomatic},
    {"org.freedesktop.DBus.Error.ServiceUnknown", Outcome::NoService},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", Outcome::NoService},
    {"org.freedesktop.DBus.Error.NoReply", Outcome::NoService},
    {"org.freedesktop.DBus.Error.Timeout", Outcome::NoService},
    {"org.freedesktop.DBus.Error.Disconnected", Outcome::NoService},
    {"org.freedesktop.DBus.Error.UnknownMethod", Outcome::NoService},
    {"", Outcome::NoService},  // the call never got an answer
};

Outcome OutcomeOf(const BusReply& reply) {
  if (reply.ok) return Outcome::Set;
  if (reply.abandoned) return Outcome::Abandoned;
  for (const Refusal& r : kRefusals)
    if (reply.error == r.error) return r.outcome;
  return Outcome::Failed;
}

std::string Explanation(Outcome outcome, const BusReply& reply) {
  switch (outcome) {
    case Outcome::NotAuthorised:
      return Tr("time-date service", "The clock was not set: you are not allowed to set the system's clock.");
    case Outcome::Dismissed:
      return Tr("time-date service", "The clock was not set: the password prompt was closed without a password.");
    case Outcome::StillAutomatic:
      return Tr("time-date service", "The clock was not set: it is still being set automatically from the network.");
    case Outcome::NoService:
      return Tr("time-date service",
                "The clock was not set: the system's time and date service (timedated) is not available.");
    case Outcome::NoBus:
      return Tr("time-date service",
                "The clock was not set: the system bus cannot be reached, so the system's time and date service "
                "cannot be asked.");
    case Outcome::Failed: {
      // The service's own words (UTF-8, in its language) are put in as they are.
      if (reply.message.empty())
        return Tr("time-date service", "The clock was not set: the system's time and date service reported an error.");
      return res::Filled(Tr("time-date service",
                            "The clock was not set: the system's time and date service reported an error: %s."),
                         {reply.message});
    }
    case Outcome::Set:
    case Outcome::Declined:
    case Outcome::Abandoned: break;
  }
  return {};
}

USHORT ResultOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Set: return NO_ERROR;
    case Outcome::NoService:
    case Outcome::NoBus:
    case Outcome::Failed:
    case Outcome::Abandoned: return ERROR_TS_DATETIME;
    default: return ERROR_ACCESS_DENIED;
  }
}

// The box goes over the window the user was working in (the dialog that
// set the clock).
HWND Owner() { return WinQueryActiveWindow(HWND_DESKTOP, FALSE); }

// toldUser: set once a message box could be shown (there is a desktop).
bool UserAgreesToManualTime(bool& toldUser) {
  const char* question = Tr("time-date service",
                            "The clock of this computer is set automatically from the network. Turn automatic "
                            "setting off and set the clock to the time you chose?");
  USHORT answer = WinMessageBox(HWND_DESKTOP, Owner(), question, Tr("time-date service", "System Clock"), 0,
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_MOVEABLE | MB_APPLMODAL);
  toldUser |= answer != MBID_ERROR;
  return answer == MBID_YES;
}

Outcome Ask(Instant when, Instant now, BusReply& last, bool& toldUser) {
  TimedateBus bus;
  if (!bus.open()) return Outcome::NoBus;
  std::int64_t usec = (when - now) * 1000;

  last = bus.getBool("NTP");
  // A service without the property may still set the clock.
  if (Outcome o = OutcomeOf(last); o == Outcome::NoService || o == Outcome::Abandoned) return o;
  bool asked = false;
  // The service refuses a time by hand while it sets the clock from the
  // network, and says so before it asks for a password.
  auto turnOffNetworkTime = [&] {
    asked = true;
    if (!UserAgreesToManualTime(toldUser)) return Outcome::Declined;
    last = bus.setNtp(false);
    return OutcomeOf(last);
  };
  if (last.ok && last.value)
    if (Outcome o = turnOffNetworkTime(); o != Outcome::Set) return o;
  last = bus.setTime(usec, true);
  // The property may have said no while the service found otherwise.
  if (!asked && last.error == kAutomaticSync) {
    if (Outcome o = turnOffNetworkTime(); o != Outcome::Set) return o;
    last = bus.setTime(usec, true);
  }
  return OutcomeOf(last);
}

// A date and a time set from one command are two calls: the user who
// declined or was refused for the first is not asked again for the second.
struct Remembered {
  bool valid = false;
  std::uint64_t inputCount = 0;
  Outcome outcome = Outcome::Set;
};

}  // namespace

USHORT SetTimeThroughService(Instant when, Instant now) {
  static Remembered last;
  if (last.valid && last.inputCount == win::InputCount()) return ResultOf(last.outcome);
  BusReply reply;
  bool toldUser = false;
  Outcome outcome = Ask(when, now, reply, toldUser);
  std::string why = Explanation(outcome, reply);
  if (!why.empty())
    toldUser |= WinMessageBox(HWND_DESKTOP, Owner(), why.c_str(), Tr("time-date service", "System Clock"), 0,
                              MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE) != MBID_ERROR;
  last = {outcome != Outcome::Set && toldUser, win::InputCount(), outcome};
  return ResultOf(outcome);
}

}  // namespace tavro::dos
