// The sd-bus calls the platform makes (the time-date service on the system
// bus, the accessibility bridge on the session's buses), looked up in
// libsystemd the first time one is needed: a program that never speaks to
// a bus never loads it. Loaded once, kept loaded.
#pragma once

#include <systemd/sd-bus.h>

namespace tavro {

struct SdBusLibrary {
  decltype(&sd_bus_open_user) openUser = nullptr;
  decltype(&sd_bus_open_system) openSystem = nullptr;
  decltype(&sd_bus_set_allow_interactive_authorization) allowInteractive = nullptr;
  decltype(&sd_bus_set_method_call_timeout) setTimeout = nullptr;
  decltype(&sd_bus_flush) flush = nullptr;
  decltype(&sd_bus_new) create = nullptr;
  decltype(&sd_bus_set_address) setAddress = nullptr;
  decltype(&sd_bus_set_bus_client) setBusClient = nullptr;
  decltype(&sd_bus_start) start = nullptr;
  decltype(&sd_bus_get_fd) getFd = nullptr;
  decltype(&sd_bus_get_events) getEvents = nullptr;
  decltype(&sd_bus_process) process = nullptr;
  decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
  decltype(&sd_bus_get_unique_name) uniqueName = nullptr;
  decltype(&sd_bus_add_fallback) addFallback = nullptr;
  decltype(&sd_bus_add_object) addObject = nullptr;
  decltype(&sd_bus_add_match_async) addMatchAsync = nullptr;
  decltype(&sd_bus_call_async) callAsync = nullptr;
  decltype(&sd_bus_call_method_async) callMethodAsync = nullptr;
  decltype(&sd_bus_send) send = nullptr;
  decltype(&sd_bus_slot_unref) slotUnref = nullptr;
  decltype(&sd_bus_message_new_method_call) newCall = nullptr;
  decltype(&sd_bus_message_new_method_return) newReturn = nullptr;
  decltype(&sd_bus_message_new_signal) newSignal = nullptr;
  decltype(&sd_bus_message_set_auto_start) setAutoStart = nullptr;
  decltype(&sd_bus_reply_method_error) replyError = nullptr;
  decltype(&sd_bus_message_unref) unref = nullptr;
  decltype(&sd_bus_message_get_error) error = nullptr;
  decltype(&sd_bus_message_get_interface) interface = nullptr;
  decltype(&sd_bus_message_get_member) member = nullptr;
  decltype(&sd_bus_message_get_path) path = nullptr;
  decltype(&sd_bus_message_get_type) type = nullptr;
  decltype(&sd_bus_message_append) append = nullptr;
  decltype(&sd_bus_message_open_container) open = nullptr;
  decltype(&sd_bus_message_close_container) close = nullptr;
  decltype(&sd_bus_message_read) read = nullptr;
  decltype(&sd_bus_message_enter_container) enter = nullptr;
  decltype(&sd_bus_message_exit_container) exit = nullptr;
  decltype(&sd_bus_message_skip) skip = nullptr;

  bool complete() const;
};

// Null when libsystemd or one of its calls is missing.
const SdBusLibrary* LoadSdBus();

}  // namespace tavro
