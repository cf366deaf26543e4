// The hyperlink control: text in the normal, hover or visited colour, the
// program's hand cursor, and the target opened on a left-button press.
#pragma once

#include <windows.h>

#include <string>

namespace tesvarov::forms {

inline constexpr COLORREF kLinkNormalColour = RGB(0, 0, 255);
inline constexpr COLORREF kLinkVisitedColour = RGB(128, 0, 0);
inline constexpr COLORREF kLinkHoverColour = RGB(49, 106, 197);
// The pointing-hand cursor among the program's resources.
inline constexpr WORD kHandCursorResource = 1032;

struct HyperlinkState {
  HFONT font = nullptr;  // the default GUI font when none was set
  std::string text;      // program text
  std::string target;
  bool hover = false;
  bool visited = false;
};

const char* HyperlinkClassName();
COLORREF HyperlinkTextColour(const HyperlinkState& state);
void PaintHyperlink(HWND link, HDC dc, const HyperlinkState& state);

}  // namespace tesvarov::forms
