// TextFont on FreeType, with faces found through fontconfig.
//
// Sizes follow the logical-font convention the program was written against: a negative height
// is the em size in pixels, a positive one the cell height (the font's Windows ascent plus
// descent from its OS/2 table), so that a 12-pixel "Arial" is as tall here as the program
// expects. Advances are whole pixels per glyph, so measuring and drawing always agree.
#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace quorb::platform {
namespace {

constexpr int kDefaultCellHeight = 16;  // what a height of 0 asks for: the size of a menu font
constexpr char32_t kReplacement = 0xFFFD;

// FreeType allows one library to serve every thread as long as faces are created and destroyed
// one at a time; each face is then used under its own font's lock.
std::mutex& LibraryMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) return static_cast<FT_Library>(nullptr);
    return created;
  }();
  return library;
}

struct FaceFile {
  std::string path;
  int index = 0;
  bool embolden = false;  // the file has no bold face of its own
  bool oblique = false;   // the file has no italic face of its own
};

std::optional<FaceFile> MatchFace(const std::string& family, int weight, bool italic) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FaceFile> found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    FaceFile face;
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    int matchedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    face.embolden = embolden == FcTrue || (weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD);
    int matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    face.oblique = italic && matchedSlant == FC_SLANT_ROMAN;
    found = face;
  }
  FcPatternDestroy(match);
  return found;
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte counts as one
// replacement character so that bad text never stops the rest from being drawn.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07u;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3Fu);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return value;
}

std::uint32_t BlendCoverage(std::uint32_t dst, std::uint32_t color, unsigned alpha) {
  const auto mix = [alpha](unsigned d, unsigned s) {
    const int delta = static_cast<int>(s) - static_cast<int>(d);
    return static_cast<unsigned>(
        static_cast<int>(d) + (delta * static_cast<int>(alpha) + (delta >= 0 ? 127 : -127)) / 255);
  };
  const unsigned da = dst >> 24;
  const unsigned a = da + ((255u - da) * alpha + 127u) / 255u;
  const unsigned r = mix((dst >> 16) & 0xFFu, (color >> 16) & 0xFFu);
  const unsigned g = mix((dst >> 8) & 0xFFu, (color >> 8) & 0xFFu);
  const unsigned b = mix(dst & 0xFFu, color & 0xFFu);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

struct Glyph {
  int advance = 0;  // pixels
  int left = 0;     // bitmap origin relative to the pen
  int top = 0;      // bitmap rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width x rows, 0..255
};

class FreeTypeFont final : public TextFont {
 public:
  FreeTypeFont(FT_Face face, const FaceFile& file, int height) : face_(face), file_(file) {
    setSize(height);
  }
  ~FreeTypeFont() override {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FT_Done_Face(face_);
  }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  int ascent() const override { return ascent_; }
  int descent() const override { return descent_; }
  int lineHeight() const override { return ascent_ + descent_; }

  int measure(std::string_view text) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    int width = 0;
    for (std::size_t i = 0; i < text.size();) width += glyph(NextCodePoint(text, i)).advance;
    return width;
  }

  void draw(const Framebuffer& target, int x, int top, std::string_view text, std::uint32_t color,
            const Rect& clip) const override {
    if (target.pixels == nullptr) return;
    const Rect area{std::max(clip.left, 0), std::max(clip.top, 0),
                    std::min(clip.right, target.width), std::min(clip.bottom, target.height)};
    if (area.empty()) return;
    const unsigned colorAlpha = color >> 24;
    const int baseline = top + ascent_;
    std::lock_guard<std::mutex> lock(mutex_);
    int pen = x;
    for (std::size_t i = 0; i < text.size();) {
      const Glyph& g = glyph(NextCodePoint(text, i));
      const int x0 = pen + g.left;
      const int y0 = baseline - g.top;
      pen += g.advance;
      const int cx0 = std::max(x0, area.left);
      const int cx1 = std::min(x0 + g.width, area.right);
      const int cy0 = std::max(y0, area.top);
      const int cy1 = std::min(y0 + g.rows, area.bottom);
      for (int y = cy0; y < cy1; ++y) {
        std::uint32_t* row = target.row(y);
        const std::uint8_t* source = g.coverage.data() + static_cast<std::size_t>(y - y0) *
                                                             static_cast<std::size_t>(g.width);
        for (int px = cx0; px < cx1; ++px) {
          const unsigned coverage = source[px - x0];
          if (coverage == 0) continue;
          const unsigned alpha = (coverage * colorAlpha + 127u) / 255u;
          row[px] = BlendCoverage(row[px], color, alpha);
        }
      }
    }
  }

 private:
  void setSize(int height) {
    const int unitsPerEm = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    int winAscent = 0;
    int winDescent = 0;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
    if (winAscent + winDescent <= 0) {
      winAscent = face_->ascender;
      winDescent = -face_->descender;
    }
    if (winAscent + winDescent <= 0) {
      winAscent = unitsPerEm * 4 / 5;
      winDescent = unitsPerEm / 5;
    }
    const int cell = winAscent + winDescent;
    double em = 0;
    if (height < 0) {
      em = -static_cast<double>(height);
      ascent_ = static_cast<int>(std::lround(em * winAscent / unitsPerEm));
      descent_ = static_cast<int>(std::lround(em * winDescent / unitsPerEm));
    } else {
      const int pixels = height == 0 ? kDefaultCellHeight : height;
      em = static_cast<double>(pixels) * unitsPerEm / cell;
      // A cell height is exact: ascent and descent always add up to it.
      ascent_ = static_cast<int>(std::lround(static_cast<double>(pixels) * winAscent / cell));
      descent_ = pixels - ascent_;
    }
    em = std::clamp(em, 1.0, 2048.0);
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
    if (file_.oblique) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees, as synthetic italics
      FT_Set_Transform(face_, &shear, nullptr);
    }
    emboldenStrength_ = static_cast<FT_Pos>(std::lround(em * 64.0 / 24.0));
  }

  const Glyph& glyph(char32_t codePoint) const {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[codePoint];
    if (codePoint < 0x20 || codePoint == 0x7F) return g;  // control characters take no room
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    if (file_.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Embolden(&slot->outline, emboldenStrength_);
      slot->advance.x += emboldenStrength_;
    }
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    const int pitch = bitmap.pitch;
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* source =
          pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                     : bitmap.buffer + static_cast<std::ptrdiff_t>(g.rows - 1 - y) * -pitch;
      std::copy(source, source + g.width,
                g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return g;
  }

  FT_Face face_;
  FaceFile file_;
  int ascent_ = 0;
  int descent_ = 0;
  FT_Pos emboldenStrength_ = 0;
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

std::shared_ptr<const TextFont> OpenUncached(const FontDescription& description) {
  const int weight = description.weight <= 0 ? 400 : description.weight;
  // The asked family first, then fontconfig's generic sans when that family's file cannot be
  // loaded (fontconfig itself already falls back to the nearest family it knows).
  for (const std::string& family : {description.family, std::string("sans-serif")}) {
    std::optional<FaceFile> file =
        MatchFace(family.empty() ? "sans-serif" : family, weight, description.italic);
    if (!file) continue;
    FT_Face face = nullptr;
    {
      std::lock_guard<std::mutex> lock(LibraryMutex());
      FT_Library library = Library();
      if (library == nullptr) return nullptr;
      if (FT_New_Face(library, file->path.c_str(), file->index, &face) != 0) face = nullptr;
    }
    if (face == nullptr) continue;
    if (!FT_IS_SCALABLE(face)) {
      std::lock_guard<std::mutex> lock(LibraryMutex());
      FT_Done_Face(face);
      continue;
    }
    return std::make_shared<FreeTypeFont>(face, *file, description.height);
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const TextFont> TextFont::open(const FontDescription& description) {
  // Windows create the same few fonts again and again (on every activation, for instance),
  // so fonts are kept for the life of the process, one per description.
  using Key = std::tuple<std::string, int, int, bool>;
  static std::mutex* cacheMutex = new std::mutex;
  static auto* cache = new std::map<Key, std::shared_ptr<const TextFont>>;
  const Key key{description.family, description.height, description.weight, description.italic};
  std::lock_guard<std::mutex> lock(*cacheMutex);
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  std::shared_ptr<const TextFont> font = OpenUncached(description);
  if (font) (*cache)[key] = font;
  return font;
}

}  // namespace quorb::platform
