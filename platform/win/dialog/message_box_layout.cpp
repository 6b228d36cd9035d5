// The message box's size from its text: lines of at most about fifty
// average characters (less on a narrow screen), the icon to their left,
// the buttons in a centred row below, all in dialog units so that the box
// grows with the system font.
#include <algorithm>

#include "platform/res/catalogue.h"
#include "platform/res/pointers.h"
#include "platform/win/controls/control_look.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog/dialog_manager.h"
#include "platform/win/dialog/message_box.h"
#include "platform/win/sysvalues.h"

namespace tavro::win {

namespace {

constexpr int kLineChars = 50;  // a comfortable reading width, in average characters
constexpr int kMarginX = 8, kMarginY = 6;  // dialog units round the contents
constexpr int kIconGap = 8;       // between the icon and the text
constexpr int kButtonGap = 6;     // between the text and the buttons, and between buttons
constexpr int kButtonHeight = 14;
constexpr int kButtonMinWidth = 40;
constexpr int kButtonPadding = 8;  // each side of a button's label

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(USHORT style) {
  using res::Tr;
  const MessageBoxButton kOk{MBID_OK, Tr("message box button", "OK")},
      kCancel{MBID_CANCEL, Tr("message box button", "Cancel")}, kYes{MBID_YES, Tr("message box button", "~Yes")},
      kNo{MBID_NO, Tr("message box button", "~No")};
  switch (style & 0x000F) {
    case MB_OK: return {kOk};
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    default: return {};
  }
}

SHORT MessageBoxIcon(USHORT style) {
  switch (style & 0x00F0) {
    case MB_ICONQUESTION: return SPTR_ICONQUESTION;
    case MB_ICONEXCLAMATION: return SPTR_ICONWARNING;
    case MB_ICONASTERISK: return SPTR_ICONINFORMATION;
    case MB_ICONHAND: return SPTR_ICONERROR;
    default: return 0;
  }
}

USHORT MessageBoxEscape(USHORT style) {
  switch (style & 0x000F) {
    case MB_OK: return MBID_OK;
    case MB_YESNO: return MBID_NO;
    default: return MBID_CANCEL;
  }
}

MessageBoxLayout LayOutMessageBox(HPS hps, const std::string& text, USHORT style, int frameBorder, int titleBar) {
  auto px = DialogUnitsToPelsX;
  auto py = DialogUnitsToPelsY;
  MessageBoxLayout layout;

  // The text: no wider than the reading width or two thirds of the screen.
  int wrap = std::max(px(4 * 16), std::min(px(4 * kLineChars), static_cast<int>(SysValue(SV_CXSCREEN)) * 2 / 3));
  auto lines = controls::BreakLines(hps, text, wrap);
  int lineHeight = controls::LabelExtent(hps, "Mg").cy;
  Size textSize{0, lineHeight * std::max<int>(1, static_cast<int>(lines.size()))};
  for (std::string_view line : lines) textSize.cx = std::max(textSize.cx, controls::LabelExtent(hps, line).cx);

  Size icon{};
  if (SHORT iptr = MessageBoxIcon(style)) {
    if (const res::Icon* picture = res::QueryPointer(WinQuerySysPointer(HWND_DESKTOP, iptr, FALSE)))
      icon = {picture->cx, picture->cy};
  }
  int iconSpan = icon.cx ? icon.cx + px(kIconGap) : 0;

  std::vector<MessageBoxButton> buttons = MessageBoxButtons(style);
  std::vector<int> widths;
  int row = 0;
  for (const MessageBoxButton& b : buttons) {
    int w = std::max(px(kButtonMinWidth), controls::LabelExtent(hps, b.text).cx + 2 * px(kButtonPadding));
    widths.push_back(w);
    row += w + (row ? px(kButtonGap) : 0);
  }

  int inner = std::max(iconSpan + textSize.cx, row);
  int body = std::max(icon.cy, textSize.cy);
  int buttonHeight = std::max(py(kButtonHeight), lineHeight + 6);
  Size client{inner + 2 * px(kMarginX), py(kMarginY) + buttonHeight + py(kButtonGap) + body + py(kMarginY)};
  layout.frame = {client.cx + 2 * frameBorder, client.cy + 2 * frameBorder + titleBar};

  int left = frameBorder + px(kMarginX);
  int bodyTop = frameBorder + client.cy - py(kMarginY);
  if (icon.cx) layout.icon = Rect::fromOriginSize(left, bodyTop - icon.cy, icon.cx, icon.cy);
  // The text beside the icon, centred on it when it is the shorter.
  int textTop = bodyTop - std::max(0, (icon.cy - textSize.cy) / 2);
  layout.text = Rect::fromOriginSize(left + iconSpan, textTop - textSize.cy, textSize.cx, textSize.cy);

  int x = frameBorder + (client.cx - row) / 2, y = frameBorder + py(kMarginY);
  for (int w : widths) {
    layout.buttons.push_back(Rect::fromOriginSize(x, y, w, buttonHeight));
    x += w + px(kButtonGap);
  }
  return layout;
}

Point MessageBoxOrigin(HWND owner, Size frame) {
  Rect over{0, 0, static_cast<int>(SysValue(SV_CXSCREEN)), static_cast<int>(SysValue(SV_CYSCREEN))};
  if (Window* w = owner ? Lookup(TopLevelOf(owner)) : nullptr; w && !IsRoot(w->hwnd) && IsShowing(w->hwnd))
    over = w->rect;  // a top-level window's rectangle is on the desktop
  Point p{over.xLeft + (over.width() - frame.cx) / 2, over.yBottom + (over.height() - frame.cy) / 2};
  int cxScreen = SysValue(SV_CXSCREEN), cyScreen = SysValue(SV_CYSCREEN);
  p.x = std::max(0, std::min(p.x, cxScreen - frame.cx));
  p.y = std::min(cyScreen - frame.cy, std::max(0, p.y));
  return p;
}

}  // namespace tavro::win
