// TAVRO_TRACE=1: one line on stderr for every message sent or dispatched,
// indented by nesting, with the message's name from a table.
#pragma once

#include <string_view>

#include "pm/types.h"

namespace tavro::win {

enum class Delivery { Sent, Dispatched };

// The message's name ("WM_PAINT"), or empty for a number the table lacks.
std::string_view MessageName(USHORT msg);
bool TraceEnabled();
void TraceMessage(Delivery how, int depth, HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

}  // namespace tavro::win
