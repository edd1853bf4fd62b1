// Device contexts, drawing objects and the drawing calls, on the surfaces of surface.cpp.
#include "platform/gdi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/detail/core.h"
#include "platform/detail/rect_util.h"
#include "platform/detail/strings.h"
#include "platform/detail/surface.h"
#include "platform/text.h"
#include "platform/text_layout.h"
#include "platform/window.h"

namespace quorb::platform {
namespace detail {
namespace {

enum class ObjectKind { kPen, kBrush, kFont };

// One record serves all three kinds, and `kind` tells which fields count: style and width for
// pens, `hollow` and `systemColor` for brushes, `logFont` and `font` for fonts. Pens and brushes
// share `color`.
struct GdiObject {
  ObjectKind kind = ObjectKind::kPen;
  bool stock = false;
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF color = 0;
  // A hollow brush paints nothing: BrushColorLocked reports no colour for it and Rectangle leaves
  // the inside alone.
  bool hollow = false;
  int systemColor = -1;  // a system colour brush follows the colour table
  LOGFONT logFont;
  // Stays null in a stock font until FontLocked opens it; CreateFontIndirect tries to fill it
  // straight away.
  std::shared_ptr<const TextFont> font;
};

// Selected objects are held as handles, not pointers, so deleting one that is still selected
// leaves nothing dangling. SelectedLocked looks the handle up at each use.
struct DeviceContext {
  HWND window = nullptr;  // null: a context for measuring only
  bool painting = false;
  // Handed on as a limit only while `painting` is set; a context from GetDC passes null instead.
  RECT paintRect;
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  // The current point: MoveToEx sets it, LineTo draws from it and moves it, and TextOut uses it
  // under TA_UPDATECP.
  POINT position;
};

// Bounds the stock table, so valid indexes run from 0 to 17. Entries that GdiLocked does not fill
// stay null.
constexpr int kStockCount = 18;

// The system colours of this window system.
constexpr std::array<COLORREF, kSystemColorCount> kDefaultSystemColors = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // desktop
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // unused
    RGB(0, 102, 204),    // hot-tracked item
    RGB(185, 209, 234),  // active caption gradient
    RGB(215, 228, 242),  // inactive caption gradient
    RGB(0, 120, 215),    // menu highlight
    RGB(240, 240, 240),  // menu bar
};

// Both maps are keyed by handle value and are used with the core lock held. Adding entries to an
// unordered_map does not move the existing ones, so references into it last until their own entry
// is erased.
struct Gdi {
  std::unordered_map<std::uintptr_t, GdiObject> objects;
  std::unordered_map<std::uintptr_t, DeviceContext> contexts;
  std::array<HGDIOBJ, kStockCount> stock = {};
  std::array<HGDIOBJ, kSystemColorCount> systemBrushes = {};
  std::array<COLORREF, kSystemColorCount> systemColors = kDefaultSystemColors;
};

// The sign of `height` carries meaning: a positive value asks for a cell height, a negative one
// for an em height. An overlong face name is cut by snprintf and still ends with a zero.
LOGFONT StockLogFont(const char* face, LONG height, LONG weight) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = weight;
  std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", face);
  return font;
}

HGDIOBJ AddObjectLocked(Core& core, Gdi& gdi, GdiObject object) {
  HGDIOBJ handle = MakeHandle<HGDIOBJ>(NewHandleValueLocked(core));
  gdi.objects[HandleValue(handle)] = std::move(object);
  return handle;
}

// Builds the tables on the first call and keeps them for the life of the process. The caller must
// hold the core lock, which guards the static pointer and supplies the handle values.
Gdi& GdiLocked(Core& core) {
  static Gdi* gdi = nullptr;
  if (gdi != nullptr) return *gdi;
  gdi = new Gdi;
  const auto brush = [&](COLORREF color, bool hollow) {
    GdiObject o;
    o.kind = ObjectKind::kBrush;
    o.stock = true;
    o.color = color;
    o.hollow = hollow;
    return AddObjectLocked(core, *gdi, o);
  };
  const auto pen = [&](COLORREF color, int style) {
    GdiObject o;
    o.kind = ObjectKind::kPen;
    o.stock = true;
    o.color = color;
    o.penStyle = style;
    return AddObjectLocked(core, *gdi, o);
  };
  // Fonts are opened when first drawn with, not here under the lock of every first call.
  const auto font = [&](const LOGFONT& logFont) {
    GdiObject o;
    o.kind = ObjectKind::kFont;
    o.stock = true;
    o.logFont = logFont;
    return AddObjectLocked(core, *gdi, o);
  };
  gdi->stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), false);
  gdi->stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), false);
  gdi->stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), false);
  gdi->stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), false);
  gdi->stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), false);
  // The colour 0 is never painted; the `hollow` flag is what makes this the null brush.
  gdi->stock[NULL_BRUSH] = brush(0, true);
  gdi->stock[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
  gdi->stock[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
  gdi->stock[NULL_PEN] = pen(0, PS_NULL);
  // The system font is a bold sans 16 pixels high, the size the program's texts are laid out
  // for; the others follow the usual sizes.
  gdi->stock[SYSTEM_FONT] = font(StockLogFont("Arial", 16, FW_BOLD));
  // Both indexes name one object, so GetStockObject returns equal handles for them. The two fixed
  // fonts below share a handle in the same way.
  gdi->stock[DEVICE_DEFAULT_FONT] = gdi->stock[SYSTEM_FONT];
  gdi->stock[ANSI_VAR_FONT] = font(StockLogFont("Arial", 13, FW_NORMAL));
  gdi->stock[DEFAULT_GUI_FONT] = font(StockLogFont("Arial", -11, FW_NORMAL));
  gdi->stock[OEM_FIXED_FONT] = font(StockLogFont("monospace", 12, FW_NORMAL));
  gdi->stock[ANSI_FIXED_FONT] = gdi->stock[OEM_FIXED_FONT];
  gdi->stock[SYSTEM_FIXED_FONT] = font(StockLogFont("monospace", 16, FW_NORMAL));
  // These brushes store an index and no colour of their own, so a change by SetSysColors shows at
  // their next use and the handles stay the same.
  for (int i = 0; i < kSystemColorCount; ++i) {
    GdiObject o;
    o.kind = ObjectKind::kBrush;
    o.stock = true;
    o.systemColor = i;
    gdi->systemBrushes[static_cast<std::size_t>(i)] = AddObjectLocked(core, *gdi, o);
  }
  return *gdi;
}

// The pointer leads into the map and is good only until that entry is erased, so it must not be
// kept after the lock is released.
GdiObject* FindObjectLocked(Gdi& gdi, HGDIOBJ handle) {
  auto it = gdi.objects.find(HandleValue(handle));
  return it == gdi.objects.end() ? nullptr : &it->second;
}

DeviceContext* FindDcLocked(Gdi& gdi, HDC dc) {
  auto it = gdi.contexts.find(HandleValue(dc));
  return it == gdi.contexts.end() ? nullptr : &it->second;
}

// Index 0 is a real system colour, so only a negative index selects the object's own `color`.
COLORREF ColorOfLocked(Gdi& gdi, const GdiObject& object) {
  if (object.systemColor >= 0)
    return gdi.systemColors[static_cast<std::size_t>(object.systemColor)];
  return object.color;
}

// The selected object of a kind, or the default when it was deleted meanwhile.
GdiObject& SelectedLocked(Gdi& gdi, HGDIOBJ handle, ObjectKind kind) {
  GdiObject* object = FindObjectLocked(gdi, handle);
  // The kind is checked too, so the fields of a brush are not read as those of a pen. A mismatch
  // takes the fallback just as a deleted object does.
  if (object != nullptr && object->kind == kind) return *object;
  const int fallback = kind == ObjectKind::kPen     ? BLACK_PEN
                       : kind == ObjectKind::kBrush ? WHITE_BRUSH
                                                    : SYSTEM_FONT;
  object = FindObjectLocked(gdi, gdi.stock[static_cast<std::size_t>(fallback)]);
  static GdiObject* never = new GdiObject;  // stock objects are never deleted
  return object != nullptr ? *object : *never;
}

// Turns the requested font into what TextFont::open takes. The face name is read no further than
// its array, an empty name becomes Arial, and FW_DONTCARE becomes the normal weight.
FontDescription DescriptionOf(const LOGFONT& logFont) {
  FontDescription description;
  description.family = BoundedString(logFont.lfFaceName, sizeof(logFont.lfFaceName));
  if (description.family.empty()) description.family = "Arial";
  description.height = logFont.lfHeight;
  description.weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
  description.italic = logFont.lfItalic != 0;
  return description;
}

// The opened font is stored in the object, so contexts that select the same handle share it. A
// null result is not remembered as a failure: the next call tries again. The object keeps the font
// alive, so the raw pointer is for use under the lock.
const TextFont* FontLocked(Gdi& gdi, const DeviceContext& dc) {
  GdiObject& object = SelectedLocked(gdi, dc.font, ObjectKind::kFont);
  if (!object.font) object.font = TextFont::open(DescriptionOf(object.logFont));
  return object.font.get();
}

const GdiObject& FontObjectLocked(Gdi& gdi, const DeviceContext& dc) {
  return SelectedLocked(gdi, dc.font, ObjectKind::kFont);
}

// The drawing surface of a context; false for a measuring context or a window of another
// thread.
bool SurfaceLocked(Core& core, const DeviceContext& dc, Surface* surface) {
  return WindowSurfaceLocked(core, dc.window, dc.painting ? &dc.paintRect : nullptr, surface);
}

// The new context starts with the black pen, white brush and system font. It stays in the table
// until ReleaseDC or EndPaint removes it, or ReleaseWindowDcsLocked drops it along with the others
// of its window.
HDC NewDcLocked(Core& core, Gdi& gdi, HWND window, bool painting, const RECT& paintRect) {
  HDC handle = MakeHandle<HDC>(NewHandleValueLocked(core));
  DeviceContext dc;
  dc.window = window;
  dc.painting = painting;
  dc.paintRect = paintRect;
  dc.pen = gdi.stock[BLACK_PEN];
  dc.brush = gdi.stock[WHITE_BRUSH];
  dc.font = gdi.stock[SYSTEM_FONT];
  gdi.contexts[HandleValue(handle)] = dc;
  return handle;
}

// `top` is the upper edge of the line's cell, not the baseline, so callers convert their alignment
// first. `width` is the measured text width and also sets the length of the background, underline
// and strike-out. The background must be filled before the glyphs or it would cover them.
void DrawTextLineLocked(Gdi& gdi, const DeviceContext& dc, const Surface& surface,
                        const TextFont& font, int x, int top, std::string_view text, int width) {
  if (dc.backgroundMode == OPAQUE) {
    surface.fill(RECT{x, top, x + width, top + font.lineHeight()},
                 PixelFromColor(dc.backgroundColor));
  }
  const std::uint32_t ink = PixelFromColor(dc.textColor);
  surface.text(font, x, top, text, ink);
  const LOGFONT& logFont = FontObjectLocked(gdi, dc).logFont;
  // One pixel for each full 16 of line height, but at least one: heights 12 and 16 give 1, height
  // 40 gives 2.
  const int thickness = std::max(1, font.lineHeight() / 16);
  if (logFont.lfUnderline != 0) {
    // Half the descent below the baseline, at least one pixel: ascent 13 and descent 4 put the
    // underline at `top` + 15.
    const int y = top + font.ascent() + std::max(1, font.descent() / 2);
    surface.fill(RECT{x, y, x + width, y + thickness}, ink);
  }
  if (logFont.lfStrikeOut != 0) {
    // A third of the ascent above the baseline: with ascent 12 the line starts at `top` + 8.
    const int y = top + font.ascent() - font.ascent() / 3;
    surface.fill(RECT{x, y, x + width, y + thickness}, ink);
  }
}

// Returns the number of scan lines handed in, capped at 32768, not the number drawn. A context
// without a surface therefore still reports success, while bad sizes or a picture that ParseDib
// rejects give 0.
int BlitDibLocked(Core& core, const DeviceContext& dc, int xDest, int yDest, int destWidth,
                  int destHeight, int xSrc, int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, UINT usage, UINT startScan, UINT scanLines) {
  if (destWidth == 0 || destHeight == 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  DibSource source;
  // The cap is applied while the value is unsigned, so a huge count cannot turn negative in the
  // cast.
  const int rows = static_cast<int>(std::min<UINT>(scanLines, 1u << 15));
  if (!ParseDib(info, bits, usage, rows, &source)) return 0;
  // A top-down picture has a negative biHeight. Only the size is needed here, as `source.bottomUp`
  // carries the direction.
  const int fullHeight = std::abs(info->bmiHeader.biHeight);
  Surface surface;
  if (!SurfaceLocked(core, dc, &surface)) return rows;
  // Source rows are counted from the top of the picture here; a bottom-up picture's ySrc
  // counts from its bottom row.
  const int topRow = source.bottomUp ? fullHeight - ySrc - srcHeight : ySrc;
  // The maps give a source column or row for each destination offset, so the loops below only look
  // them up. For a bottom-up picture 100 rows high, ySrc 10 and srcHeight 20 make `topRow` 70: the
  // wanted rows are 70 to 89 from the top.
  const std::vector<int> columns = SampleMap(destWidth, xSrc, srcWidth);
  const std::vector<int> lines = SampleMap(destHeight, topRow, srcHeight);
  // A negative extent reaches back from the given point: xDest 50 with destWidth -20 covers
  // columns 30 to 49.
  const int left = destWidth < 0 ? xDest + destWidth : xDest;
  const int top = destHeight < 0 ? yDest + destHeight : yDest;
  const Rect dest{left + surface.origin.x, top + surface.origin.y,
                  left + surface.origin.x + std::abs(destWidth),
                  top + surface.origin.y + std::abs(destHeight)};
  const int start = static_cast<int>(std::min<UINT>(startScan, 1u << 15));
  for (const Rect& clip : surface.clip) {
    // Cutting the clip to `dest` also keeps `y - dest.top` and `x - dest.left` inside the two
    // maps.
    const Rect part = Intersect(clip, dest);
    for (int y = part.top; y < part.bottom; ++y) {
      const int fromTop = lines[static_cast<std::size_t>(y - dest.top)];
      // A source rectangle may reach beyond the picture. Such rows, and the columns checked below,
      // are skipped and leave the destination pixels as they were.
      if (fromTop < 0 || fromTop >= fullHeight) continue;
      // The rows held in `bits` start at scan line `start`, in the picture's storage order.
      const int stored = (source.bottomUp ? fullHeight - 1 - fromTop : fromTop) - start;
      // `bits` may hold only a band of the picture, and rows outside it are skipped, so one
      // picture can be drawn band by band. With 100 bottom-up rows and `start` 20, row 70 from the
      // top is stored row 99 - 70 - 20 = 9.
      if (stored < 0 || stored >= source.height) continue;
      std::uint32_t* row = surface.target.row(y);
      for (int x = part.left; x < part.right; ++x) {
        const int column = columns[static_cast<std::size_t>(x - dest.left)];
        if (column < 0 || column >= source.width) continue;
        row[x] = source.pixel(column, stored);
      }
    }
  }
  return rows;
}

// Runs `action(core, gdi, context)` on the device context `dc` with the lock held; `fallback`
// when there is no such context.
template <class T, class F>
T WithDrawingDc(HDC dc, T fallback, F&& action) {
  // The lock lasts until `action` returns, which lets it call the Locked helpers and keeps the
  // context reference good. GdiLocked comes before the lookup because the first call has to build
  // the tables.
  auto [core, lock] = LockCore();
  Gdi& gdi = GdiLocked(core);
  DeviceContext* context = FindDcLocked(gdi, dc);
  if (context == nullptr) return fallback;
  return action(core, gdi, *context);
}

// The same for the calls that only read or set a field of the context: `action(context)`.
template <class T, class F>
T WithDc(HDC dc, T fallback, F&& action) {
  return WithDrawingDc(dc, fallback,
                       [&](Core&, Gdi&, DeviceContext& context) { return action(context); });
}

// The same for the text calls, with the context's font (null when it cannot be opened):
// `action(core, gdi, context, font)`.
template <class T, class F>
T WithTextDc(HDC dc, T fallback, F&& action) {
  return WithDrawingDc(dc, fallback, [&](Core& core, Gdi& gdi, DeviceContext& context) {
    return action(core, gdi, context, FontLocked(gdi, context));
  });
}

}  // namespace

// A COLORREF keeps red in its low byte, while a framebuffer pixel keeps it in bits 16 to 23, so
// the two ends are swapped. RGB(1, 2, 3), which is 0x00030201, becomes 0xFF010203 with full alpha.
std::uint32_t PixelFromColor(COLORREF color) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// Takes no lock itself, so the caller must already hold it. False means there is nothing to paint
// with, for an unknown or hollow brush alike, and `color` is then left untouched.
bool BrushColorLocked(HBRUSH brush, COLORREF* color) {
  Core& core = GetCore();
  Gdi& gdi = GdiLocked(core);
  // Small values are read as colours before any handle lookup: COLOR_WINDOW + 1 arrives as 6 and
  // picks entry 5, the window colour.
  const std::uintptr_t value = HandleValue(brush);
  // A class background may be a system colour index plus one instead of a brush.
  if (value >= 1 && value <= static_cast<std::uintptr_t>(kSystemColorCount)) {
    *color = gdi.systemColors[value - 1];
    return true;
  }
  GdiObject* object = FindObjectLocked(gdi, brush);
  if (object == nullptr || object->kind != ObjectKind::kBrush || object->hollow) return false;
  *color = ColorOfLocked(gdi, *object);
  return true;
}

// Drops paint contexts as well as ordinary ones; later calls with those handles then find no
// context and return their fallback. The drawing objects stay, since contexts do not own them. The
// caller must hold the lock.
void ReleaseWindowDcsLocked(HWND window) {
  Gdi& gdi = GdiLocked(GetCore());
  std::erase_if(gdi.contexts,
                [window](const auto& entry) { return entry.second.window == window; });
}

}  // namespace detail

using detail::Core;
using detail::DeviceContext;
using detail::Gdi;

using detail::LockCore;
using detail::Window;
using detail::WithDc;
using detail::WithDrawingDc;
using detail::WithTextDc;

// A null window gives a context for measuring only. For a real window the caller must be on the
// thread that owns its message queue, or it gets null.
HDC GetDC(HWND window) {
  auto [core, lock] = LockCore();
  detail::Gdi& gdi = detail::GdiLocked(core);
  if (window != nullptr) {
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr || w->queue->threadId != detail::CurrentThreadId()) return nullptr;
  }
  return detail::NewDcLocked(core, gdi, window, false, RECT{});
}

int ReleaseDC(HWND window, HDC dc) {
  const int released = WithDrawingDc(dc, 0, [&](Core&, Gdi& gdi, DeviceContext& context) {
    // A context from BeginPaint is refused here and has to end in EndPaint. A null `window` skips
    // the owner check.
    if (context.painting || (window != nullptr && context.window != window)) return 0;
    gdi.contexts.erase(detail::HandleValue(dc));
    return 1;
  });
  // Runs after the helper has released the lock, and only if a context was really released.
  if (released != 0) detail::PresentPendingWindows();
  return released;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (paint == nullptr) return nullptr;
  HDC dc = nullptr;
  bool erase = false;
  RECT area;
  {
    auto [core, lock] = LockCore();
    Window* w = detail::FindWindowLocked(core, window);
    if (w == nullptr || w->queue->threadId != detail::CurrentThreadId()) return nullptr;
    // The update area is taken and cleared in one locked step, before any drawing. An area
    // invalidated during painting then goes into the emptied rectangle and is not wiped out at the
    // end.
    area = w->update;
    erase = w->eraseNeeded;
    w->update = RECT{};
    w->eraseNeeded = false;
    detail::Gdi& gdi = detail::GdiLocked(core);
    dc = detail::NewDcLocked(core, gdi, window, true, area);
  }
  bool erased = true;
  // Sent without the lock, since the handler draws through `dc`, whose calls take the lock
  // themselves. The context must therefore exist before this point.
  if (erase)
    erased =
        detail::SendMessageInternal(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  // Set only when erasing was due and the handler returned zero, which leaves the background to
  // the caller.
  paint->fErase = erase && !erased ? 1 : 0;
  paint->rcPaint = area;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  (void)window;
  if (paint == nullptr) return 0;
  // The context is found by its handle alone. One from GetDC is refused and stays in the table, so
  // that ReleaseDC can still end it.
  const bool ended = WithDrawingDc(paint->hdc, false, [&](Core&, Gdi& gdi, DeviceContext& context) {
    if (!context.painting) return false;
    gdi.contexts.erase(detail::HandleValue(paint->hdc));
    return true;
  });
  if (!ended) return 0;
  detail::PresentPendingWindows();
  return 1;
}

// Null has two meanings here: the context is unknown, or it is one for measuring only.
HWND WindowFromDC(HDC dc) {
  return WithDc(dc, HWND{nullptr}, [](DeviceContext& c) { return c.window; });
}

HGDIOBJ GetStockObject(int index) {
  auto [core, lock] = LockCore();
  if (index < 0 || index >= detail::kStockCount) return nullptr;
  return detail::GdiLocked(core).stock[static_cast<std::size_t>(index)];
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto [core, lock] = LockCore();
  detail::GdiObject object;
  object.kind = detail::ObjectKind::kPen;
  object.penStyle = style == PS_NULL ? PS_NULL : PS_SOLID;  // dashes are drawn solid
  // Width 0 is drawn as 1 and width 1000 as 256, so a stored pen is at least one pixel wide.
  object.penWidth = std::clamp(width, 1, 256);
  // Clearing the top byte keeps stored colours apart from 0xFFFFFFFF, which the colour calls
  // return on failure.
  object.color = color & 0x00FFFFFFu;
  return static_cast<HPEN>(detail::AddObjectLocked(core, detail::GdiLocked(core), object));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto [core, lock] = LockCore();
  detail::GdiObject object;
  object.kind = detail::ObjectKind::kBrush;
  object.color = color & 0x00FFFFFFu;
  return static_cast<HBRUSH>(detail::AddObjectLocked(core, detail::GdiLocked(core), object));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr) return nullptr;
  detail::GdiObject object;
  object.kind = detail::ObjectKind::kFont;
  object.logFont = *font;
  object.logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  // The font is opened before the lock is taken, so other threads need not wait for it. If it
  // cannot be opened the handle is still created, and FontLocked tries again when the font is
  // used.
  object.font = TextFont::open(detail::DescriptionOf(object.logFont));
  auto [core, lock] = LockCore();
  return static_cast<HFONT>(detail::AddObjectLocked(core, detail::GdiLocked(core), object));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic != 0);
  font.lfUnderline = static_cast<BYTE>(underline != 0);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE - 1 characters are taken, so the copy stays within lfFaceName and leaves
  // its last place for the terminator.
  const std::string face = detail::BoundedString(faceName, LF_FACESIZE - 1);
  std::copy(face.begin(), face.end(), font.lfFaceName);
  return CreateFontIndirect(&font);
}

// Deleting a stock object reports success but keeps it. Contexts that have a deleted object
// selected are not touched; they fall back to the default of that kind through SelectedLocked.
BOOL DeleteObject(HGDIOBJ object) {
  auto [core, lock] = LockCore();
  detail::Gdi& gdi = detail::GdiLocked(core);
  detail::GdiObject* found = detail::FindObjectLocked(gdi, object);
  if (found == nullptr) return 0;
  if (!found->stock) gdi.objects.erase(detail::HandleValue(object));
  return 1;
}

// The kind of the object picks the slot, so selecting a pen leaves the brush and font as they
// were. The previous handle is returned for the caller to select again later. If the context or
// object is unknown the result is null and nothing changes.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  return WithDrawingDc(dc, HGDIOBJ{nullptr}, [&](Core&, Gdi& gdi, DeviceContext& context) {
    detail::GdiObject* found = detail::FindObjectLocked(gdi, object);
    if (found == nullptr) return HGDIOBJ{nullptr};
    HGDIOBJ* slot = found->kind == detail::ObjectKind::kPen     ? &context.pen
                    : found->kind == detail::ObjectKind::kBrush ? &context.brush
                                                                : &context.font;
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
  });
}

// The top byte is cleared before storing, so a returned old colour cannot be mistaken for the
// failure value 0xFFFFFFFF.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return WithDc(dc, COLORREF{0xFFFFFFFFu},
                [&](DeviceContext& c) { return std::exchange(c.textColor, color & 0x00FFFFFFu); });
}

COLORREF GetTextColor(HDC dc) {
  return WithDc(dc, COLORREF{0xFFFFFFFFu}, [](DeviceContext& c) { return c.textColor; });
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return WithDc(dc, COLORREF{0xFFFFFFFFu}, [&](DeviceContext& c) {
    return std::exchange(c.backgroundColor, color & 0x00FFFFFFu);
  });
}

COLORREF GetBkColor(HDC dc) {
  return WithDc(dc, COLORREF{0xFFFFFFFFu}, [](DeviceContext& c) { return c.backgroundColor; });
}

// Both valid modes are nonzero, so 0 can only mean a bad mode or an unknown context.
int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDc(dc, 0, [&](DeviceContext& c) { return std::exchange(c.backgroundMode, mode); });
}

int GetBkMode(HDC dc) {
  return WithDc(dc, 0, [](DeviceContext& c) { return c.backgroundMode; });
}

UINT SetTextAlign(HDC dc, UINT align) {
  return WithDc(dc, UINT{0xFFFFFFFFu},
                [&](DeviceContext& c) { return std::exchange(c.textAlign, align); });
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  return WithDc(dc, 0, [&](DeviceContext& c) {
    if (previous != nullptr) *previous = c.position;
    c.position = POINT{x, y};
    return 1;
  });
}

BOOL LineTo(HDC dc, int x, int y) {
  return WithDrawingDc(dc, 0, [&](Core& core, Gdi& gdi, DeviceContext& context) {
    const detail::GdiObject& pen =
        detail::SelectedLocked(gdi, context.pen, detail::ObjectKind::kPen);
    detail::Surface surface;
    if (pen.penStyle != PS_NULL && detail::SurfaceLocked(core, context, &surface)) {
      surface.line(context.position.x, context.position.y, x, y,
                   detail::PixelFromColor(detail::ColorOfLocked(gdi, pen)), pen.penWidth);
    }
    // The point moves even when nothing was drawn, with a null pen or no surface, so that a
    // following LineTo starts in the right place.
    context.position = POINT{x, y};
    return 1;
  });
}

// Built from the public calls, each of which takes the lock for itself, so the lock is not held
// across the whole figure. The caller's current point is saved first and put back at the end;
// three points make two lines.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (points == nullptr || count < 2) return 0;
  POINT saved;
  if (MoveToEx(dc, points[0].x, points[0].y, &saved) == 0) return 0;
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
  MoveToEx(dc, saved.x, saved.y, nullptr);
  return 1;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect == nullptr) return 0;
  return WithDrawingDc(dc, 0, [&](Core& core, Gdi&, DeviceContext& context) {
    COLORREF color = 0;
    // A hollow or unknown brush paints nothing but still counts as success. BrushColorLocked also
    // lets a system colour index plus one stand in for a brush.
    if (!detail::BrushColorLocked(brush, &color)) return 1;
    detail::Surface surface;
    if (detail::SurfaceLocked(core, context, &surface)) {
      surface.fill(*rect, detail::PixelFromColor(color));
    }
    return 1;
  });
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return WithDrawingDc(dc, 0, [&](Core& core, Gdi& gdi, DeviceContext& context) {
    // The insets below rely on ordered edges, so corners given in reverse are swapped first.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    detail::Surface surface;
    if (!detail::SurfaceLocked(core, context, &surface)) return 1;
    const detail::GdiObject& pen =
        detail::SelectedLocked(gdi, context.pen, detail::ObjectKind::kPen);
    const detail::GdiObject& brush =
        detail::SelectedLocked(gdi, context.brush, detail::ObjectKind::kBrush);
    const int w = pen.penStyle == PS_NULL ? 0 : pen.penWidth;
    if (!brush.hollow) {
      // Without a pen the shape is one pixel smaller on the right and bottom, as usual.
      const RECT inside = w == 0 ? RECT{left, top, right - 1, bottom - 1}
                                 : RECT{left + w, top + w, right - w, bottom - w};
      surface.fill(inside, detail::PixelFromColor(detail::ColorOfLocked(gdi, brush)));
    }
    if (w > 0) {
      const std::uint32_t ink = detail::PixelFromColor(detail::ColorOfLocked(gdi, pen));
      // Top and bottom strips take the full width and the sides only the rows between, so no
      // corner is painted twice. For a 10 by 10 shape with `w` 2, the strips cover rows 0, 1, 8
      // and 9 and the sides rows 2 to 7. The min and max keep a pen wider than the shape from
      // spilling over its edges.
      surface.fill(RECT{left, top, right, std::min(bottom, top + w)}, ink);
      surface.fill(RECT{left, std::max(top, bottom - w), right, bottom}, ink);
      surface.fill(RECT{left, top + w, std::min(right, left + w), bottom - w}, ink);
      surface.fill(RECT{std::max(left, right - w), top + w, right, bottom - w}, ink);
    }
    return 1;
  });
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  constexpr COLORREF kNotDrawn = 0xFFFFFFFFu;
  return WithDrawingDc(dc, kNotDrawn, [&](Core& core, Gdi&, DeviceContext& context) {
    detail::Surface surface;
    // The point is tested before plotting, so a position outside the drawable area returns the
    // failure value and writes nothing.
    if (!detail::SurfaceLocked(core, context, &surface) || !surface.contains(x, y)) {
      return kNotDrawn;
    }
    surface.plot(x, y, detail::PixelFromColor(color));
    return color & 0x00FFFFFFu;
  });
}

COLORREF GetPixel(HDC dc, int x, int y) {
  constexpr COLORREF kNoPixel = 0xFFFFFFFFu;
  return WithDrawingDc(dc, kNoPixel, [&](Core& core, Gdi&, DeviceContext& context) {
    detail::Surface surface;
    if (!detail::SurfaceLocked(core, context, &surface) || !surface.contains(x, y)) {
      return kNoPixel;
    }
    const std::uint32_t pixel = surface.read(x, y);
    // Undoes PixelFromColor: red comes from bits 16 to 23 and goes back to the low byte, and the
    // alpha is dropped.
    return RGB(static_cast<int>((pixel >> 16) & 0xFFu), static_cast<int>((pixel >> 8) & 0xFFu),
               static_cast<int>(pixel & 0xFFu));
  });
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  const std::string_view content = detail::CountedText(text, count);
  return WithTextDc(dc, 0, [&](Core& core, Gdi& gdi, DeviceContext& context, const TextFont* font) {
    // Without a font the call still succeeds, but it draws nothing and leaves the current point
    // alone.
    if (font == nullptr) return 1;
    const int width = font->measure(content);
    // Under TA_UPDATECP the arguments `x` and `y` are ignored and the text starts from the current
    // point.
    const bool useCurrent = (context.textAlign & TA_UPDATECP) != 0;
    if (useCurrent) {
      x = context.position.x;
      y = context.position.y;
    }
    // TA_CENTER contains the bit of TA_RIGHT, so the masked value must be compared as a whole;
    // testing single bits would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM
    // below overlap in the same way.
    const UINT horizontal = context.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER) {
      // From here `x` is the left edge: centring 40 pixels of text on x 100 starts it at 80, and
      // right alignment at 60.
      x -= width / 2;
    } else if (horizontal == TA_RIGHT) {
      x -= width;
    }
    const UINT vertical = context.textAlign & TA_BASELINE;
    if (vertical == TA_BASELINE) {
      // DrawTextLineLocked wants the top of the cell, so a baseline at 50 with an ascent of 13
      // becomes 37.
      y -= font->ascent();
    } else if (vertical == TA_BOTTOM) {
      y -= font->lineHeight();
    }
    // Advances by the full width for each alignment, and also when there is no surface to draw on.
    if (useCurrent) context.position.x += width;
    detail::Surface surface;
    if (detail::SurfaceLocked(core, context, &surface)) {
      detail::DrawTextLineLocked(gdi, context, surface, *font, x, y, content, width);
    }
    return 1;
  });
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
  if (size == nullptr) return 0;
  const std::string_view content = detail::CountedText(text, count);
  // Needs no surface, so it works on a context from GetDC(nullptr). If the font cannot be opened
  // the size is zero, yet the call succeeds.
  return WithTextDc(dc, 0, [&](Core&, Gdi&, DeviceContext&, const TextFont* font) {
    *size = font == nullptr ? SIZE{} : SIZE{font->measure(content), font->lineHeight()};
    return 1;
  });
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (metrics == nullptr) return 0;
  return WithTextDc(dc, 0, [&](Core&, Gdi& gdi, DeviceContext& context, const TextFont* font) {
    // The requested height decides the internal leading: lfHeight -11 with a line height of 13
    // leaves 2. A positive height gives no em size, so a rounded tenth of the line height is used,
    // and 16 gives 2.
    const LOGFONT& logFont = detail::FontObjectLocked(gdi, context).logFont;
    *metrics = TEXTMETRIC{};
    if (font == nullptr) return 1;
    metrics->tmHeight = font->lineHeight();
    metrics->tmAscent = font->ascent();
    metrics->tmDescent = font->descent();
    // The leading inside the cell: what the cell has beyond the em size.
    metrics->tmInternalLeading = logFont.lfHeight < 0
                                     ? std::max(0, font->lineHeight() + logFont.lfHeight)
                                     : (font->lineHeight() + 5) / 10;
    // Adding 13, half of 26, rounds to the nearest pixel: an alphabet 200 pixels wide gives 8 and
    // not 7.
    metrics->tmAveCharWidth = (font->measure("abcdefghijklmnopqrstuvwxyz") + 13) / 26;
    metrics->tmMaxCharWidth = font->measure("W");
    metrics->tmWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    // The style fields repeat what the caller asked for in the LOGFONT, not what the opened font
    // reports.
    metrics->tmItalic = logFont.lfItalic;
    metrics->tmUnderlined = logFont.lfUnderline;
    metrics->tmStruckOut = logFont.lfStrikeOut;
    metrics->tmPitchAndFamily = logFont.lfPitchAndFamily;
    metrics->tmCharSet = logFont.lfCharSet;
    return 1;
  });
}

// Lays out the lines first, then either measures or draws them. The result is the height of the
// laid-out text in both cases, even without a surface; it is 0 when the context or its font is
// missing.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  if (rect == nullptr) return 0;
  const std::string_view content = detail::CountedText(text, count);
  return WithTextDc(dc, 0, [&](Core& core, Gdi& gdi, DeviceContext& context, const TextFont* font) {
    if (font == nullptr) return 0;
    const int width = rect->right - rect->left;
    const std::vector<TextLine> lines = LayoutText(*font, content, width, format);
    const int lineHeight = font->lineHeight();
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if ((format & DT_CALCRECT) != 0) {
      int widest = 0;
      for (const TextLine& line : lines) widest = std::max(widest, line.width);
      // Text broken into words was laid out for the given width, so the rectangle may grow but not
      // shrink. In a rectangle 100 wide, a widest line of 60 keeps it at 100 and one of 130 widens
      // it to 130; in the other formats 60 makes it 60.
      const bool keepsWidth = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
      rect->right = keepsWidth ? std::max(rect->right, rect->left + widest) : rect->left + widest;
      rect->bottom = rect->top + height;
      return height;
    }
    int top = rect->top;
    // Vertical placement applies to single-line text only; other text starts at the top of the
    // rectangle. A 16-pixel line centred in 30 pixels starts 7 below the top.
    if ((format & DT_SINGLELINE) != 0) {
      if ((format & DT_VCENTER) != 0) {
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
      } else if ((format & DT_BOTTOM) != 0) {
        top = rect->bottom - lineHeight;
      }
    }
    detail::Surface surface;
    if (!detail::SurfaceLocked(core, context, &surface)) return height;
    // Only the local surface is narrowed, so the clip does not outlast this call.
    if ((format & DT_NOCLIP) == 0) surface = surface.restrictedTo(*rect);
    for (const TextLine& line : lines) {
      int x = rect->left;
      if ((format & DT_CENTER) != 0) {
        // A line wider than the rectangle gets a negative offset: 120 pixels in 100 start 10 to
        // the left, so the clip cuts both ends equally.
        x = rect->left + (width - line.width) / 2;
      } else if ((format & DT_RIGHT) != 0) {
        x = rect->right - line.width;
      }
      detail::DrawTextLineLocked(gdi, context, surface, *font, x, top, line.text, line.width);
      top += lineHeight;
    }
    return height;
  });
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
  // The limits are checked while the sizes are unsigned, so the casts below cannot give a negative
  // extent.
  if (width == 0 || height == 0 || width > (1u << 15) || height > (1u << 15)) return 0;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  return WithDrawingDc(dc, 0, [&](Core& core, Gdi&, DeviceContext& context) {
    // Source and destination sizes are the same, so nothing is scaled. The scan range is passed
    // through, which lets a caller deliver the picture in bands.
    return detail::BlitDibLocked(core, context, xDest, yDest, w, h, xSrc, ySrc, w, h, bits, info,
                                 usage, startScan, scanLines);
  });
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
  (void)rop;  // every copy is SRCCOPY
  constexpr int kMaxExtent = 1 << 15;
  // `info` has to be tested here because biHeight is read before BlitDibLocked parses the header.
  // Negative destination extents are allowed, so their absolute value is compared.
  if (std::abs(destWidth) > kMaxExtent || std::abs(destHeight) > kMaxExtent ||
      srcWidth > kMaxExtent || srcHeight > kMaxExtent || info == nullptr) {
    return 0;
  }
  const UINT rows = static_cast<UINT>(std::min(std::abs(info->bmiHeader.biHeight), kMaxExtent));
  const int drawn = WithDrawingDc(dc, 0, [&](Core& core, Gdi&, DeviceContext& context) {
    return detail::BlitDibLocked(core, context, xDest, yDest, destWidth, destHeight, xSrc, ySrc,
                                 srcWidth, srcHeight, bits, info, usage, 0, rows);
  });
  // The count from BlitDibLocked serves only as a sign of success; callers get the destination
  // height, positive even for a negative extent.
  return drawn == 0 ? 0 : std::abs(destHeight);
}

// A bad index gives 0, which is also the value of black, so the result alone does not reveal the
// error.
DWORD GetSysColor(int index) {
  auto [core, lock] = LockCore();
  if (index < 0 || index >= kSystemColorCount) return 0;
  return detail::GdiLocked(core).systemColors[static_cast<std::size_t>(index)];
}

// The brush belongs to the shared tables and is marked as stock, so DeleteObject leaves it in
// place.
HBRUSH GetSysColorBrush(int index) {
  auto [core, lock] = LockCore();
  if (index < 0 || index >= kSystemColorCount) return nullptr;
  return static_cast<HBRUSH>(
      detail::GdiLocked(core).systemBrushes[static_cast<std::size_t>(index)]);
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (indexes == nullptr || colors == nullptr))) return 0;
  auto [core, lock] = LockCore();
  detail::Gdi& gdi = detail::GdiLocked(core);
  for (int i = 0; i < count; ++i) {
    // Bad indexes are passed over and the rest still apply; if an index occurs twice, the later
    // colour wins. The lock covers the whole list, so GetSysColor on another thread cannot read
    // between two entries.
    if (indexes[i] < 0 || indexes[i] >= kSystemColorCount) continue;
    gdi.systemColors[static_cast<std::size_t>(indexes[i])] = colors[i] & 0x00FFFFFFu;
  }
  return 1;
}

}  // namespace quorb::platform
