// The desktop's own icons, the ones message boxes show: a question, a
// warning, a note and an error. Each is a shape in one colour with a mark
// in the other, drawn here rather than loaded, so that every program has
// them whatever its resources hold. Their colours are ones of the default
// colour table, so that they show as they are drawn.
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/res/pointers.h"
#include "pm/win.h"

namespace tavro::res {

namespace {

constexpr int kSize = 32;

// Marks, '#' inked, top row first; each is centred on the shape.
constexpr std::string_view kQuestionMark[] = {
    "..######..", ".########.", "###....###", "###....###", "......###.", ".....###..", "....###...",
    "....###...", "....###...", "..........", "....###...", "....###...", "....###...",
};
constexpr std::string_view kExclamationMark[] = {
    "###", "###", "###", "###", "###", "###", "###", "###", "...", "###", "###",
};
constexpr std::string_view kInformationMark[] = {
    ".###.", ".###.", ".....", "####.", ".###.", ".###.", ".###.", ".###.", ".###.", ".###.", "#####",
};
constexpr std::string_view kErrorMark[] = {
    "##.......##", "###.....###", ".###...###.", "..###.###..", "...#####...", "....###....",
    "...#####...", "..###.###..", ".###...###.", "###.....###", "##.......##",
};

enum class Shape { Disc, Triangle };

struct Look {
  Shape shape;
  std::uint32_t shapeColor;  // colour 1
  std::uint32_t markColor;   // colour 0, also the triangle's outline
  std::span<const std::string_view> mark;
  int markCentreY;  // top-down row the mark is centred on
};

bool InDisc(int x, int y) {
  int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
  return dx * dx + dy * dy <= (kSize - 1) * (kSize - 1);
}

// A triangle standing on its base, point up; `inset` pels inside its edge.
bool InTriangle(int x, int y, int inset) {
  int top = 1 + inset, bottom = kSize - 2 - inset;
  if (y < top || y > bottom) return false;
  int half = (y - 1) / 2 + 1 - inset;  // grows one pel every two rows
  return std::abs(2 * x + 1 - kSize) <= 2 * half;
}

Icon Draw(const Look& look) {
  Icon icon = Icon::Blank(kSize, kSize);
  icon.colors = {look.markColor, look.shapeColor};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool inside = look.shape == Shape::Disc ? InDisc(x, y) : InTriangle(x, y, 0);
      if (!inside) continue;
      bool edge = look.shape == Shape::Triangle && !InTriangle(x, y, 2);
      icon.setPel(x, kSize - 1 - y, edge ? IconPel::Color0 : IconPel::Color1);
    }
  int rows = static_cast<int>(look.mark.size()), cols = static_cast<int>(look.mark[0].size());
  int left = (kSize - cols) / 2, top = look.markCentreY - rows / 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (look.mark[r][c] == '#') icon.setPel(left + c, kSize - 1 - (top + r), IconPel::Color0);
  return icon;
}

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

Look LookOf(SHORT iptr) {
  switch (iptr) {
    case SPTR_ICONQUESTION: return {Shape::Disc, 0x000080, kWhite, kQuestionMark, 16};
    case SPTR_ICONWARNING: return {Shape::Triangle, 0xFFFF00, kBlack, kExclamationMark, 19};
    case SPTR_ICONINFORMATION: return {Shape::Disc, 0x008080, kWhite, kInformationMark, 16};
    default: return {Shape::Disc, 0xFF0000, kWhite, kErrorMark, 16};
  }
}

}  // namespace

}  // namespace tavro::res

HPOINTER APIENTRY WinQuerySysPointer(HWND, SHORT iptr, BOOL) {
  using namespace tavro::res;
  if (iptr < SPTR_ICONQUESTION || iptr > SPTR_ICONERROR) return NULLHANDLE;
  // Drawn once, on first asking: a clock that shows no message box does not carry them.
  static std::array<HPOINTER, SPTR_ICONERROR> made{};
  HPOINTER& hptr = made[static_cast<std::size_t>(iptr - 1)];
  if (!hptr) hptr = AddPointer(Draw(LookOf(iptr)));
  return hptr;
}
