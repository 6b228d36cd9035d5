/*
 * Creates, lends and retires the device contexts and presentation spaces behind HDC and HPS
 * handles, held by one process-wide object. Spaces made by createPS live until destroyPS or clear;
 * cache spaces are taken by acquireCache, go back through releaseCache and wait in a spare pool to
 * be retargeted to the next window. beginPaint narrows a space's sink to the update region and
 * endPaint lifts that limit, giving back the cache space if beginPaint borrowed it. When a window
 * goes, the sinks bound to it are detached while the handles stay valid.
 */
#include "platform/gpi/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/error.h"
#include "platform/gpi/font.h"
#include "platform/gpi/window_sink.h"
#include "platform/platform.h"
#include "platform/win/win_internal.h"
#include "pm/gpi.h"
#include "pm/win.h"

namespace tavro::gpi {
namespace {

constexpr int kDefaultResolution = 3780;  // 96 dots per inch, in pels per metre
constexpr double kDefaultPoints = 10.0;   // the default character box: a 10-point em
constexpr double kMetresPerInch = 0.0254;
constexpr ULONG kUnitsMask = 0x001C;
// Arbitrary page units have no physical size. Their default character box
// fits a short line (eight digits and separators) into 50 by 13 units.
constexpr SIZEF kArbitraryCharBox{MAKEFIXED(10, 0), MAKEFIXED(12, 0)};

// Metres per page unit of the physical units.
double MetresPerUnit(ULONG units) {
  switch (units) {
    case PU_LOMETRIC: return 1e-4;
    case PU_HIMETRIC: return 1e-5;
    case PU_LOENGLISH: return kMetresPerInch / 100;
    case PU_HIENGLISH: return kMetresPerInch / 1000;
    case PU_TWIPS: return kMetresPerInch / 1440;
    default: return 0;
  }
}

}  // namespace

Graphics& Graphics::Get() {
  static Graphics graphics;
  return graphics;
}

Graphics::Metrics Graphics::metrics() const {
  // These values stand when there is no device or it reports no positive size or resolution, so
  // callers can divide by them.
  Metrics m{{1024, 768}, kDefaultResolution, kDefaultResolution, 0, {}};
  if (device::Device* dev = CurrentDevice()) {
    Size s = dev->screenSize();
    if (s.cx > 0 && s.cy > 0) m.screen = s;
    if (dev->horizontalResolution() > 0) m.horizontalResolution = dev->horizontalResolution();
    if (dev->verticalResolution() > 0) m.verticalResolution = dev->verticalResolution();
  }
  // An em of 10 points at 3780 pels per metre is 10 / 72 * 0.0254 * 3780 = 13.3, so 13 pels; 6 is
  // the floor for coarse screens.
  m.emPels = std::max(6, static_cast<int>(std::lround(kDefaultPoints / 72 * kMetresPerInch * m.verticalResolution)));
  const Font& font = Font::Ui();
  m.charCell = {std::max(1, static_cast<int>(std::lround(font.averageAdvance() * m.emPels))),
                std::max(1, static_cast<int>(std::lround((font.ascent() + font.descent()) * m.emPels)))};
  return m;
}

HDC Graphics::openWindowDC(HWND hwnd) {
  if (!win::IsValidWindow(hwnd)) {
    SetLastError(PMERR_INVALID_HWND);
    return 0;
  }
  // A window has one device context; opening it again gives the same one.
  HDC found = 0;
  dcs_.forEachHandle([&](HDC hdc, DeviceContext& dc) {
    if (dc.hwnd == hwnd) found = hdc;
  });
  if (found) return found;
  HDC hdc = dcs_.add(std::make_unique<DeviceContext>(DeviceContext{hwnd}));
  if (!hdc) SetLastError(PMERR_INSUFFICIENT_MEMORY);
  return hdc;
}

bool Graphics::closeDC(HDC hdc) {
  std::unique_ptr<DeviceContext> dc = dcs_.take(hdc);
  if (!dc) {
    SetLastError(PMERR_INVALID_HDC);
    return false;
  }
  // Presentation spaces associated with it draw nowhere from now on.
  if (dc->hwnd)
    pss_.forEach([&](PresentationSpace& ps) {
      auto* sink = dynamic_cast<WindowSink*>(ps.sink());
      // Only micro spaces lose their target; a cache space lent for the same window goes on
      // drawing until it is released.
      if (ps.kind() == PsKind::Micro && sink && sink->window() == dc->hwnd) sink->detach();
    });
  return true;
}

HPS Graphics::createPS(HDC hdc, const SIZEL* page, ULONG options) {
  DeviceContext* dc = dcs_.find(hdc);
  // Without GPIA_ASSOC the handle is not judged at all and the space gets no sink: it keeps
  // attributes and positions but draws nowhere.
  if ((options & GPIA_ASSOC) && !dc) {
    SetLastError(PMERR_INVALID_HDC);
    return 0;
  }
  Metrics m = metrics();
  ULONG units = options & kUnitsMask;
  PsConfig config;
  config.kind = PsKind::Micro;
  if (units == PU_ARBITRARY || units == PU_PELS || units == 0) {
    config.pelsPerUnitX = config.pelsPerUnitY = 1;
  } else {
    // PU_LOMETRIC at 3780 pels per metre gives 3780 * 0.0001 = 0.378 pels per unit, so a 1024-pel
    // screen makes a page 2709 units wide.
    config.pelsPerUnitX = m.horizontalResolution * MetresPerUnit(units);
    config.pelsPerUnitY = m.verticalResolution * MetresPerUnit(units);
  }
  // Without a page size the page is the screen.
  if (page && page->cx > 0 && page->cy > 0)
    config.page = {page->cx, page->cy};
  else
    config.page = {static_cast<int>(std::lround(m.screen.cx / config.pelsPerUnitX)),
                   static_cast<int>(std::lround(m.screen.cy / config.pelsPerUnitY))};
  if (units == PU_ARBITRARY) {
    config.defaultCharBox = kArbitraryCharBox;
  } else {
    // The em is divided by the scale so that text keeps its size in pels whatever the units: 13
    // pels at 0.378 pels per unit is a box of about 34.4 units.
    double em = m.emPels;
    config.defaultCharBox = {ToFixed(em / config.pelsPerUnitX), ToFixed(em / config.pelsPerUnitY)};
  }
  std::unique_ptr<DrawSink> sink;
  if ((options & GPIA_ASSOC) && dc && dc->hwnd) sink = std::make_unique<WindowSink>(dc->hwnd);
  HPS hps = pss_.add(std::make_unique<PresentationSpace>(config, std::move(sink)));
  if (!hps) SetLastError(PMERR_INSUFFICIENT_MEMORY);
  return hps;
}

bool Graphics::destroyPS(HPS hps) {
  PresentationSpace* ps = pss_.find(hps);
  // Cache spaces go back with WinReleasePS, not here.
  if (!ps || ps->kind() == PsKind::Cache) {
    SetLastError(PMERR_INVALID_HPS);
    return false;
  }
  pss_.take(hps);
  return true;
}

PsConfig Graphics::cacheConfig() const {
  Metrics m = metrics();
  PsConfig config;
  config.kind = PsKind::Cache;
  config.page = {device::kMaxWindowExtent, device::kMaxWindowExtent};
  config.defaultCharBox = {MAKEFIXED(m.emPels, 0), MAKEFIXED(m.emPels, 0)};
  return config;
}

HPS Graphics::acquireCache(HWND hwnd) {
  if (!win::IsValidWindow(hwnd)) {
    SetLastError(PMERR_INVALID_HWND);
    return 0;
  }
  std::unique_ptr<PresentationSpace> ps;
  // A spare made for another resolution (another device) would draw text
  // at that one's size.
  PsConfig config = cacheConfig();
  std::erase_if(spareCaches_, [&](const auto& spare) {
    return spare->config().defaultCharBox.cx != config.defaultCharBox.cx ||
           spare->config().defaultCharBox.cy != config.defaultCharBox.cy;
  });
  if (!spareCaches_.empty()) {
    ps = std::move(spareCaches_.back());
    spareCaches_.pop_back();
    static_cast<WindowSink*>(ps->sink())->retarget(hwnd);
    // Without this the next window would inherit the last borrower's colour, mixes, transforms or
    // unfinished path.
    ps->reset();
  } else {
    ps = std::make_unique<PresentationSpace>(config, std::make_unique<WindowSink>(hwnd));
  }
  HPS hps = pss_.add(std::move(ps));
  if (!hps) SetLastError(PMERR_INSUFFICIENT_MEMORY);
  return hps;
}

bool Graphics::releaseCache(HPS hps) {
  PresentationSpace* ps = pss_.find(hps);
  if (!ps || ps->kind() != PsKind::Cache) {
    SetLastError(PMERR_INVALID_HPS);
    return false;
  }
  // Also forgets a loan from beginPaint, so a later endPaint on this handle does not try to
  // release it twice.
  paintCaches_.erase(std::remove(paintCaches_.begin(), paintCaches_.end(), hps), paintCaches_.end());
  std::unique_ptr<PresentationSpace> owned = pss_.take(hps);
  // forgetWindow visits only spaces in the table, so a spare must give up its window here.
  static_cast<WindowSink*>(owned->sink())->retarget(0);
  spareCaches_.push_back(std::move(owned));
  return true;
}

HPS Graphics::beginPaint(HWND hwnd, HPS hps, const Region& update) {
  if (!hps) {
    hps = acquireCache(hwnd);
    if (!hps) return 0;
    // Marks the space as borrowed here; a space the caller passed in is not listed, so endPaint
    // leaves it with its owner.
    paintCaches_.push_back(hps);
  }
  PresentationSpace* ps = pss_.find(hps);
  if (!ps) {
    SetLastError(PMERR_INVALID_HPS);
    return 0;
  }
  if (auto* sink = dynamic_cast<WindowSink*>(ps->sink())) sink->limitTo(&update);
  return hps;
}

void Graphics::endPaint(HPS hps) {
  PresentationSpace* ps = pss_.find(hps);
  if (!ps) return;
  if (auto* sink = dynamic_cast<WindowSink*>(ps->sink())) sink->limitTo(nullptr);
  // Comes after limitTo(nullptr), so the space enters the spare pool without the old update
  // region.
  if (std::find(paintCaches_.begin(), paintCaches_.end(), hps) != paintCaches_.end()) releaseCache(hps);
}

void Graphics::forgetWindow(HWND hwnd) {
  dcs_.forEach([&](DeviceContext& dc) {
    // The entry stays until closeDC; with hwnd 0, openWindowDC cannot hand it out again for a new
    // window that has the same handle.
    if (dc.hwnd == hwnd) dc.hwnd = 0;
  });
  pss_.forEach([&](PresentationSpace& ps) {
    auto* sink = dynamic_cast<WindowSink*>(ps.sink());
    if (sink && sink->window() == hwnd) sink->detach();
  });
}

void Graphics::clear() {
  paintCaches_.clear();
  spareCaches_.clear();
  pss_.clear();
  dcs_.clear();
}

}  // namespace tavro::gpi
