// Dumps the analog face at three window shapes (square with the date
// inside, tall with the date below, wide with the date left) and one icon,
// as PNG files into the directory given (default: the current one).
#include <cstdio>
#include <string>

#include "face_setup.h"

int main(int argc, char* argv[]) {
  std::string dir = argc > 1 ? argv[1] : ".";
  facetest::FaceSetup face;
  struct Shape {
    const char* name;
    int cx, cy;
  };
  const Shape kShapes[] = {
      {"face_square", 402, 402}, {"face_tall", 302, 482}, {"face_wide", 662, 262}, {"face_large", 1202, 1202}};
  prefs.usDispMode = DM_TIME | DM_DATE | DM_ANALOG;
  int failures = 0;
  for (const Shape& s : kShapes) {
    face.SizeClient(s.cx, s.cy);
    face.SetLast(10, 9, 37);
    face.Paint();
    std::string path = dir + "/" + s.name + ".png";
    if (!face.WritePng(path.c_str())) failures++;
    std::printf("%s %d x %d\n", path.c_str(), face.width(), face.height());
  }
  WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  face.Paint();
  std::string icon = dir + "/face_icon.png";
  if (!face.WritePng(icon.c_str())) failures++;
  std::printf("%s\n", icon.c_str());
  return failures ? 1 : 0;
}
