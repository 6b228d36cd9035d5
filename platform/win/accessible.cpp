// Each class's answer to "what are you to a reader": one describing
// function a class, looked up by the window's class; a program's own
// classes are drawn areas their window text describes.
#include "platform/win/accessible.h"

#include <algorithm>

#include "platform/win/class_registry.h"
#include "platform/win/controls/button.h"
#include "platform/win/controls/static.h"
#include "platform/win/desktop.h"
#include "platform/win/frame/frame_controls.h"
#include "platform/win/menu/menu_bar.h"
#include "platform/win/menu/menu_session.h"
#include "platform/win/menu/menu_session_state.h"

namespace tavro::win {

namespace {

using Role = AccessibleRole;

// Takes the size from the window's own rectangle and the position from DesktopOrigin. A handle
// that no longer names a window gives an empty rectangle.
Rect DesktopRect(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return {};
  Point o = DesktopOrigin(hwnd);
  return {o.x, o.y, o.x + w->rect.width(), o.y + w->rect.height()};
}

// Runs after DescribeAccessible has put the window text into f.text, so an empty text here means
// the frame has no title of its own. The search for a heading stops at the first text static, even
// if that one is empty.
void DescribeFrame(const Window& w, AccessibleFacts& f) {
  f.role = w.dialog ? Role::Dialog : Role::Frame;
  // A dialog without a title is named by its heading, its first text.
  if (w.dialog && f.text.empty())
    for (HWND child : w.children)
      if (Window* c = Lookup(child);
          c && c->className == ClassKey(WC_STATIC) && (c->style & controls::kStaticKindMask) == SS_TEXT) {
        f.text = c->text;
        break;
      }
  f.active = Desk().active == w.hwnd;
  f.modal = w.dialog != nullptr;
  f.iconified = (w.style & WS_MINIMIZED) != 0;
}

void DescribeButton(const Window& w, AccessibleFacts& f) {
  controls::ButtonState s = controls::StateOf(w.hwnd);
  // The low four bits hold the button's type. The four check box types are tested first, KindOf
  // then picks out the radio buttons, and whatever remains counts as a push button.
  ULONG kind = w.style & 0x000F;
  f.role = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE
               ? Role::CheckBox
               : controls::KindOf(w.style) == controls::ButtonKind::Radio ? Role::RadioButton
                                                                          : Role::PushButton;
  f.checked = s.checked;
  f.isDefault = s.defaultEmphasis;
  f.focusable = true;
}

void DescribeStatic(const Window& w, AccessibleFacts& f) {
  switch (w.style & controls::kStaticKindMask) {
    case SS_GROUPBOX:
      f.role = Role::GroupBox;
      f.focusable = (w.style & WS_TABSTOP) != 0;
      break;
    case SS_ICON:
      f.role = Role::Icon;
      f.text.clear();  // the resource's number, no name
      break;
    default:
      f.role = Role::Label;
  }
}

void DescribeScrollBar(const Window& w, AccessibleFacts& f) {
  f.role = Role::ScrollBar;
  f.hasValue = true;
  // The scroll bar is asked by message for its position and range. The casts to SHORT keep
  // negative values: a half word of 0xFFFF reads as -1, not 65535. The range reply carries the
  // minimum in its low half and the maximum in its high half.
  f.value = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(w.hwnd, SBM_QUERYPOS, MPVOID, MPVOID)));
  MRESULT range = WinSendMsg(w.hwnd, SBM_QUERYRANGE, MPVOID, MPVOID);
  f.minimum = static_cast<SHORT>(SHORT1FROMMR(range));
  f.maximum = static_cast<SHORT>(SHORT2FROMMR(range));
}

// Role::None keeps the pulldown window out of AccessibleChildren, which would otherwise offer the
// same items twice.
void DescribeMenuWindow(const Window& w, AccessibleFacts& f) {
  // The pulldowns' window is a view of the bar's items, described there.
  f.role = w.parent == HWND_DESKTOP ? Role::None : Role::MenuBar;
}

void DescribeTitleBar(const Window& w, AccessibleFacts& f) {
  f.role = Role::TitleBar;
  // Replaces the title bar's own window text with its frame's. If the frame is gone, the text set
  // by DescribeAccessible stays.
  if (Window* frame = Lookup(w.parent)) f.text = frame->text;
}

void DescribeNothing(const Window&, AccessibleFacts& f) { f.role = Role::None; }

void DescribeProgramWindow(const Window&, AccessibleFacts& f) { f.role = Role::Label; }

using Describer = void (*)(const Window&, AccessibleFacts&);

// The table is built on the first call and searched in order by class key. A new control class
// needs a row here, or it is described as a program's own window, with the role of a label.
Describer DescriberOf(const Window& w) {
  static const struct {
    std::string key;
    Describer describe;
  } kClasses[] = {
      {ClassKey(WC_FRAME), DescribeFrame},         {ClassKey(WC_BUTTON), DescribeButton},
      {ClassKey(WC_STATIC), DescribeStatic},       {ClassKey(WC_SCROLLBAR), DescribeScrollBar},
      {ClassKey(WC_MENU), DescribeMenuWindow},     {ClassKey(WC_TITLEBAR), DescribeTitleBar},
      // Reached through the frame's keys and menus; drawn as one window.
      {ClassKey(kSysMenuClass), DescribeNothing},  {ClassKey(kMinMaxClass), DescribeNothing},
  };
  for (const auto& c : kClasses)
    if (c.key == w.className) return c.describe;
  return DescribeProgramWindow;
}

// The menu session, while it has this bar item selected.
const MenuSession* SessionAt(HWND bar, int item) {
  const MenuSession* s = Desk().menuSession.get();
  // The current index is checked before it is used, as a session may have nothing selected. An
  // entry marked as system never matches, even with the same anchor and item number.
  if (!s || s->current < 0 || s->current >= static_cast<int>(s->entries.size())) return nullptr;
  const MenuEntry& e = s->entries[static_cast<std::size_t>(s->current)];
  return e.anchor == bar && e.item == item && !e.system ? s : nullptr;
}

// Lays the bar out from (0, 0) and then moves each rectangle by the bar's desktop position: with
// the bar at (100, 400), an item at (0, 0)-(40, 20) becomes (100, 400)-(140, 420). Empty
// rectangles are not moved, so that they still test as empty in DescribeMenuItem.
std::vector<Rect> BarItemRects(HWND bar, const MenuModel& model) {
  HPS hps = WinGetPS(bar);
  Rect r = DesktopRect(bar);
  std::vector<Rect> rects = LayoutMenuBar(hps, model, {0, 0, r.width(), r.height()});
  WinReleasePS(hps);
  for (Rect& x : rects)
    if (!x.empty()) x = {x.xLeft + r.xLeft, x.yBottom + r.yBottom, x.xRight + r.xLeft, x.yTop + r.yBottom};
  return rects;
}

AccessibleFacts DescribeMenuItem(const AccessibleRef& ref) {
  AccessibleFacts f;
  const MenuModel* model = QueryMenuModel(ref.hwnd);
  const MenuItem* top = model ? model->at(ref.item) : nullptr;
  // A reference can outlive the menu it was made for, so an item or submenu index that no longer
  // exists yields default facts instead of an access out of range.
  if (!top) return f;
  const MenuItem* item = top;
  if (ref.sub >= 0) {
    if (ref.sub >= static_cast<int>(top->submenu.size())) return f;
    item = &top->submenu[ref.sub];
  }
  MenuText t = SplitMenuText(item->text);
  f.text = item->text.substr(0, item->text.find('\t'));
  f.accelerator = t.accelerator;
  // The order decides for items that fit several roles: a checked item with a submenu is a Menu,
  // and its check mark is reported only through f.checked.
  f.role = item->isSeparator() ? Role::Separator
           : item->hasSubmenu() ? Role::Menu
           : item->isChecked()  ? Role::CheckMenuItem
                                : Role::MenuItem;
  f.checked = item->isChecked();
  // An item inside a submenu also counts as disabled when the bar item above it is disabled.
  f.enabled = !item->isDisabled() && !(ref.sub >= 0 && top->isDisabled());
  f.focusable = !item->isSeparator();
  const MenuSession* s = SessionAt(ref.hwnd, ref.item);
  bool barShowing = IsShowing(ref.hwnd);
  // A bar item has a place whenever the bar's layout gives it one, but a submenu item has one only
  // while its pulldown is open. The bar item is highlighted only as long as no row of the pulldown
  // is, so the two never both claim the focus.
  if (ref.sub < 0) {
    std::vector<Rect> rects = BarItemRects(ref.hwnd, *model);
    if (ref.item < static_cast<int>(rects.size())) f.screen = rects[ref.item];
    f.showing = barShowing && !f.screen.empty();
    f.expanded = s && s->pulldown;
    f.highlighted = s && s->highlighted < 0;
  } else if (s && s->pulldown && ref.sub < static_cast<int>(s->layout.items.size())) {
    Rect p = DesktopRect(s->pulldown);
    // Layout rectangles are relative to the pulldown window, so its desktop origin is added.
    Rect x = s->layout.items[ref.sub];
    f.screen = {x.xLeft + p.xLeft, x.yBottom + p.yBottom, x.xRight + p.xLeft, x.yTop + p.yBottom};
    f.showing = true;
    f.highlighted = s->highlighted == ref.sub;
  }
  f.focused = f.highlighted;
  return f;
}

bool Listed(const AccessibleRef& ref) { return DescribeAccessible(ref).role != Role::None; }

}  // namespace

// Fills in the facts common to all windows first and calls the class's describer last, because
// describers read, replace or clear them: a title bar takes over its frame's text and an icon
// drops its own.
AccessibleFacts DescribeAccessible(const AccessibleRef& ref) {
  if (ref.item >= 0) return DescribeMenuItem(ref);
  AccessibleFacts f;
  Window* w = FindWindow(ref.hwnd);
  if (!w || w->destroying) return f;
  f.text = w->text;
  f.screen = DesktopRect(ref.hwnd);
  f.enabled = (w->style & WS_DISABLED) == 0;
  f.showing = IsShowing(ref.hwnd);
  f.focused = Desk().focus == ref.hwnd;
  DescriberOf(*w)(*w, f);
  return f;
}

// Walks a tree made of windows and menu items: a menu bar's children are its items, an item's
// children are its submenu entries, and a submenu entry has none.
std::vector<AccessibleRef> AccessibleChildren(const AccessibleRef& ref) {
  std::vector<AccessibleRef> out;
  if (ref.item >= 0) {
    const MenuModel* model = ref.sub < 0 ? QueryMenuModel(ref.hwnd) : nullptr;
    const MenuItem* top = model ? model->at(ref.item) : nullptr;
    if (top)
      for (int i = 0; i < static_cast<int>(top->submenu.size()); ++i) out.push_back({ref.hwnd, ref.item, i});
    return out;
  }
  // The desktop handle is mapped to the root window directly, so that top-level windows can be
  // listed as its children.
  Window* w = ref.hwnd == HWND_DESKTOP ? &Desk().desktopRoot : FindWindow(ref.hwnd);
  if (!w) return out;
  if (w->className == ClassKey(WC_MENU) && w->parent != HWND_DESKTOP) {
    if (const MenuModel* model = QueryMenuModel(ref.hwnd))
      for (int i = 0; i < static_cast<int>(model->items().size()); ++i) out.push_back({ref.hwnd, i, -1});
    return out;
  }
  // The order they were made in (a dialog's template order), a frame's
  // controls first and top down: title bar, menu bar, client, as their ids go.
  for (HWND child : w->children) {
    Window* c = Lookup(child);
    if (c && c->visibleFlag() && Listed({child})) out.push_back({child});
  }
  if (w->frame) {
    auto frameControlId = [](const AccessibleRef& r) {
      // Lookup is not checked here because the loop above listed only windows it had found. Ids
      // outside the frame control range sort as 0x10000, above any USHORT and so after the
      // controls, and the stable sort keeps those in creation order.
      USHORT id = Lookup(r.hwnd)->id;
      return id >= FID_SYSMENU && id <= FID_CLIENT ? id : 0x10000;
    };
    std::stable_sort(out.begin(), out.end(), [&](const AccessibleRef& a, const AccessibleRef& b) {
      return frameControlId(a) < frameControlId(b);
    });
  }
  return out;
}

// Climbs one level at a time: {bar, 2, 3} leads to {bar, 2, -1}, then to {bar}, then to the bar's
// parent window. A window that no longer exists has parent 0.
AccessibleRef AccessibleParent(const AccessibleRef& ref) {
  if (ref.sub >= 0) return {ref.hwnd, ref.item, -1};
  if (ref.item >= 0) return {ref.hwnd};
  Window* w = FindWindow(ref.hwnd);
  return {w ? w->parent : 0};
}

bool ActivateAccessible(const AccessibleRef& ref) {
  // Asked from outside (a reader's call, run a moment later): whatever it
  // names must still be there.
  AccessibleFacts f = DescribeAccessible(ref);
  if (f.role == Role::None || !f.enabled) return false;
  if (ref.item >= 0) {
    const MenuModel* model = QueryMenuModel(ref.hwnd);
    const MenuItem* top = model ? model->at(ref.item) : nullptr;
    if (!top) return false;
    // A bar item with a submenu is opened rather than carried out; only items without one, or
    // entries of a submenu, go on to post a command.
    if (ref.sub < 0 && top->hasSubmenu()) {
      OpenMenuBar(ref.hwnd, ref.item, false);
      return true;
    }
    const MenuItem& item = ref.sub < 0 ? *top : top->submenu[static_cast<std::size_t>(ref.sub)];
    if (item.isSeparator()) return false;
    if (MenuSessionActive()) EndMenuSession();
    Window* bar = Lookup(ref.hwnd);
    // The command goes to the bar's owner if that window still exists, otherwise to the top-level
    // window holding the bar.
    HWND owner = bar && Lookup(bar->owner) ? bar->owner : TopLevelOf(ref.hwnd);
    USHORT msg = (item.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (item.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
    // Posted, not sent, so the owner acts on it later, and the result tells only whether the
    // message was queued. If an item has both styles, MIS_SYSCOMMAND wins over MIS_HELP.
    return WinPostMsg(owner, msg, MPFROMSHORT(item.id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  }
  switch (f.role) {
    case Role::PushButton:
    case Role::RadioButton:
    case Role::CheckBox:
      WinSendMsg(ref.hwnd, BM_CLICK, MPVOID, MPVOID);
      return true;
    case Role::Frame:
    case Role::Dialog:
      return WinSetActiveWindow(HWND_DESKTOP, ref.hwnd);
    default:
      return false;
  }
}

// Searches each bar item before its own submenu and returns the first match, so a duplicate id
// finds the earlier item. Separators are passed over even when their id matches, and an unknown id
// gives a default reference.
AccessibleRef AccessibleMenuItem(HWND hwndMenu, USHORT id) {
  const MenuModel* model = QueryMenuModel(hwndMenu);
  if (!model) return {};
  auto items = model->items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i].id == id && !items[i].isSeparator()) return {hwndMenu, i, -1};
    for (int j = 0; j < static_cast<int>(items[i].submenu.size()); ++j)
      if (items[i].submenu[j].id == id && !items[i].submenu[j].isSeparator()) return {hwndMenu, i, j};
  }
  return {};
}

bool FocusAccessible(const AccessibleRef& ref) {
  if (ref.item >= 0) return false;
  AccessibleFacts f = DescribeAccessible(ref);
  // Frames and dialogs are activated instead of focused. This comes before the focusable test
  // because DescribeFrame does not set that flag.
  if (f.role == Role::Frame || f.role == Role::Dialog) return WinSetActiveWindow(HWND_DESKTOP, ref.hwnd);
  return f.focusable && f.enabled && WinSetFocus(HWND_DESKTOP, ref.hwnd);
}

}  // namespace tavro::win
