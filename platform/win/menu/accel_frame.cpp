// The accelerator tables of frame windows (FCF_ACCELTABLE).
#include <map>

#include "platform/res/accel_format.h"
#include "platform/res/resources.h"
#include "platform/win/menu/accel_match.h"
#include "platform/win/menu/menu_accel.h"

namespace tavro::win {

namespace {

// Tables by frame, kept from the frame's creation to its destruction.
std::map<HWND, res::AccelTable>& FrameTables() {
  static std::map<HWND, res::AccelTable> tables;
  return tables;
}

}  // namespace

bool LoadFrameAccelerators(HWND hwndFrame, HMODULE hmod, USHORT id) {
  auto table = hmod == 0 ? res::ParseAccelTable(res::Find(res::Type::AccelTable, id)) : std::nullopt;
  if (!table) return false;
  FrameTables()[hwndFrame] = std::move(*table);
  return true;
}

void ForgetFrameAccelerators(HWND hwndFrame) { FrameTables().erase(hwndFrame); }

bool TranslateFrameAccel(HWND hwndFrame, QMSG* pqmsg) {
  auto it = FrameTables().find(hwndFrame);
  if (!pqmsg || it == FrameTables().end()) return false;
  auto command = MatchAccelerator(it->second, *pqmsg, hwndFrame);
  if (!command) return false;
  *pqmsg = *command;
  return true;
}

}  // namespace tavro::win
