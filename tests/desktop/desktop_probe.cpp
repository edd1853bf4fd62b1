// desktop_probe: what the end-to-end desktop test needs beyond xdotool.
//
//   desktop_probe faces PICTURE.png solved|top-turned|mixed
//     Reads the cube's three visible faces (top, front, left) from a picture of the main window
//     (the menu bar above the black client area may be part of it) and says whether they show
//     the state. Exit 0 when they do, 1 when they do not, 2 when the picture cannot be read.
//     top-turned is one quarter turn of the top layer the way the key 7 turns it (U).
//   desktop_probe where PICTURE.png top|front|left ROW COLUMN
//     Prints "X Y", the picture's pixel at the centre of that sticker (row 0 is the row nearest
//     the top face, or the top face's row farthest from the viewer), so that a test can press
//     the mouse on it. Exit 2 when the picture cannot be read.
//   desktop_probe close WINDOW-ID
//     Asks the X window to close as its close box would (WM_DELETE_WINDOW).
//   desktop_probe maximize|restore WINDOW-ID
//     Asks the window manager to maximize the window, or to restore it from maximized, as its
//     title bar's buttons or a task bar do (_NET_WM_STATE).
//   desktop_probe fits PICTURE.png
//     Says whether the picture of the main window shows the whole cube centred in the black
//     client area below the menu bar, in its own shape (not stretched to the client's) and
//     sharp: drawn for the picture's size, not a smaller picture stretched, whose repeated rows
//     and columns make stair steps of its edges. Prints what it measured; exit 0 when it
//     does, 1 when not, 2 when the picture cannot be read.
//
// The stickers are found where the program's fixed camera puts them: each sticker centre is
// projected with the camera and placed by its position inside the projected cube's bounding
// box, which is matched to the bounding box of the cube's pixels. That is independent of the
// window's size, its menu bar and any stretching of the picture to the client area.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kYes = 0;
constexpr int kNo = 1;
constexpr int kBroken = 2;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

bool ReadPng(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  }
  return true;
}

// The scene is cleared to black and its stickers are flat, saturated colours.
bool IsBackground(const Rgb& c) {
  return c.r < 40 && c.g < 40 && c.b < 40;
}

bool SameColor(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

// ---- The camera: eye (3, 3, 3) looking at the centre, y up, 45 degree field, left-handed ----

struct Vec {
  double x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normal(Vec a) {
  const double length = std::sqrt(Dot(a, a));
  return {a.x / length, a.y / length, a.z / length};
}

struct Point {
  double x, y;  // screen fractions, y down
};

Point Project(Vec p) {
  const Vec eye{3, 3, 3};
  const Vec zAxis = Normal(Sub(Vec{0, 0, 0}, eye));
  const Vec xAxis = Normal(Cross(Vec{0, 1, 0}, zAxis));
  const Vec yAxis = Cross(zAxis, xAxis);
  const Vec v = Sub(p, eye);
  const double scale = 1.0 / std::tan(3.14159265358979 / 8);  // cot(fov / 2), aspect 1
  const double depth = Dot(zAxis, v);
  return {(scale * Dot(xAxis, v) / depth + 1) / 2, (1 - scale * Dot(yAxis, v) / depth) / 2};
}

// Sticker centres along an axis: cells [-1, -0.4], [-0.333, 0.267], [0.333, 1].
constexpr std::array<double, 3> kCellCentres = {-0.69995, -0.0333, 0.66665};

// face 0 top (y = +1), 1 front (z = +1), 2 left (x = +1); a grid of [row][column] with row 0
// nearest the top face for the side faces.
Vec StickerCentre(int face, int row, int column) {
  const double a = kCellCentres[static_cast<std::size_t>(column)];
  const double b = kCellCentres[static_cast<std::size_t>(2 - row)];
  switch (face) {
    case 0:
      return {a, 1, kCellCentres[static_cast<std::size_t>(row)]};
    case 1:
      return {a, b, 1};
    default:
      return {1, b, a};
  }
}

using Face = std::array<std::array<Rgb, 3>, 3>;

struct Pixel {
  int x = 0;
  int y = 0;
};

struct Faces {
  std::array<Face, 3> faces;
  std::array<std::array<std::array<Pixel, 3>, 3>, 3> centres;  // [face][row][column]
};

const char* const kFaceNames[3] = {"top", "front", "left"};

// Finds the cube in the picture and reads its 27 visible stickers.
bool ReadFaces(const Picture& picture, Faces& out, std::string& problem) {
  // The client area is the black band that reaches the bottom at the left edge; rows above it
  // (a menu bar) are not the scene.
  int clientTop = picture.height;
  while (clientTop > 0 && IsBackground(picture.at(0, clientTop - 1))) --clientTop;
  if (picture.height - clientTop < 50) {
    problem = "no black client area at the bottom left";
    return false;
  }
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int y = clientTop; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (IsBackground(picture.at(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right - left < 30 || bottom - top < 30) {
    problem = "no cube in the client area";
    return false;
  }
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int corner = 0; corner < 8; ++corner) {
    const Point p = Project({corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, corner & 4 ? 1.0 : -1.0});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  for (int face = 0; face < 3; ++face) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const Point p = Project(StickerCentre(face, row, column));
        const int x = left + static_cast<int>(std::lround((p.x - minX) / (maxX - minX) * (right - left)));
        const int y = top + static_cast<int>(std::lround((p.y - minY) / (maxY - minY) * (bottom - top)));
        const Rgb& c = picture.at(x, y);
        if (IsBackground(c)) {
          problem = std::string("the ") + kFaceNames[face] + " face's sticker " + std::to_string(row) +
                    "," + std::to_string(column) + " is not where the camera puts it";
          return false;
        }
        out.faces[static_cast<std::size_t>(face)][static_cast<std::size_t>(row)]
                 [static_cast<std::size_t>(column)] = c;
        out.centres[static_cast<std::size_t>(face)][static_cast<std::size_t>(row)]
                   [static_cast<std::size_t>(column)] = {x, y};
      }
    }
  }
  return true;
}

bool Uniform(const Face& face) {
  for (const auto& row : face) {
    for (const Rgb& c : row) {
      if (!SameColor(c, face[1][1])) return false;
    }
  }
  return true;
}

bool RowUniform(const Face& face, int row) {
  const auto& r = face[static_cast<std::size_t>(row)];
  return SameColor(r[0], r[1]) && SameColor(r[1], r[2]);
}

void Describe(const Faces& seen) {
  for (int face = 0; face < 3; ++face) {
    std::printf("%s:", kFaceNames[face]);
    for (const auto& row : seen.faces[static_cast<std::size_t>(face)]) {
      for (const Rgb& c : row) std::printf(" %02x%02x%02x", c.r, c.g, c.b);
      std::printf(" |");
    }
    std::printf("\n");
  }
}

int CheckFaces(const char* path, std::string_view state) {
  Picture picture;
  if (!ReadPng(path, picture)) {
    std::fprintf(stderr, "desktop_probe: cannot read %s\n", path);
    return kBroken;
  }
  Faces seen;
  std::string problem;
  if (!ReadFaces(picture, seen, problem)) {
    std::fprintf(stderr, "desktop_probe: %s: %s\n", path, problem.c_str());
    return kBroken;
  }
  Describe(seen);
  const bool solved = Uniform(seen.faces[0]) && Uniform(seen.faces[1]) && Uniform(seen.faces[2]);
  if (state == "solved") return solved ? kYes : kNo;
  if (state == "mixed") return solved ? kNo : kYes;
  if (state == "top-turned") {
    // One turn of the top layer: the top face stays whole, and on each side face the row next
    // to the top has moved in from another face while the two rows below stay. Turned as U
    // turns, the front face's top row has gone on to the left face.
    const Face& front = seen.faces[1];
    const Face& left = seen.faces[2];
    bool turned = Uniform(seen.faces[0]) && SameColor(left[0][0], front[1][1]);
    for (std::size_t face = 1; face < 3; ++face) {
      const Face& f = seen.faces[face];
      turned = turned && RowUniform(f, 0) && !SameColor(f[0][0], f[1][1]) && RowUniform(f, 1) &&
               RowUniform(f, 2) && SameColor(f[1][0], f[2][0]);
    }
    return turned ? kYes : kNo;
  }
  std::fprintf(stderr, "desktop_probe: unknown state %.*s\n", static_cast<int>(state.size()),
               state.data());
  return kBroken;
}

int FindSticker(const char* path, std::string_view faceName, const char* row,
                const char* column) {
  int face = -1;
  for (int f = 0; f < 3; ++f) {
    if (faceName == kFaceNames[f]) face = f;
  }
  const auto index = [](const char* text) {
    return text[0] >= '0' && text[0] <= '2' && text[1] == '\0' ? text[0] - '0' : -1;
  };
  const int r = index(row);
  const int c = index(column);
  if (face < 0 || r < 0 || c < 0) {
    std::fprintf(stderr, "desktop_probe: no sticker %.*s %s %s\n", static_cast<int>(faceName.size()),
                 faceName.data(), row, column);
    return kBroken;
  }
  Picture picture;
  if (!ReadPng(path, picture)) {
    std::fprintf(stderr, "desktop_probe: cannot read %s\n", path);
    return kBroken;
  }
  Faces seen;
  std::string problem;
  if (!ReadFaces(picture, seen, problem)) {
    std::fprintf(stderr, "desktop_probe: %s: %s\n", path, problem.c_str());
    return kBroken;
  }
  const Pixel& p = seen.centres[static_cast<std::size_t>(face)][static_cast<std::size_t>(r)]
                               [static_cast<std::size_t>(c)];
  std::printf("%d %d\n", p.x, p.y);
  return kYes;
}

int CloseWindow(const char* id) {
  char* end = nullptr;
  const unsigned long window = std::strtoul(id, &end, 0);
  if (end == id || *end != '\0' || window == 0) {
    std::fprintf(stderr, "desktop_probe: not a window id: %s\n", id);
    return kBroken;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "desktop_probe: cannot open the display\n");
    return kBroken;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return kYes;
}

Display* OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) std::fprintf(stderr, "desktop_probe: cannot open the display\n");
  return display;
}

bool WindowId(const char* id, unsigned long* window) {
  char* end = nullptr;
  *window = std::strtoul(id, &end, 0);
  if (end == id || *end != '\0' || *window == 0) {
    std::fprintf(stderr, "desktop_probe: not a window id: %s\n", id);
    return false;
  }
  return true;
}

int MaximizeWindow(const char* id, bool maximize) {
  unsigned long window = 0;
  if (!WindowId(id, &window)) return kBroken;
  Display* display = OpenDisplay();
  if (display == nullptr) return kBroken;
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromApplication = 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = maximize ? kAdd : kRemove;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[3] = kFromApplication;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return kYes;
}

// ---- Whether a picture of the window shows the whole cube, centred and sharp ----

struct Span {
  int first = 0;
  int last = -1;  // inclusive; last < first for none
};

// The share of neighbouring rows (or columns) inside the box that are exactly alike: a picture
// stretched up repeats whole rows and columns, one drawn for its size almost never does, as
// every row through the cube crosses slanting edges.
double RepeatedShare(const Picture& picture, const Span& xs, const Span& ys, bool rows) {
  const Span& outer = rows ? ys : xs;
  const Span& inner = rows ? xs : ys;
  int repeated = 0;
  int pairs = 0;
  for (int a = outer.first; a < outer.last; ++a) {
    bool same = true;
    for (int b = inner.first; b <= inner.last && same; ++b) {
      const Rgb& p = rows ? picture.at(b, a) : picture.at(a, b);
      const Rgb& q = rows ? picture.at(b, a + 1) : picture.at(a + 1, b);
      same = p.r == q.r && p.g == q.g && p.b == q.b;
    }
    repeated += same ? 1 : 0;
    ++pairs;
  }
  return pairs == 0 ? 1.0 : static_cast<double>(repeated) / pairs;
}

int CheckFits(const char* path) {
  Picture picture;
  if (!ReadPng(path, picture)) {
    std::fprintf(stderr, "desktop_probe: cannot read %s\n", path);
    return kBroken;
  }
  // The client area starts at the first row whose left end is black (the menu bar is grey).
  int clientTop = 0;
  while (clientTop < picture.height && !IsBackground(picture.at(0, clientTop))) ++clientTop;
  Span xs{picture.width, -1};
  Span ys{picture.height, -1};
  for (int y = clientTop; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (IsBackground(picture.at(x, y))) continue;
      xs = {std::min(xs.first, x), std::max(xs.last, x)};
      ys = {std::min(ys.first, y), std::max(ys.last, y)};
    }
  }
  if (xs.last < xs.first) {
    std::printf("no cube in the client area\n");
    return kNo;
  }
  const int clientWidth = picture.width;
  const int clientHeight = picture.height - clientTop;
  const double boxWidth = xs.last - xs.first + 1;
  const double boxHeight = ys.last - ys.first + 1;
  const double left = xs.first;
  const double right = clientWidth - 1 - xs.last;
  const double top = ys.first - clientTop;
  const double bottom = picture.height - 1 - ys.last;

  // The cube's own shape: its eight corners through the camera, on a square picture.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int corner = 0; corner < 8; ++corner) {
    const Point p = Project(
        Vec{(corner & 1) ? 1.0 : -1.0, (corner & 2) ? 1.0 : -1.0, (corner & 4) ? 1.0 : -1.0});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double shape = (boxWidth / boxHeight) / ((maxX - minX) / (maxY - minY));
  const double rowRepeats = RepeatedShare(picture, xs, ys, true);
  const double columnRepeats = RepeatedShare(picture, xs, ys, false);
  std::printf(
      "client %dx%d, cube %.0fx%.0f, margins left %.0f right %.0f top %.0f bottom %.0f, "
      "shape %.3f, repeated rows %.3f columns %.3f\n",
      clientWidth, clientHeight, boxWidth, boxHeight, left, right, top, bottom, shape, rowRepeats,
      columnRepeats);
  // Whole: clear of every edge. Centred across, and with room above and below. Its shape:
  // the picture may be up to the slack of a square frame's client wider than tall, no more.
  const bool whole = left > 2 && right > 2 && top > 2 && bottom > 2;
  const bool centred = std::abs(left - right) <= 0.02 * clientWidth + 2 &&
                       top > 0.03 * clientHeight && bottom > 0.03 * clientHeight;
  const bool ownShape = shape > 0.96 && shape < 1.13;
  const bool sharp = rowRepeats < 0.05 && columnRepeats < 0.05;
  if (!whole) std::printf("the cube is cut off\n");
  if (!centred) std::printf("the cube is not centred\n");
  if (!ownShape) std::printf("the cube is stretched\n");
  if (!sharp) std::printf("the picture is stretched from a smaller one\n");
  return whole && centred && ownShape && sharp ? kYes : kNo;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "faces" && argc == 4) return CheckFaces(argv[2], argv[3]);
  if (command == "where" && argc == 6) return FindSticker(argv[2], argv[3], argv[4], argv[5]);
  if (command == "close" && argc == 3) return CloseWindow(argv[2]);
  if (command == "maximize" && argc == 3) return MaximizeWindow(argv[2], true);
  if (command == "restore" && argc == 3) return MaximizeWindow(argv[2], false);
  if (command == "fits" && argc == 3) return CheckFits(argv[2]);
  std::fprintf(stderr,
               "usage: desktop_probe faces PICTURE.png solved|top-turned|mixed\n"
               "       desktop_probe where PICTURE.png top|front|left ROW COLUMN\n"
               "       desktop_probe close WINDOW-ID\n"
               "       desktop_probe maximize|restore WINDOW-ID\n"
               "       desktop_probe fits PICTURE.png\n");
  return kBroken;
}
