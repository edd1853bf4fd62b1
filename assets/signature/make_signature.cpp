// Draws the About window's picture, a small cube emblem and "Quorb Cube" written as a slanted
// signature with a swash under it, and writes it in the Sig format:
//
//   offset 0   2 bytes   number of bits in the bit stream (little-endian)
//          2   1         width (207)            3   1   height (42)
//          4   1         run width (6)          5   1   count width (3)
//          6   1         N, palette entries (16)
//          7   N         alpha of each entry: 0 = ink, 255 = background
//          8 + N         the bit stream, least significant bit first
//
// The stream is a sequence of groups: a run of background pixels (run width bits), a count of
// literal pixels (count width bits), then that many palette indices (4 bits each for N = 16).
// Pixels go from the bottom row up, left to right. The picture is coverage only; the window
// mixes the ink with its own background colour when it decodes it.
//
// usage: make_signature OUTPUT.sig [PREVIEW.pgm]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 207;
constexpr int kHeight = 42;
constexpr int kRunWidth = 6;
constexpr int kCountWidth = 3;
constexpr int kPaletteEntries = 16;
constexpr int kIndexWidth = 4;  // ceil(log2(kPaletteEntries))
constexpr int kLongestRun = (1 << kRunWidth) - 1;
constexpr int kLongestLiteral = (1 << kCountWidth) - 1;
constexpr int kBackgroundLevel = kPaletteEntries - 1;  // alpha 255: no ink at all
constexpr int kStreamOffset = 8 + kPaletteEntries;     // offset 7 + N is left unused

struct Point {
  double x;
  double y;
};

// Pen strokes of the writing, in letter units: baseline at y = 0, x-height 1, capitals 2, y up.
// Each stroke is a Catmull-Rom curve through its points; a point given twice is a sharp turn.
const std::vector<std::vector<Point>> kWriting = {
    // Q, its bowl.
    {{1.0, 1.95},
     {0.45, 1.85},
     {0.1, 1.35},
     {0.05, 0.7},
     {0.35, 0.12},
     {0.95, 0.0},
     {1.5, 0.35},
     {1.75, 1.0},
     {1.65, 1.65},
     {1.3, 1.98},
     {0.85, 1.95},
     {0.55, 1.7}},
    // Q's tail running on into "uorb".
    {{0.75, 0.5},  {1.1, 0.05},  {1.55, -0.1}, {1.95, 0.2},  {2.15, 0.8},  {2.2, 1.0},
     {2.2, 1.0},   {2.15, 0.35}, {2.35, 0.0},  {2.7, 0.1},   {2.95, 0.6},  {3.0, 1.0},
     {3.0, 1.0},   {2.98, 0.3},  {3.15, 0.0},  {3.45, 0.2},  {3.75, 0.75}, {3.95, 1.0},
     {3.95, 1.0},  {3.6, 0.95},  {3.42, 0.5},  {3.55, 0.08}, {3.9, 0.0},   {4.18, 0.35},
     {4.18, 0.8},  {3.95, 1.0},  {3.95, 1.0},  {4.3, 0.95},  {4.6, 0.95},  {4.75, 1.08},
     {4.75, 1.08}, {4.85, 0.85}, {5.1, 1.0},   {5.25, 0.92}, {5.25, 0.92}, {5.2, 0.4},
     {5.3, 0.02},  {5.6, 0.15},  {5.92, 0.8},  {6.12, 1.6},  {6.18, 2.0},  {6.18, 2.0},
     {5.98, 2.02}, {5.84, 1.7},  {5.78, 1.0},  {5.78, 0.3},  {5.95, 0.0},  {6.35, 0.08},
     {6.55, 0.48}, {6.45, 0.88}, {6.15, 0.85}, {6.05, 0.62}, {6.05, 0.62}, {6.4, 0.62},
     {6.8, 0.7}},
    // "Cube", and the swash that comes back under both words.
    {{9.2, 1.72},   {9.0, 1.98},   {8.55, 1.95}, {8.1, 1.55},   {7.85, 0.9},   {7.95, 0.3},
     {8.35, 0.0},   {8.9, 0.05},   {9.3, 0.4},   {9.5, 1.0},    {9.5, 1.0},    {9.45, 0.35},
     {9.65, 0.0},   {10.0, 0.15},  {10.25, 0.6}, {10.3, 1.0},   {10.3, 1.0},   {10.28, 0.3},
     {10.45, 0.0},  {10.78, 0.2},  {11.1, 0.9},  {11.33, 1.7},  {11.35, 2.05}, {11.35, 2.05},
     {11.15, 1.95}, {11.0, 1.4},   {10.98, 0.5}, {11.1, 0.0},   {11.5, 0.05},  {11.7, 0.45},
     {11.55, 0.85}, {11.25, 0.8},  {11.25, 0.8}, {11.6, 0.6},   {12.0, 0.5},   {12.45, 0.65},
     {12.6, 0.9},   {12.4, 1.05},  {12.1, 0.8},  {12.0, 0.35},  {12.25, 0.0},  {12.7, 0.05},
     {13.0, 0.3},   {13.35, 0.38}, {13.5, 0.05}, {13.0, -0.42}, {11.0, -0.62}, {7.0, -0.6},
     {3.5, -0.46},  {1.4, -0.3}},
};

// Letter units to pixels: the baseline, the scale, and the forward slant of the hand.
constexpr double kOriginX = 47.0;
constexpr double kBaselineY = 29.5;
constexpr double kUnitX = 10.9;
constexpr double kUnitY = 9.6;
constexpr double kSlant = 0.28;

// Pen half-width in pixels: a broad nib held at 40 degrees, thinner where strokes start and end.
constexpr double kThinHalfWidth = 0.45;
constexpr double kBroadHalfWidth = 1.05;
constexpr double kNibAngle = 0.70;  // radians
constexpr double kPi = 3.14159265358979323846;

Point ToPixels(Point p) {
  return {kOriginX + kUnitX * p.x + kSlant * kUnitY * p.y, kBaselineY - kUnitY * p.y};
}

Point CatmullRom(Point p0, Point p1, Point p2, Point p3, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  const auto blend = [&](double a, double b, double c, double d) {
    return 0.5 * (2.0 * b + (-a + c) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t2 +
                  (-a + 3.0 * b - 3.0 * c + d) * t3);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

struct PenPoint {
  Point at;
  double taper;  // 0 at a stroke's ends, 1 along its body
};

std::vector<PenPoint> SampleStroke(const std::vector<Point>& stroke) {
  constexpr int kSamplesPerSpan = 24;
  std::vector<Point> points;
  for (const Point& p : stroke) points.push_back(ToPixels(p));
  std::vector<PenPoint> samples;
  const std::size_t spans = points.size() - 1;
  for (std::size_t i = 0; i < spans; ++i) {
    const Point p0 = points[i == 0 ? 0 : i - 1];
    const Point p3 = points[std::min(i + 2, points.size() - 1)];
    for (int s = 0; s < kSamplesPerSpan; ++s) {
      const double t = static_cast<double>(s) / kSamplesPerSpan;
      samples.push_back({CatmullRom(p0, points[i], points[i + 1], p3, t), 1.0});
    }
  }
  samples.push_back({points.back(), 1.0});
  // The pen comes down and lifts off over the first and last few pixels of the path.
  constexpr double kTaperLength = 6.0;
  double length = 0.0;
  std::vector<double> along(samples.size(), 0.0);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    length +=
        std::hypot(samples[i].at.x - samples[i - 1].at.x, samples[i].at.y - samples[i - 1].at.y);
    along[i] = length;
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double fromEnd = std::min(along[i], length - along[i]);
    samples[i].taper = std::min(1.0, 0.35 + 0.65 * fromEnd / kTaperLength);
  }
  return samples;
}

// Ink coverage (0 to 1) of the writing at each pixel, rows from the top.
void DrawWriting(std::vector<double>* coverage) {
  for (const std::vector<Point>& stroke : kWriting) {
    const std::vector<PenPoint> samples = SampleStroke(stroke);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
      const Point a = samples[i].at;
      const Point b = samples[i + 1].at;
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double lengthSquared = dx * dx + dy * dy;
      const double direction = std::atan2(-dy, dx);
      const double nib = std::fabs(std::sin(direction - kNibAngle - kPi / 2));
      const double taper = std::min(samples[i].taper, samples[i + 1].taper);
      const double halfWidth = (kThinHalfWidth + (kBroadHalfWidth - kThinHalfWidth) * nib) * taper;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - 3)));
      const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + 3)));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - 3)));
      const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + 3)));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const double px = x + 0.5 - a.x;
          const double py = y + 0.5 - a.y;
          const double t =
              lengthSquared > 0.0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0.0;
          const double distance = std::hypot(px - t * dx, py - t * dy);
          // One pixel of soft edge centred on the pen's outline.
          const double ink = std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0);
          double& cell = (*coverage)[static_cast<std::size_t>(y * kWidth + x)];
          cell = std::max(cell, ink);
        }
      }
    }
  }
}

// The emblem: the cube seen from a corner, its three faces in three tints of the ink, with
// background showing between the stickers. Supersampled 4 x 4 per pixel.
void DrawEmblem(std::vector<double>* coverage) {
  struct Face {
    Point origin;
    Point first;
    Point second;
    double tint;
  };
  constexpr Point kTop{22.5, 3.0};
  constexpr Point kRight{15.0, 8.6};
  constexpr Point kLeft{-15.0, 8.6};
  constexpr Point kDown{0.0, 17.6};
  constexpr Point kCorner{kTop.x + kRight.x + kLeft.x, kTop.y + kRight.y + kLeft.y};
  const Face faces[] = {
      {kTop, kRight, kLeft, 0.42},
      {{kTop.x + kLeft.x, kTop.y + kLeft.y}, kRight, kDown, 0.7},
      {kCorner, {-kLeft.x, -kLeft.y}, kDown, 0.95},
  };
  constexpr double kGap = 0.1;  // of one sticker
  constexpr int kSub = 4;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 44; ++x) {
      double sum = 0.0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const double fx = x + (sx + 0.5) / kSub;
          const double fy = y + (sy + 0.5) / kSub;
          for (const Face& face : faces) {
            const double px = fx - face.origin.x;
            const double py = fy - face.origin.y;
            const double det = face.first.x * face.second.y - face.first.y * face.second.x;
            const double u = (px * face.second.y - py * face.second.x) / det;
            const double v = (face.first.x * py - face.first.y * px) / det;
            if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0) continue;
            const auto inGap = [](double w) {
              const double cell = w * 3.0 - std::floor(w * 3.0);
              return cell < kGap / 2 || cell > 1.0 - kGap / 2;
            };
            if (!inGap(u) && !inGap(v)) sum += face.tint;
            break;
          }
        }
      }
      double& cell = (*coverage)[static_cast<std::size_t>(y * kWidth + x)];
      cell = std::max(cell, sum / (kSub * kSub));
    }
  }
}

class BitWriter {
 public:
  void Put(unsigned value, int width) {
    for (int i = 0; i < width; ++i, ++bits_) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1u)
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (bits_ % 8)));
    }
  }
  std::size_t bits() const { return bits_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t bits_ = 0;
};

// levels: a palette index per pixel in stream order (bottom row first).
std::vector<std::uint8_t> Encode(const std::vector<int>& levels, const std::uint8_t* alphas) {
  BitWriter stream;
  std::size_t q = 0;
  while (q < levels.size()) {
    int run = 0;
    while (q < levels.size() && run < kLongestRun && levels[q] == kBackgroundLevel) {
      ++run;
      ++q;
    }
    stream.Put(static_cast<unsigned>(run), kRunWidth);
    int count = 0;
    while (q + static_cast<std::size_t>(count) < levels.size() && count < kLongestLiteral &&
           levels[q + static_cast<std::size_t>(count)] != kBackgroundLevel) {
      ++count;
    }
    stream.Put(static_cast<unsigned>(count), kCountWidth);
    for (int i = 0; i < count; ++i, ++q) stream.Put(static_cast<unsigned>(levels[q]), kIndexWidth);
  }
  if (stream.bits() > 0xFFFF) return {};  // the bit count has 16 bits
  std::vector<std::uint8_t> file(kStreamOffset, 0);
  file[0] = static_cast<std::uint8_t>(stream.bits() & 0xFF);
  file[1] = static_cast<std::uint8_t>(stream.bits() >> 8);
  file[2] = kWidth;
  file[3] = kHeight;
  file[4] = kRunWidth;
  file[5] = kCountWidth;
  file[6] = kPaletteEntries;
  for (int i = 0; i < kPaletteEntries; ++i) file[static_cast<std::size_t>(7 + i)] = alphas[i];
  file.insert(file.end(), stream.bytes().begin(), stream.bytes().end());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  static_assert(kWidth <= 255 && kHeight <= 255, "width and height are one byte each");
  static_assert((1 << kIndexWidth) >= kPaletteEntries &&
                (1 << (kIndexWidth - 1)) < kPaletteEntries);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_signature OUTPUT.sig [PREVIEW.pgm]\n");
    return 2;
  }
  std::vector<double> coverage(static_cast<std::size_t>(kWidth * kHeight), 0.0);
  DrawEmblem(&coverage);
  DrawWriting(&coverage);

  // Entry i lets i/15 of the background through; entry 15 is the background itself.
  std::uint8_t alphas[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i)
    alphas[i] = static_cast<std::uint8_t>(i * 255 / kBackgroundLevel);

  std::vector<int> levels;
  for (int row = kHeight - 1; row >= 0; --row) {
    for (int x = 0; x < kWidth; ++x) {
      const double ink = coverage[static_cast<std::size_t>(row * kWidth + x)];
      levels.push_back(static_cast<int>(std::lround((1.0 - ink) * kBackgroundLevel)));
    }
  }
  const std::vector<std::uint8_t> file = Encode(levels, alphas);
  if (file.empty()) {
    std::fprintf(stderr, "make_signature: the bit stream does not fit the 16-bit bit count\n");
    return 1;
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "make_signature: cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc == 3) {
    std::FILE* preview = std::fopen(argv[2], "wb");
    if (preview == nullptr) {
      std::perror(argv[2]);
      return 1;
    }
    std::fprintf(preview, "P5\n%d %d\n255\n", kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row) {
      for (int x = 0; x < kWidth; ++x) {
        const int level = levels[static_cast<std::size_t>((kHeight - 1 - row) * kWidth + x)];
        std::fputc(level * 255 / kBackgroundLevel, preview);
      }
    }
    std::fclose(preview);
  }
  return 0;
}
