/*
 * Turns a string into lines of text and blends them into the device's back buffer through a shared
 * platform::TextFont. DrawTextA drives the work: LayOut splits and wraps the text, the font
 * measures lines for wrapping and alignment, and the device's overlay target supplies the pixels
 * and the clip. Drawing needs an open scene, while measuring with DT_CALCRECT does not. The drawer
 * holds a counted reference to its device for its whole life, and between OnLostDevice and
 * OnResetDevice a flag makes DrawTextA return 0 even for measuring.
 */
#include "view/d3d9/d3dx_font.h"

#include <algorithm>
#include <cstring>

namespace quorb::d3d9 {

namespace {

constexpr int kTabStop = 8;  // characters between tab stops under DT_EXPANDTABS

// Fills up to the next multiple of kTabStop, counted in bytes of the line so far. After "ab" a tab
// adds 6 blanks, so the next character lands at offset 8; a tab already on a stop adds a full 8.
std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      out.append(static_cast<std::size_t>(kTabStop - static_cast<int>(out.size()) % kTabStop), ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Rectangles that do not overlap give one whose right or bottom lies before its left or top, so
// callers must test for emptiness or loop in a way that tolerates it.
platform::Rect Intersect(const platform::Rect& a, const platform::Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

}  // namespace

platform::FontDescription TextFontDescription(const D3DXFONT_DESC& description) {
  platform::FontDescription font;
  // FaceName may fill its array without a terminating NUL, so the search is bounded by the array's
  // size. An empty name keeps the FontDescription's own default family.
  const std::size_t length = strnlen(description.FaceName, sizeof description.FaceName);
  if (length > 0) font.family.assign(description.FaceName, length);
  font.height = description.Height;
  font.weight = description.Weight == FW_DONTCARE ? static_cast<int>(FW_NORMAL)
                                                  : static_cast<int>(description.Weight);
  font.italic = description.Italic;
  return font;
}

HRESULT D3DXCreateFontWithTextFont(IDirect3DDevice9* device, const D3DXFONT_DESC* description,
                                   std::shared_ptr<const platform::TextFont> font,
                                   ID3DXFont** result) {
  if (!device || !description || !font || !result) return D3DERR_INVALIDCALL;
  *result = new ID3DXFont(device, *description, std::move(font));
  return D3D_OK;
}

ID3DXFont::ID3DXFont(IDirect3DDevice9* device, const D3DXFONT_DESC& description,
                     std::shared_ptr<const platform::TextFont> font)
    : device_(device), description_(description), font_(std::move(font)) {
  device_->AddRef();
}

ID3DXFont::~ID3DXFont() {
  device_->Release();
}

HRESULT ID3DXFont::OnLostDevice() {
  lost_ = true;
  return D3D_OK;
}

HRESULT ID3DXFont::OnResetDevice() {
  lost_ = false;
  return D3D_OK;
}

HRESULT ID3DXFont::GetDescA(D3DXFONT_DESC* description) const {
  if (!description) return D3DERR_INVALIDCALL;
  *description = description_;
  return D3D_OK;
}

HRESULT ID3DXFont::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  // The caller gets a reference of its own and has to release it.
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

// Lines of the text as they will be drawn: split at line breaks (unless single-line), tabs
// expanded on request, and wrapped at blanks to `width` with DT_WORDBREAK. A word wider than
// the rectangle stays whole on its own line.
std::vector<std::string> ID3DXFont::LayOut(std::string_view text, std::uint32_t format,
                                           int width) const {
  std::vector<std::string> paragraphs;
  if (format & DT_SINGLELINE) {
    std::string line;
    // A CR LF pair becomes two blanks here, since each character is replaced by itself.
    for (char c : text) line.push_back(c == '\r' || c == '\n' ? ' ' : c);
    paragraphs.push_back(std::move(line));
  } else {
    // A trailing line break yields a last empty line that counts towards the height, and empty
    // text yields one empty line.
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      std::string_view piece =
          text.substr(start, end == std::string_view::npos ? end : end - start);
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      paragraphs.emplace_back(piece);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  // Tabs go before wrapping, because the wrapping below breaks at blanks only.
  if (format & DT_EXPANDTABS) {
    for (std::string& p : paragraphs) p = ExpandTabs(p);
  }
  if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;

  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t i = 0;
    if (paragraph.empty()) lines.emplace_back();
    while (i < paragraph.size()) {
      // The next word with the blanks before it.
      std::size_t wordStart = i;
      while (wordStart < paragraph.size() && paragraph[wordStart] == ' ') ++wordStart;
      std::size_t wordEnd = wordStart;
      while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ') ++wordEnd;
      const std::string candidate = line + paragraph.substr(i, wordEnd - i);
      // With 10-pixel characters and a width of 80, "one two" measures 70 and stays together;
      // adding " six" makes 110, so "six" starts a new line without its leading blank. The test
      // for an empty line lets an overlong word through and keeps blank lines from being pushed
      // before it.
      if (!line.empty() && font_->measure(candidate) > width) {
        lines.push_back(line);
        line = paragraph.substr(wordStart, wordEnd - wordStart);
      } else {
        line = candidate;
      }
      i = wordEnd;
    }
    // The line is empty here when the paragraph's trailing blanks overflowed the width; they are
    // dropped instead of making an extra line.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

int ID3DXFont::DrawTextA(ID3DXSprite* sprite, const char* text, int count, RECT* rect,
                         std::uint32_t format, D3DCOLOR color) {
  if (sprite || !text || lost_) return 0;
  const bool measureOnly = (format & DT_CALCRECT) != 0;
  if (!measureOnly && !device_->InScene()) return 0;
  const std::string_view all =
      count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));

  // Without a rectangle the box has zero width, so DT_WORDBREAK puts each word on its own line
  // unless the words measure nothing.
  RECT box = rect ? *rect : RECT{0, 0, 0, 0};
  const bool clip = rect && !(format & DT_NOCLIP);
  const std::vector<std::string> lines = LayOut(all, format, box.width());
  const int lineHeight = font_->lineHeight();
  const int height = lineHeight * static_cast<int>(lines.size());

  if (measureOnly) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font_->measure(line));
    if (rect) {
      rect->right = rect->left + widest;
      rect->bottom = rect->top + height;
    }
    return height;
  }

  int top = box.top;
  if (format & DT_SINGLELINE) {
    // DT_BOTTOM wins over DT_VCENTER when both are set. Text taller than the box gets a top above
    // the box.
    if (format & DT_BOTTOM) {
      top = box.bottom - height;
    } else if (format & DT_VCENTER) {
      top = box.top + (box.height() - height) / 2;
    }
  }
  const RasterTarget target = device_->OverlayTarget();
  const platform::Rect area = clip ? Intersect(box, target.clip) : target.clip;
  if (area.empty()) return height;
  // The rows the text will cover, taken before the loop below moves top. The alpha pass at the end
  // needs this starting value.
  const platform::Rect band = Intersect(area, {area.left, top, area.right, top + height});
  for (const std::string& line : lines) {
    int x = box.left;
    if (format & (DT_CENTER | DT_RIGHT)) {
      const int width = font_->measure(line);
      // DT_RIGHT wins over DT_CENTER. In a box from 10 to 110, a 40-pixel line starts at 70 when
      // right-aligned and at 40 when centred.
      x = (format & DT_RIGHT) ? box.right - width : box.left + (box.width() - width) / 2;
    }
    font_->draw(target.color, x, top, line, color, area);
    top += lineHeight;
  }
  if (!device_->BackBufferHasAlpha()) {
    // The text blends alpha like any channel; a back buffer without alpha keeps it opaque.
    for (int y = band.top; y < band.bottom; ++y) {
      std::uint32_t* row = target.color.row(y);
      for (int x = band.left; x < band.right; ++x) row[x] |= 0xFF000000u;
    }
  }
  return height;
}

}  // namespace quorb::d3d9
