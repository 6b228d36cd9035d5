/*
 * Resolves the sd-bus entry points at run time into one process-wide table of function pointers.
 * LoadSdBus opens the library on its first call, BindAll fills the table by symbol name through
 * Bind, and complete() then decides whether the caller gets the table or null. A failed attempt is
 * remembered too, so later calls do not try again.
 */
#include "platform/base/sd_bus_library.h"

#include <dlfcn.h>

namespace tavro {

namespace {

// F is deduced from the field, so the cast yields that field's exact type. Nothing ties the name
// to the field: a wrong but existing symbol binds without complaint.
template <typename F>
void Bind(void* library, F& fn, const char* name) {
  fn = reinterpret_cast<F>(dlsym(library, name));
}

void BindAll(void* l, SdBusLibrary& b) {
  Bind(l, b.openUser, "sd_bus_open_user");
  Bind(l, b.openSystem, "sd_bus_open_system");
  Bind(l, b.allowInteractive, "sd_bus_set_allow_interactive_authorization");
  Bind(l, b.setTimeout, "sd_bus_set_method_call_timeout");
  Bind(l, b.flush, "sd_bus_flush");
  Bind(l, b.create, "sd_bus_new");
  Bind(l, b.setAddress, "sd_bus_set_address");
  Bind(l, b.setBusClient, "sd_bus_set_bus_client");
  Bind(l, b.start, "sd_bus_start");
  Bind(l, b.getFd, "sd_bus_get_fd");
  Bind(l, b.getEvents, "sd_bus_get_events");
  Bind(l, b.process, "sd_bus_process");
  Bind(l, b.flushCloseUnref, "sd_bus_flush_close_unref");
  Bind(l, b.uniqueName, "sd_bus_get_unique_name");
  Bind(l, b.addFallback, "sd_bus_add_fallback");
  Bind(l, b.addObject, "sd_bus_add_object");
  Bind(l, b.addMatchAsync, "sd_bus_add_match_async");
  Bind(l, b.callAsync, "sd_bus_call_async");
  Bind(l, b.callMethodAsync, "sd_bus_call_method_async");
  Bind(l, b.send, "sd_bus_send");
  Bind(l, b.slotUnref, "sd_bus_slot_unref");
  Bind(l, b.newCall, "sd_bus_message_new_method_call");
  Bind(l, b.newReturn, "sd_bus_message_new_method_return");
  Bind(l, b.newSignal, "sd_bus_message_new_signal");
  Bind(l, b.setAutoStart, "sd_bus_message_set_auto_start");
  Bind(l, b.replyError, "sd_bus_reply_method_error");
  Bind(l, b.unref, "sd_bus_message_unref");
  Bind(l, b.error, "sd_bus_message_get_error");
  Bind(l, b.interface, "sd_bus_message_get_interface");
  Bind(l, b.member, "sd_bus_message_get_member");
  Bind(l, b.path, "sd_bus_message_get_path");
  Bind(l, b.type, "sd_bus_message_get_type");
  Bind(l, b.append, "sd_bus_message_append");
  Bind(l, b.open, "sd_bus_message_open_container");
  Bind(l, b.close, "sd_bus_message_close_container");
  Bind(l, b.read, "sd_bus_message_read");
  Bind(l, b.enter, "sd_bus_message_enter_container");
  Bind(l, b.exit, "sd_bus_message_exit_container");
  Bind(l, b.skip, "sd_bus_message_skip");
}

}  // namespace

// A missing symbol leaves its pointer null, and this is where that shows. A field added to the
// struct belongs here as well as in BindAll, or callers could call through null.
bool SdBusLibrary::complete() const {
  return openUser && openSystem && allowInteractive && setTimeout && flush && create && setAddress && setBusClient && start && getFd && getEvents && process &&
         flushCloseUnref && uniqueName && addFallback && addObject && addMatchAsync && callAsync && callMethodAsync && send && slotUnref &&
         newCall && newReturn && newSignal && setAutoStart && replyError && unref && error && interface &&
         member && path && type && append && open && close && read && enter && exit && skip;
}

const SdBusLibrary* LoadSdBus() {
  static SdBusLibrary bus;
  static bool loaded = false;
  if (!loaded) {
    // Set before the attempt, so that a failure counts as one.
    loaded = true;
    // The handle is never closed, which keeps the bound pointers valid.
    if (void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL)) BindAll(library, bus);
  }
  return bus.complete() ? &bus : nullptr;
}

}  // namespace tavro
