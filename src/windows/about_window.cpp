// The About window: the program's name, version and subtitle, the picture, and the home page
// address as an underlined read-only text that opens in the browser on a double-click. It has
// a class of its own and is owned by the main window, so that it stays above it; a hidden
// window made on the first opening becomes the main window's owner (the main window keeps its
// taskbar button by WS_EX_APPWINDOW). Esc and Enter close it, as its close box does.
#include "windows/about_window.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "state/program_objects.h"
#include "windows/secondary_windows.h"
#include "windows/signature.h"

#ifndef QUORB_HOME_PAGE
#error "QUORB_HOME_PAGE (the home page address) is set by src/windows/CMakeLists.txt"
#endif

namespace quorb {

using namespace platform;

HWND g_aboutWindow = nullptr;
HWND g_hiddenOwner = nullptr;
HWND g_linkControl = nullptr;
WNDPROC g_linkControlProc = nullptr;

namespace {

constexpr DWORD kAboutStyle = WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE;
constexpr char kTitle[] = "Quorb Cube";
constexpr char kVersion[] = "v1.0";
constexpr char kSubtitle[] = "Virtual Quorbs Cube";
constexpr int kTitleLength = 10;  // "Quorb Cube"
constexpr int kLinkTop = 92;
constexpr int kLinkHeight = 16;
constexpr int kVersionTop = 20;
constexpr RECT kSubtitleRect{27, 36, 228, 65};
constexpr int kSignatureLeft = 47;
constexpr int kSignatureTop = 52;

struct AboutFonts {
  HFONT title = nullptr;
  HFONT version = nullptr;
  HFONT subtitle = nullptr;
  HFONT link = nullptr;
};

// The fonts and the link control belong to one About window: made when it is created, gone
// with it, so a reopened window gets its own.
AboutFonts g_aboutFonts;
// While the hidden owner is being created, the About procedure only does the default.
bool g_creatingHiddenOwner = false;

HFONT MakeFont(int height, int weight, bool underline, const char* face) {
  return CreateFont(height, 0, 0, 0, weight, false, underline, false, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    DEFAULT_PITCH | FF_DECORATIVE, face);
}

void SetUpAboutWindow(HWND window) {
  g_aboutFonts.title = MakeFont(37, FW_BOLD, false, "Arial");
  g_aboutFonts.version = MakeFont(12, FW_DONTCARE, false, "Arial");
  g_aboutFonts.subtitle = MakeFont(14, FW_DONTCARE, false, "Times New Roman");
  g_aboutFonts.link = MakeFont(12, FW_DONTCARE, true, "MS Sans Serif");

  g_linkControl =
      CreateWindowEx(0, "Edit", HomePageAddress(), WS_CHILD | WS_VISIBLE | ES_READONLY, 0, kLinkTop,
                     kAboutClientWidth, kLinkHeight, window, nullptr, g_instance, nullptr);
  if (g_linkControl == nullptr) return;
  SendMessage(g_linkControl, WM_SETFONT, reinterpret_cast<WPARAM>(g_aboutFonts.link), true);
  g_linkControlProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(g_linkControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AboutWindowProc)));
}

void DeleteAboutFonts() {
  for (HFONT* font :
       {&g_aboutFonts.title, &g_aboutFonts.version, &g_aboutFonts.subtitle, &g_aboutFonts.link}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
}

void PaintAboutWindow(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const HGDIOBJ previous = SelectObject(dc, g_aboutFonts.title);
  SIZE title;
  GetTextExtentPoint32(dc, kTitle, kTitleLength, &title);
  TextOut(dc, (kAboutClientWidth - title.cx) / 2, 0, kTitle, kTitleLength);
  // Just right of the centred title, whatever the title font's width.
  SelectObject(dc, g_aboutFonts.version);
  TextOut(dc, (title.cx + kAboutClientWidth) / 2, kVersionTop, kVersion, -1);
  SelectObject(dc, g_aboutFonts.subtitle);
  RECT subtitle = kSubtitleRect;
  DrawText(dc, kSubtitle, -1, &subtitle, DT_CENTER);
  DrawSignature(dc, kSignatureLeft, kSignatureTop);
  SelectObject(dc, previous);
  EndPaint(window, &paint);
}

bool IsClosingKey(UINT message, WPARAM wParam) {
  return message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_RETURN);
}

LRESULT LinkControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The address text keeps the keyboard after a click on it.
  if (IsClosingKey(message, wParam)) {
    PostMessage(GetParent(window), WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == WM_LBUTTONDBLCLK) {
    ShellExecute(nullptr, "open", HomePageAddress(), nullptr, nullptr, SW_SHOWDEFAULT);
  }
  const WNDPROC own = g_linkControlProc;
  if (message == WM_NCDESTROY) {
    g_linkControl = nullptr;
    g_linkControlProc = nullptr;
  }
  return own != nullptr ? CallWindowProc(own, window, message, wParam, lParam)
                        : DefWindowProc(window, message, wParam, lParam);
}

// The hidden owner: an AboutWindow with the default procedure, made once for the run.
void CreateHiddenOwner() {
  g_creatingHiddenOwner = true;
  g_hiddenOwner = CreateWindowEx(0, kAboutWindowClass, "Hidden Parent", WS_OVERLAPPEDWINDOW, 0, 0,
                                 100, 100, nullptr, nullptr, g_instance, nullptr);
  g_creatingHiddenOwner = false;
  if (g_hiddenOwner == nullptr) return;
  SetWindowLongPtr(g_hiddenOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
}

// The hidden owner owns the main window as well, which keeps its taskbar button by
// WS_EX_APPWINDOW. Done for a main window that is not owned yet (a driver may start the program
// again in the same process, with a new main window and the old hidden owner).
void OwnMainWindow(HWND mainWindow) {
  if (g_hiddenOwner == nullptr || mainWindow == nullptr || !IsWindow(mainWindow)) return;
  if (GetParent(mainWindow) == g_hiddenOwner) return;
  SetWindowLongPtr(mainWindow, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(g_hiddenOwner));
  SetWindowLongPtr(mainWindow, GWL_EXSTYLE,
                   GetWindowLongPtr(mainWindow, GWL_EXSTYLE) | WS_EX_APPWINDOW);
  ShowWindow(g_hiddenOwner, SW_SHOW);
  SetActiveWindow(mainWindow);
  ShowWindow(g_hiddenOwner, SW_HIDE);
}

}  // namespace

const char* HomePageAddress() {
  return QUORB_HOME_PAGE;
}

LRESULT AboutWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_creatingHiddenOwner) return DefWindowProc(window, message, wParam, lParam);
  if (window == g_linkControl) return LinkControlMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      SetUpAboutWindow(window);
      return 0;
    case WM_PAINT:
      PaintAboutWindow(window);
      break;
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_KEYDOWN:
      if (IsClosingKey(message, wParam)) PostMessage(window, WM_CLOSE, 0, 0);
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      // Fails while the hidden owner, of the same class, exists; that is expected.
      UnregisterClass(kAboutWindowClass, g_instance);
      return 0;
    case WM_DESTROY:
      // Here rather than in WM_CLOSE, so that a window destroyed some other way (its owner
      // going) frees its fonts and picture too, and About opens a new one afterwards.
      DeleteAboutFonts();
      DrawSignature(nullptr, 0, 0);
      if (window == g_aboutWindow) g_aboutWindow = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void ShowAbout(HWND mainWindow) {
  if (g_aboutWindow != nullptr && IsWindow(g_aboutWindow)) return;
  g_aboutWindow = nullptr;

  WNDCLASSEX windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &AboutWindowProc;
  windowClass.hInstance = g_instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kAboutWindowClass;
  RegisterClassEx(&windowClass);  // fails when still registered from an earlier opening

  if (g_hiddenOwner == nullptr || !IsWindow(g_hiddenOwner)) CreateHiddenOwner();
  OwnMainWindow(mainWindow);

  RECT outer{0, 0, kAboutClientWidth, kAboutClientHeight};
  AdjustWindowRect(&outer, kAboutStyle, false);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // Null after a failure, so that the next About tries again.
  HWND owner = mainWindow != nullptr && IsWindow(mainWindow) ? mainWindow : g_hiddenOwner;
  g_aboutWindow = CreateWindowEx(0, kAboutWindowClass, "About", kAboutStyle, x, y, width, height,
                                 owner, nullptr, g_instance, nullptr);
}

}  // namespace quorb
