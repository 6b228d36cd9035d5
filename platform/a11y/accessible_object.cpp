// The program's accessibles on the bus: every object path below
// /org/a11y/atspi/accessible answers the interfaces its role calls for
// (Accessible, Component, Action, Text, Value; Application for the root),
// their methods and their properties. Facts come from the window core at
// the moment of asking, so nothing is cached that could go stale.
#include <errno.h>  // program_invocation_short_name

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/a11y/atspi_constants.h"
#include "platform/a11y/bridge.h"
#include "platform/win/desktop.h"

namespace tavro::a11y {

namespace {

using win::AccessibleFacts;
using win::AccessibleRef;
using win::AccessibleRole;
using namespace atspi;

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// One call being answered.
struct Call {
  // Held by reference, like everything a Call points to, so a Call is good only while
  // HandleObjectCall runs. Work put off with later() has to copy what it needs, usually the ref.
  Bridge& bridge;
  const SdBusLibrary* sd;
  // The incoming call. Methods read their arguments from it in signature order, and strings read
  // this way point into the message, so they last no longer than it does.
  sd_bus_message* m;
  AccessibleRef ref;
  // Taken once by HandleObjectCall before dispatch, so one answer is built from one snapshot. For
  // the root it stays default-initialized, which is why the helpers test root before they look at
  // the facts.
  AccessibleFacts facts;
  bool root;
};

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a role is added. None and any value outside the list fall through to unknown.
std::uint32_t RoleOf(AccessibleRole r) {
  switch (r) {
    case AccessibleRole::Frame: return kRoleFrame;
    case AccessibleRole::Dialog: return kRoleDialog;
    case AccessibleRole::TitleBar: return kRoleTitleBar;
    case AccessibleRole::MenuBar: return kRoleMenuBar;
    case AccessibleRole::Menu: return kRoleMenu;
    case AccessibleRole::MenuItem: return kRoleMenuItem;
    case AccessibleRole::CheckMenuItem: return kRoleCheckMenuItem;
    case AccessibleRole::Separator: return kRoleSeparator;
    case AccessibleRole::PushButton: return kRolePushButton;
    case AccessibleRole::RadioButton: return kRoleRadioButton;
    case AccessibleRole::CheckBox: return kRoleCheckBox;
    case AccessibleRole::GroupBox: return kRolePanel;
    case AccessibleRole::Label: return kRoleLabel;
    case AccessibleRole::Icon: return kRoleIcon;
    case AccessibleRole::ScrollBar: return kRoleScrollBar;
    case AccessibleRole::None: break;
  }
  return kRoleUnknown;
}

// Keyed by the protocol's role number rather than by AccessibleRole, because the application role
// exists only on that side: Role() gives it to the root, which has no facts. A role added to
// RoleOf needs its name here too, or readers hear "unknown".
const char* RoleName(std::uint32_t role) {
  switch (role) {
    case kRoleApplication: return "application";
    case kRoleFrame: return "frame";
    case kRoleDialog: return "dialog";
    case kRoleTitleBar: return "title bar";
    case kRoleMenuBar: return "menu bar";
    case kRoleMenu: return "menu";
    case kRoleMenuItem: return "menu item";
    case kRoleCheckMenuItem: return "check menu item";
    case kRoleSeparator: return "separator";
    case kRolePushButton: return "push button";
    case kRoleRadioButton: return "radio button";
    case kRoleCheckBox: return "check box";
    case kRolePanel: return "panel";
    case kRoleLabel: return "label";
    case kRoleIcon: return "icon";
    case kRoleScrollBar: return "scroll bar";
    default: return "unknown";
  }
}

std::uint32_t Role(const Call& c) { return c.root ? kRoleApplication : RoleOf(c.facts.role); }

// What the object does when a reader asks it to act, "" for nothing.
const char* ActionName(const Call& c) {
  // The result is never null; callers test its first character to learn whether there is an
  // action. Interfaces, NActions, GetActions and DoAction all hang on this one switch, so a role
  // added here gains the whole Action interface.
  switch (c.facts.role) {
    case AccessibleRole::PushButton: return "press";
    case AccessibleRole::RadioButton:
    case AccessibleRole::CheckBox: return "toggle";
    case AccessibleRole::MenuItem:
    case AccessibleRole::CheckMenuItem:
    case AccessibleRole::Menu: return "activate";
    default: return "";
  }
}

bool HasText(const Call& c) {
  return c.facts.role == AccessibleRole::Label || c.facts.role == AccessibleRole::TitleBar;
}

// This list is what the object advertises, while the dispatch in HandleObjectCall decides what is
// answered. An interface added to one has to be added to the other.
std::vector<const char*> Interfaces(const Call& c) {
  if (c.root) return {kAccessible, kApplication};
  std::vector<const char*> out{kAccessible, kComponent};
  if (*ActionName(c)) out.push_back(kAction);
  if (HasText(c)) out.push_back(kText);
  if (c.facts.hasValue) out.push_back(kValue);
  return out;
}

std::string Name(const Call& c) {
  if (c.root) return program_invocation_short_name;
  return AccessibleName(c.facts.text);
}

// Joins the mnemonic and the accelerator with a semicolon and leaves the semicolon out when either
// is missing: "a" and "F3" give "a;F3", "F3" alone gives "F3", and neither gives an empty string.
std::string KeyBinding(const Call& c) {
  std::string b = MnemonicBinding(c.facts.text);
  if (c.facts.accelerator.empty()) return b;
  if (!b.empty()) b.push_back(';');
  b.append(AccessibleName(c.facts.accelerator));
  return b;
}

std::vector<std::uint32_t> States(const Call& c) {
  std::vector<std::uint32_t> s;
  // The root has no window facts to report; AppendStates then sends two zero words.
  if (c.root) return s;
  const AccessibleFacts& f = c.facts;
  auto add = [&](bool on, std::uint32_t state) {
    if (on) s.push_back(state);
  };
  // One fact can feed two states: enabled sets both enabled and sensitive, and showing sets both
  // visible and showing. The protocol keeps these apart, the window core does not.
  add(f.enabled, kStateEnabled);
  add(f.enabled, kStateSensitive);
  add(f.showing, kStateVisible);
  add(f.showing, kStateShowing);
  add(f.focusable, kStateFocusable);
  add(f.focused, kStateFocused);
  add(f.checked, kStateChecked);
  add(f.isDefault, kStateIsDefault);
  add(f.active, kStateActive);
  add(f.modal, kStateModal);
  add(f.iconified, kStateIconified);
  // Being expandable belongs to the role and being expanded to the moment, so a closed menu still
  // tells the reader that it can open. Checkable and checked are split in the same way below.
  add(f.role == AccessibleRole::Menu, kStateExpandable);
  add(f.expanded, kStateExpanded);
  add(f.highlighted, kStateSelected);
  add(f.role == AccessibleRole::RadioButton || f.role == AccessibleRole::CheckBox ||
          f.role == AccessibleRole::CheckMenuItem,
      kStateCheckable);
  return s;
}

// AT-SPI's state set: two 32-bit words of bits.
void AppendStates(const Call& c, sd_bus_message* r) {
  std::uint32_t words[2] = {0, 0};
  // State s becomes bit s % 32 of word s / 32: state 33, for example, is bit 1 of the second word.
  // State numbers must stay below 64, the size of the array.
  for (std::uint32_t s : States(c)) words[s / 32] |= 1u << (s % 32);
  c.sd->append(r, "au", 2, words[0], words[1]);
}

void AppendRef(const Call& c, sd_bus_message* r, const AccessibleRef& ref) {
  std::string path = PathOf(ref);
  // A reference is a bus name and a path together; with our unique name in it, the reader can send
  // its next call straight to this object. The append copies both strings, so the local path may
  // die afterwards.
  c.sd->append(r, "(so)", c.bridge.uniqueName().c_str(), path.c_str());
}

void AppendParent(const Call& c, sd_bus_message* r) {
  if (c.root) {
    // The root's parent lives in another process, the registry's desktop. Until the bridge knows
    // its name and path, the well-known registry name and the root path stand in, each on its own.
    const std::string& name = c.bridge.desktopName();
    const std::string& path = c.bridge.desktopPath();
    c.sd->append(r, "(so)", name.empty() ? "org.a11y.atspi.Registry" : name.c_str(),
                 path.empty() ? kRootPath : path.c_str());
    return;
  }
  AccessibleRef p = win::AccessibleParent(c.ref);
  // A parent that is the desktop itself is our application root, so it is answered before the
  // window lookup below.
  if (p.hwnd == HWND_DESKTOP && p.item < 0) return AppendRef(c, r, {HWND_DESKTOP});
  // A parent window that no longer exists is answered with the empty name and the null path, the
  // protocol's way of saying "no object". The cast drops the append's result so that the void
  // function can return the expression.
  if (!win::FindWindow(p.hwnd)) return void(c.sd->append(r, "(so)", "", kNullPath));
  AppendRef(c, r, p);
}

std::vector<AccessibleRef> Children(const Call& c) { return win::AccessibleChildren(c.ref); }

// The position comes from the same list that GetChildren and GetChildAtIndex use on the parent, so
// the three agree. The answer is -1 for the root and for an object its parent does not list.
int IndexInParent(const Call& c) {
  if (c.root) return -1;
  auto siblings = win::AccessibleChildren(win::AccessibleParent(c.ref));
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == c.ref) return static_cast<int>(i);
  return -1;
}

// Extents in the protocol's convention: y down from the top of the screen,
// or of the window the object is in.
void Extents(const Call& c, std::uint32_t coords, int& x, int& y, int& w, int& h) {
  Rect r = c.facts.screen;
  // Returning here also skips the window offset below, which would otherwise turn "nowhere" into a
  // negative position.
  if (r.empty()) {  // an item of a closed pulldown is nowhere
    x = y = w = h = 0;
    return;
  }
  int screenTop = win::Desk().desktopRoot.rect.height();
  x = r.xLeft;
  // Window coordinates grow upwards from the bottom of the screen, so the top edge has to be
  // flipped. On a screen 1080 high, a rectangle with yTop 1000 starts at y = 80.
  y = screenTop - r.yTop;
  w = r.width();
  h = r.height();
  // Any coordinate type other than kScreen is taken as relative to the top-level window.
  // Continuing the example, a window with yTop 1040 starts at 40 from the top, so the object's y
  // becomes 80 - 40 = 40.
  if (coords != kScreen && c.ref.hwnd) {
    Rect top = win::DescribeAccessible({win::TopLevelOf(c.ref.hwnd)}).screen;
    x -= top.xLeft;
    y -= screenTop - top.yTop;
  }
}

// A label's text as its window says it when asked, which may be more than
// the name it stored: the face adds the second, so a reader has it on
// request while the name (and its event) changes once a minute.
std::string AskedText(const Call& c) {
  // Room to spare: the face's text may grow between the two questions.
  SHORT cch = WinQueryWindowTextLength(c.ref.hwnd);
  // The buffer size counts the terminating null: a reported length of 20 gives 52 bytes, room for
  // 51 bytes of text.
  std::string text(static_cast<std::size_t>(cch) + 32, '\0');
  // The inner call fills the whole buffer and returns the length copied; the resize then cuts off
  // the unused nulls, which would otherwise count as characters and make the text differ from the
  // name.
  text.resize(static_cast<std::size_t>(WinQueryWindowText(c.ref.hwnd, static_cast<SHORT>(text.size()), text.data())));
  return AccessibleName(text);
}

std::string Text(const Call& c) {
  // Only a label that is a window of its own can be asked. A label that is an item of a window,
  // and a title bar, give their name; roles without text give an empty string.
  if (c.facts.role == AccessibleRole::Label && c.ref.item < 0) return AskedText(c);
  return HasText(c) ? Name(c) : std::string();
}

// What the text says beyond the name, if anything.
std::string Description(const Call& c) {
  if (c.root || c.facts.role != AccessibleRole::Label) return {};
  std::string text = Text(c);
  // Repeating the name would make a reader say it twice, so the description is empty unless the
  // window's answer differs from the stored name.
  return text == Name(c) ? std::string() : text;
}

// Offsets are in characters.
std::size_t Utf8Offset(const std::string& s, int chars) {
  // Turns a character count into a byte offset by stepping over a lead byte and then its
  // continuation bytes (10xxxxxx). In "é5", bytes C3 A9 35, one character ends at offset 2 and two
  // at 3; a count past the end gives the string's size.
  std::size_t i = 0;
  for (int n = 0; i < s.size() && n < chars; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}
int CharCount(const std::string& s) {
  int n = 0;
  // Counts the bytes that are not continuation bytes, one for each character: "é5" has three bytes
  // and counts 2.
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}
std::string Slice(const std::string& s, int start, int end) {
  int count = CharCount(s);
  // The range is half open, and a negative end means the end of the text. Slice("é5", 1, -1) sets
  // end to 2, finds byte offsets 2 and 3 and returns "5". An empty or reversed range gives an
  // empty string.
  if (end < 0 || end > count) end = count;
  if (start < 0) start = 0;
  if (start >= end) return {};
  std::size_t a = Utf8Offset(s, start), b = Utf8Offset(s, end);
  return s.substr(a, b - a);
}

// A property's value as a variant; false when the interface has no such.
bool AppendProperty(Call& c, sd_bus_message* r, const char* iface, const char* name) {
  const SdBusLibrary* sd = c.sd;
  auto is = [&](const char* i, const char* n) { return !std::strcmp(iface, i) && !std::strcmp(name, n); };
  // An unknown name must return false with nothing appended: GetAll then writes a substitute value
  // into the same open entry, and Get turns the false into an error reply.
  if (is(kAccessible, "Name")) return sd->append(r, "v", "s", Name(c).c_str()) >= 0;
  if (is(kAccessible, "Description")) return sd->append(r, "v", "s", Description(c).c_str()) >= 0;
  if (is(kAccessible, "HelpText") || is(kAccessible, "AccessibleId"))
    return sd->append(r, "v", "s", "") >= 0;
  if (is(kAccessible, "Locale")) return sd->append(r, "v", "s", "") >= 0;
  if (is(kAccessible, "ChildCount")) return sd->append(r, "v", "i", static_cast<int>(Children(c).size())) >= 0;
  if (is(kAccessible, "Parent")) {
    // The variant is opened by hand because AppendParent writes its structure along several
    // branches; each of them must append exactly one "(so)" to match the signature given here.
    sd->open(r, 'v', "(so)");
    AppendParent(c, r);
    return sd->close(r) >= 0;
  }
  if (c.root) {
    if (is(kApplication, "ToolkitName")) return sd->append(r, "v", "s", "Tavro PM") >= 0;
    if (is(kApplication, "Version")) return sd->append(r, "v", "s", "1.0") >= 0;
    if (is(kApplication, "AtspiVersion")) return sd->append(r, "v", "s", "2.1") >= 0;
    // The number last written through Set, which Properties accepts for the root.
    if (is(kApplication, "Id")) return sd->append(r, "v", "i", c.bridge.applicationId) >= 0;
  }
  if (is(kAction, "NActions")) return sd->append(r, "v", "i", *ActionName(c) ? 1 : 0) >= 0;
  if (is(kText, "CharacterCount")) return sd->append(r, "v", "i", CharCount(Text(c))) >= 0;
  if (is(kText, "CaretOffset")) return sd->append(r, "v", "i", 0) >= 0;
  // Without a value these names fall through to false, so Get answers with an error instead of an
  // invented number.
  if (c.facts.hasValue) {
    if (is(kValue, "CurrentValue")) return sd->append(r, "v", "d", static_cast<double>(c.facts.value)) >= 0;
    if (is(kValue, "MinimumValue")) return sd->append(r, "v", "d", static_cast<double>(c.facts.minimum)) >= 0;
    if (is(kValue, "MaximumValue")) return sd->append(r, "v", "d", static_cast<double>(c.facts.maximum)) >= 0;
    if (is(kValue, "MinimumIncrement")) return sd->append(r, "v", "d", 1.0) >= 0;
    if (is(kValue, "Text")) return sd->append(r, "v", "s", std::to_string(c.facts.value).c_str()) >= 0;
  }
  return false;
}

// The names GetAll lists for an interface. A new property needs both a branch in AppendProperty
// and a row here; without the row it answers Get but stays out of GetAll, as HelpText does.
constexpr const char* kPropertyNames[][2] = {
    {kAccessible, "Name"},       {kAccessible, "Description"},  {kAccessible, "Parent"},
    {kAccessible, "ChildCount"}, {kAccessible, "Locale"},       {kAccessible, "AccessibleId"},
    {kApplication, "ToolkitName"}, {kApplication, "Version"},   {kApplication, "AtspiVersion"},
    {kApplication, "Id"},        {kAction, "NActions"},         {kText, "CharacterCount"},
    {kText, "CaretOffset"},      {kValue, "CurrentValue"},      {kValue, "MinimumValue"},
    {kValue, "MaximumValue"},    {kValue, "MinimumIncrement"},  {kValue, "Text"},
};

int Properties(Call& c, sd_bus_message* r, const char* member) {
  const SdBusLibrary* sd = c.sd;
  const char* iface = nullptr;
  const char* name = nullptr;
  if (!std::strcmp(member, "Get")) {
    // HandleObjectCall treats zero and negative results alike: the half-built reply is dropped and
    // an error is sent.
    if (sd->read(c.m, "ss", &iface, &name) < 0) return -EINVAL;
    return AppendProperty(c, r, iface, name) ? 1 : 0;
  }
  if (!std::strcmp(member, "GetAll")) {
    if (sd->read(c.m, "s", &iface) < 0) return -EINVAL;
    sd->open(r, 'a', "{sv}");
    for (const auto& p : kPropertyNames) {
      // An interface without rows, such as Component, yields an empty dictionary rather than an
      // error.
      if (std::strcmp(p[0], iface) != 0) continue;
      sd_bus_message* probe = r;
      sd->open(probe, 'e', "sv");
      sd->append(probe, "s", p[1]);
      // The key is already in the entry, and a dictionary entry without a value would spoil the
      // whole message. This happens for Value on an object that has none, and for Application on
      // anything but the root.
      if (!AppendProperty(c, probe, iface, p[1])) sd->append(probe, "v", "s", "");
      sd->close(probe);
    }
    sd->close(r);
    return 1;
  }
  if (!std::strcmp(member, "Set")) {
    if (sd->read(c.m, "ss", &iface, &name) < 0) return -EINVAL;
    // The application id on the root is the one writable property; setting anything else is
    // answered with an error.
    if (c.root && !std::strcmp(iface, kApplication) && !std::strcmp(name, "Id")) {
      int id = 0;
      if (sd->read(c.m, "v", "i", &id) >= 0) c.bridge.applicationId = id;
      return 1;
    }
    return 0;
  }
  return 0;
}

int AccessibleMethod(Call& c, sd_bus_message* r, const char* member) {
  const SdBusLibrary* sd = c.sd;
  auto is = [&](const char* n) { return !std::strcmp(member, n); };
  if (is("GetRole")) return sd->append(r, "u", Role(c)) >= 0;
  if (is("GetRoleName") || is("GetLocalizedRoleName")) return sd->append(r, "s", RoleName(Role(c))) >= 0;
  // AppendStates returns nothing, so the comma supplies the 1 that marks the call as handled. The
  // lines below that end in a comma and 1 do the same.
  if (is("GetState")) return AppendStates(c, r), 1;
  if (is("GetIndexInParent")) return sd->append(r, "i", IndexInParent(c)) >= 0;
  if (is("GetAttributes")) return sd->append(r, "a{ss}", 1, "toolkit", "Tavro PM") >= 0;
  if (is("GetApplication")) return AppendRef(c, r, {HWND_DESKTOP}), 1;
  if (is("GetRelationSet")) return sd->append(r, "a(ua(so))", 0) >= 0;
  if (is("GetInterfaces")) {
    sd->open(r, 'a', "s");
    for (const char* i : Interfaces(c)) sd->append(r, "s", i);
    return sd->close(r) >= 0;
  }
  if (is("GetChildren")) {
    sd->open(r, 'a', "(so)");
    for (const AccessibleRef& child : Children(c)) AppendRef(c, r, child);
    return sd->close(r) >= 0;
  }
  if (is("GetChildAtIndex")) {
    int i = 0;
    sd->read(c.m, "i", &i);
    auto children = Children(c);
    // An index outside the list is a normal answer, the null reference, and not an error; the list
    // may have shrunk since the reader asked for the count.
    if (i < 0 || i >= static_cast<int>(children.size())) return sd->append(r, "(so)", "", kNullPath) >= 0;
    return AppendRef(c, r, children[static_cast<std::size_t>(i)]), 1;
  }
  return 0;
}

int ComponentMethod(Call& c, sd_bus_message* r, const char* member) {
  const SdBusLibrary* sd = c.sd;
  auto is = [&](const char* n) { return !std::strcmp(member, n); };
  int x, y, w, h;
  std::uint32_t coords = kScreen;
  if (is("GetExtents")) {
    sd->read(c.m, "u", &coords);
    Extents(c, coords, x, y, w, h);
    return sd->append(r, "(iiii)", x, y, w, h) >= 0;
  }
  if (is("GetPosition")) {
    sd->read(c.m, "u", &coords);
    Extents(c, coords, x, y, w, h);
    return sd->append(r, "ii", x, y) >= 0;
  }
  if (is("GetSize")) {
    Extents(c, kScreen, x, y, w, h);
    return sd->append(r, "ii", w, h) >= 0;
  }
  if (is("Contains")) {
    int px = 0, py = 0;
    sd->read(c.m, "iiu", &px, &py, &coords);
    Extents(c, coords, x, y, w, h);
    // The right and bottom edges are outside, so neighbours never both claim a pixel. An object
    // that is nowhere has zero width and height and contains no point.
    return sd->append(r, "b", px >= x && py >= y && px < x + w && py < y + h) >= 0;
  }
  if (is("GetAccessibleAtPoint")) return sd->append(r, "(so)", "", kNullPath) >= 0;
  if (is("GetLayer")) return sd->append(r, "u", c.facts.role == AccessibleRole::Frame ||
                                                        c.facts.role == AccessibleRole::Dialog
                                                    ? 7u
                                                    : 3u) >= 0;  // window, widget
  if (is("GetMDIZOrder")) return sd->append(r, "n", static_cast<std::int16_t>(-1)) >= 0;
  if (is("GetAlpha")) return sd->append(r, "d", 1.0) >= 0;
  if (is("GrabFocus")) {
    AccessibleRef ref = c.ref;
    // The lambda copies the ref because the Call is gone by the time it runs. The reply therefore
    // says whether the object is enabled, not whether the focus arrived.
    c.bridge.later([ref] { win::FocusAccessible(ref); });
    return sd->append(r, "b", c.facts.enabled) >= 0;
  }
  return 0;
}

int ActionMethod(Call& c, sd_bus_message* r, const char* member) {
  const SdBusLibrary* sd = c.sd;
  auto is = [&](const char* n) { return !std::strcmp(member, n); };
  const char* action = ActionName(c);
  if (is("GetActions")) {
    sd->open(r, 'a', "(sss)");
    // An object that does nothing still gets a valid reply, the empty array.
    if (*action) sd->append(r, "(sss)", action, "", KeyBinding(c).c_str());
    return sd->close(r) >= 0;
  }
  int index = 0;
  // The comma makes the argument be read before the index is tested. An object has at most one
  // action, number 0; any other index is answered with an empty string.
  if (is("GetName") || is("GetLocalizedName")) return sd->read(c.m, "i", &index), sd->append(r, "s", index == 0 ? action : "") >= 0;
  if (is("GetDescription")) return sd->read(c.m, "i", &index), sd->append(r, "s", "") >= 0;
  if (is("GetKeyBinding")) return sd->read(c.m, "i", &index), sd->append(r, "s", index == 0 ? KeyBinding(c).c_str() : "") >= 0;
  if (is("DoAction")) {
    sd->read(c.m, "i", &index);
    // All three must hold: the one valid index, a role that has an action, and an enabled object.
    // Otherwise the reader is told false and nothing is queued.
    bool can = index == 0 && *action && c.facts.enabled;
    // Answered first: the action may run a dialog's loop.
    AccessibleRef ref = c.ref;
    if (can) c.bridge.later([ref] { win::ActivateAccessible(ref); });
    return sd->append(r, "b", can) >= 0;
  }
  return 0;
}

int TextMethod(Call& c, sd_bus_message* r, const char* member) {
  const SdBusLibrary* sd = c.sd;
  auto is = [&](const char* n) { return !std::strcmp(member, n); };
  // Fetched once for each call, so that the text and its count belong together even when a label's
  // text changes from one question to the next.
  std::string text = Text(c);
  int count = CharCount(text);
  if (is("GetText")) {
    int start = 0, end = -1;
    sd->read(c.m, "ii", &start, &end);
    return sd->append(r, "s", Slice(text, start, end).c_str()) >= 0;
  }
  if (is("GetCharacterAtOffset")) {
    int at = 0;
    sd->read(c.m, "i", &at);
    // An offset at or past the end gives an empty slice, and the code point stays 0.
    std::string ch = Slice(text, at, at + 1);
    // The character's code point.
    int cp = 0;
    if (!ch.empty()) {
      unsigned char b0 = static_cast<unsigned char>(ch[0]);
      // The first byte tells the length n, and the mask 0x7F >> n keeps its payload bits. For "é",
      // C3 A9: n is 2, C3 & 1F is 3, and the loop adds the low six bits of A9, 3 * 64 + 0x29 =
      // 0xE9.
      int n = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
      cp = n == 1 ? b0 : b0 & (0x7F >> n);
      for (int i = 1; i < n && i < static_cast<int>(ch.size()); ++i) cp = (cp << 6) | (ch[i] & 0x3F);
    }
    return sd->append(r, "i", cp) >= 0;
  }
  // The offset and the granularity in the request are not read; whatever they are, the range is 0
  // to count.
  if (is("GetStringAtOffset") || is("GetTextAtOffset")) {
    // The whole text stands as its one line, word and sentence.
    return sd->append(r, "sii", text.c_str(), 0, count) >= 0;
  }
  if (is("GetNSelections")) return sd->append(r, "i", 0) >= 0;
  if (is("GetCaretOffset")) return sd->append(r, "i", 0) >= 0;
  // One run with no attributes that covers the whole text, from 0 to count.
  if (is("GetAttributeRun")) return sd->append(r, "a{ss}ii", 0, 0, count) >= 0;
  if (is("GetDefaultAttributes") || is("GetDefaultAttributeSet") || is("GetAttributes"))
    return sd->append(r, "a{ss}", 0) >= 0;
  return 0;
}

int ApplicationMethod(Call& c, sd_bus_message* r, const char* member) {
  if (!std::strcmp(member, "GetLocale")) return c.sd->append(r, "s", "") >= 0;
  if (!std::strcmp(member, "GetApplicationBusAddress")) return c.sd->append(r, "s", "") >= 0;
  return 0;
}

}  // namespace

int HandleCacheCall(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto& bridge = *static_cast<Bridge*>(userdata);
  const SdBusLibrary* sd = bridge.sd();
  const char* member = sd->member(m);
  if (!member || std::strcmp(member, "GetItems") != 0) return 0;
  sd_bus_message* reply = nullptr;
  if (sd->newReturn(m, &reply) < 0) return 0;
  // An empty array is a valid cache, and it leaves readers to ask each object, which suits answers
  // that are made afresh for every call.
  sd->append(reply, "a((so)(so)(so)iiassusau)", 0);
  // Sending takes its own reference to the message, so ours is released right after. The null
  // pointer means that no serial number is wanted back.
  sd->send(bridge.accessibilityBus(), reply, nullptr);
  sd->unref(reply);
  return 1;
}

int HandleObjectCall(sd_bus_message* m, void* userdata, sd_bus_error*) {
  auto& bridge = *static_cast<Bridge*>(userdata);
  const SdBusLibrary* sd = bridge.sd();
  std::uint8_t type = 0;
  // Returning 0 tells sd-bus that the message was not handled here, so signals and replies, and
  // paths that name no object of ours, pass on.
  if (sd->type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) return 0;
  AccessibleRef ref;
  if (!RefOfPath(sd->path(m), ref)) return 0;
  bool root = ref.hwnd == HWND_DESKTOP && ref.item < 0;
  Call c{bridge, sd, m, ref, {}, root};
  if (!root) {
    c.facts = win::DescribeAccessible(ref);
    // A reader may hold a path long after its window was destroyed; the role None is how the
    // window core says so. The error lets the reader drop the object.
    if (c.facts.role == AccessibleRole::None) {
      sd_bus_error e{"org.freedesktop.DBus.Error.UnknownObject", "The object is gone.", 0};
      return sd->replyError(m, &e), 1;
    }
  }
  const char* iface = sd->interface(m);
  const char* member = sd->member(m);
  if (!iface || !member) return 0;
  sd_bus_message* reply = nullptr;
  if (sd->newReturn(m, &reply) < 0) return 0;
  int handled = 0;
  // The root answers Properties, Accessible and Application; other objects answer Properties and
  // everything but Application. An interface that matches no branch leaves handled at 0.
  if (!std::strcmp(iface, kProperties)) handled = Properties(c, reply, member);
  else if (!std::strcmp(iface, kAccessible)) handled = AccessibleMethod(c, reply, member);
  else if (!std::strcmp(iface, kComponent) && !root) handled = ComponentMethod(c, reply, member);
  else if (!std::strcmp(iface, kAction) && !root) handled = ActionMethod(c, reply, member);
  else if (!std::strcmp(iface, kText) && !root) handled = TextMethod(c, reply, member);
  else if (!std::strcmp(iface, kApplication) && root) handled = ApplicationMethod(c, reply, member);
  // The reply was created before dispatch, so a method may fail after appending part of its
  // answer: such a reply is never sent, only released below. Either way the caller gets exactly
  // one answer, hence the final 1.
  if (handled > 0) {
    sd->send(bridge.accessibilityBus(), reply, nullptr);
  } else {
    sd_bus_error e{"org.freedesktop.DBus.Error.UnknownMethod", "No such method or property.", 0};
    sd->replyError(m, &e);
  }
  sd->unref(reply);
  return 1;
}

}  // namespace tavro::a11y
