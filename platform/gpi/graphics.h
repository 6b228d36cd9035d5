// The desktop's graphics objects: window device contexts, presentation
// spaces and the pool of cache presentation spaces lent to windows.
#pragma once

#include <memory>
#include <vector>

#include "pm/types.h"
#include "platform/gpi/handle_table.h"
#include "platform/gpi/presentation_space.h"

namespace tavro::gpi {

struct DeviceContext {
  HWND hwnd = 0;  // 0 once the window is gone
};

class Graphics {
 public:
  static Graphics& Get();

  HDC openWindowDC(HWND hwnd);
  DeviceContext* dc(HDC hdc) const { return dcs_.find(hdc); }
  bool closeDC(HDC hdc);

  HPS createPS(HDC hdc, const SIZEL* page, ULONG options);
  PresentationSpace* ps(HPS hps) const { return pss_.find(hps); }
  bool destroyPS(HPS hps);

  HPS acquireCache(HWND hwnd);
  bool releaseCache(HPS hps);
  HPS beginPaint(HWND hwnd, HPS hps, const Region& update);
  void endPaint(HPS hps);
  void forgetWindow(HWND hwnd);
  // A fresh desktop: every device context and presentation space goes.
  void clear();

  // Device values, for DevQueryCaps.
  struct Metrics {
    Size screen;
    int horizontalResolution;  // pels per metre
    int verticalResolution;
    int emPels;      // the default character box in pels
    Size charCell;   // average character width and line height of that box
  };
  Metrics metrics() const;

 private:
  Graphics() = default;
  PsConfig cacheConfig() const;

  HandleTable<DeviceContext> dcs_{0x6};
  HandleTable<PresentationSpace> pss_{0x7};
  std::vector<std::unique_ptr<PresentationSpace>> spareCaches_;
  std::vector<HPS> paintCaches_;  // cache spaces lent by beginPaint
};

}  // namespace tavro::gpi
