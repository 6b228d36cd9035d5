// The window tree: the object window and back, destruction, lookups by id.
#include "win_fixture.h"

namespace tavro::wintest {
namespace {

class Tree : public WinTest {};

// The child is a visible strip from y 80 to 100 inside a 200 x 100 parent, so a paint of the whole
// parent has to reach it whenever the two are linked.
TEST_F(Tree, AWindowMovedToTheObjectWindowAndBackKeepsItsHandleAndIsNeverDrawnMeanwhile) {
  HWND parent = logger(HWND_DESKTOP, 0, 0, 200, 100);
  HWND child = logger(parent, 0, 80, 200, 20, WS_VISIBLE, 42);
  drain();
  log().clear();

  ASSERT_TRUE(WinSetParent(child, HWND_OBJECT, FALSE));
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT, FALSE), HWND_OBJECT);
  EXPECT_EQ(WinWindowFromID(parent, 42), 0u) << "no longer the parent's child";
  EXPECT_FALSE(WinIsWindowVisible(child));
  // Both the child and its former parent are invalidated, so a paint that reached the child by
  // either way would show in the log.
  WinInvalidateRect(child, nullptr, TRUE);
  WinInvalidateRect(parent, nullptr, TRUE);
  drain();
  EXPECT_TRUE(log().of(child).empty()) << "an object window's child never paints";
  // It still takes messages.
  WinSendMsg(child, WM_USER, MPVOID, MPVOID);
  EXPECT_TRUE(Matches(log().of(child), {{WM_USER, kSent}}));

  // Drops the WM_USER entry, so the closing table has to account only for what follows the move
  // back.
  log().clear();
  ASSERT_TRUE(WinSetParent(child, parent, FALSE));
  EXPECT_EQ(WinQueryWindow(child, QW_PARENT, FALSE), parent);
  EXPECT_EQ(WinWindowFromID(parent, 42), child);
  EXPECT_TRUE(WinIsWindowVisible(child));
  WinInvalidateRect(parent, nullptr, TRUE);
  drain();
  // Only the parent was invalidated, so this one paint shows that the parent's damage covers the
  // child again.
  EXPECT_TRUE(Matches(log().of(child), {{WM_PAINT, kPosted}}));
}

// With b already a child of a, putting a under b would close a loop in the tree. Passing a as its
// own parent is the shortest such loop, and after both refusals a must still hang from the
// desktop.
TEST_F(Tree, SetParentRefusesToMakeAWindowItsOwnDescendant) {
  HWND a = logger(HWND_DESKTOP, 0, 0, 100, 100);
  HWND b = logger(a, 0, 0, 50, 50);
  EXPECT_FALSE(WinSetParent(a, b, FALSE));
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_PARAMETER));
  EXPECT_FALSE(WinSetParent(a, a, FALSE));
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT, FALSE), HWND_DESKTOP);
}

TEST_F(Tree, ATopLevelWindowHasANativeWindowAndChildrenDrawIntoIt) {
  HWND top = logger(HWND_DESKTOP, 10, 20, 200, 100);
  HWND child = logger(top, 5, 5, 50, 50);
  // Two windows exist but only one native window, since the child has none of its own.
  ASSERT_EQ(dev().windows().size(), 1u);
  auto* state = dev().state(dev().windows()[0]);
  ASSERT_NE(state, nullptr);
  // The rectangle holds edges, not sizes: 10 + 200 = 210 and 20 + 100 = 120.
  EXPECT_EQ(state->rect, (Rect{10, 20, 210, 120}));
  EXPECT_TRUE(state->visible);
  // Re-parenting to the desktop gives it a native window of its own.
  ASSERT_TRUE(WinSetParent(child, HWND_DESKTOP, FALSE));
  EXPECT_EQ(dev().windows().size(), 2u);
  ASSERT_TRUE(WinSetParent(child, top, FALSE));
  EXPECT_EQ(dev().windows().size(), 1u);
  // A move of the top-level window moves its native window.
  WinSetWindowPos(top, 0, 100, 200, 0, 0, SWP_MOVE);
  // With SWP_MOVE alone the zero width and height are ignored, so the size stays 200 x 100 and the
  // far edges become 100 + 200 and 200 + 100. Index 0 is the top window's here because the child's
  // native window is gone again.
  EXPECT_EQ(dev().state(dev().windows()[0])->rect, (Rect{100, 200, 300, 300}));
}

TEST_F(Tree, DestroyingAWindowDestroysItsChildrenFirstAndMakesEveryHandleStale) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 100, 100);
  HWND mid = logger(top, 0, 0, 50, 50);
  HWND leaf = logger(mid, 0, 0, 10, 10);
  // The leaf goes down with a timer still running, and the exact table below allows no message
  // besides the three WM_DESTROY.
  WinStartTimer(hab, leaf, 1, 10);
  log().clear();
  ASSERT_TRUE(WinDestroyWindow(top));
  // The deepest window comes first, and each entry names its window, so the order is checked as
  // well as the count. Without kParams the two zeros are not compared.
  EXPECT_TRUE(Matches(log().seen(), {{WM_DESTROY, kSent, 0, 0, leaf},
                                     {WM_DESTROY, kSent, 0, 0, mid},
                                     {WM_DESTROY, kSent, 0, 0, top}}));
  for (HWND h : {top, mid, leaf}) {
    EXPECT_FALSE(WinIsWindow(hab, h));
    // Destroying a window a second time must fail with an error, including for mid and leaf, which
    // were never destroyed by a call of their own.
    EXPECT_FALSE(WinDestroyWindow(h));
    EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_INVALID_HWND));
  }
  EXPECT_TRUE(dev().windows().empty());
  // A new window in the freed slot does not answer to the old handle.
  HWND again = logger(HWND_DESKTOP, 0, 0, 10, 10);
  EXPECT_NE(again, top);
  EXPECT_FALSE(WinIsWindow(hab, top));
}

TEST_F(Tree, QueryWindowWalksParentOwnerAndSiblings) {
  HWND top = logger(HWND_DESKTOP, 0, 0, 100, 100);
  HWND a = logger(top, 0, 0, 10, 10, WS_VISIBLE, 1, top);
  HWND b = logger(top, 0, 0, 10, 10, WS_VISIBLE, 2);  // created later: on top
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT, FALSE), top);
  EXPECT_EQ(WinQueryWindow(a, QW_OWNER, FALSE), top);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP, FALSE), b);
  EXPECT_EQ(WinQueryWindow(top, QW_BOTTOM, FALSE), a);
  // QW_NEXT goes down the stack and QW_PREV goes up, so with b above a each finds the other.
  EXPECT_EQ(WinQueryWindow(b, QW_NEXT, FALSE), a);
  EXPECT_EQ(WinQueryWindow(a, QW_PREV, FALSE), b);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT, FALSE), 0u);
  EXPECT_EQ(WinWindowFromID(top, 2), b);
  // Stacking a at the top.
  WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  EXPECT_EQ(WinQueryWindow(top, QW_TOP, FALSE), a);
}

TEST_F(Tree, MapWindowPointsAndWindowFromPointAgree) {
  HWND top = logger(HWND_DESKTOP, 100, 200, 300, 300);
  HWND child = logger(top, 10, 20, 100, 100);
  POINTL p{5, 6};
  ASSERT_TRUE(WinMapWindowPoints(child, HWND_DESKTOP, &p, 1));
  // Each level adds its origin: 5 + 10 + 100 = 115 and 6 + 20 + 200 = 226.
  EXPECT_EQ(p.x, 115);
  EXPECT_EQ(p.y, 226);
  // The same desktop point gives the child when descendants are searched and top when only the
  // desktop's immediate children are.
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &p, TRUE, FALSE), child);
  EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &p, FALSE, FALSE), top);
  ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, top, &p, 1));
  // The point is converted in place, so this starts from (115, 226) and takes off top's origin
  // (100, 200).
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 26);
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(child, &r));
  // A window's rectangle is in its own coordinates, so it starts at 0 whatever the position, and
  // xRight equals the width.
  EXPECT_EQ(r.xLeft, 0);
  EXPECT_EQ(r.xRight, 100);
}

}  // namespace
}  // namespace tavro::wintest
