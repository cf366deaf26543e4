// The subclass procedure through which the skin paints a taken-over control.
#pragma once

#include <windows.h>

namespace tesvarov::skin {

inline constexpr UINT_PTR kSkinSubclassId = 0x5345'4b4e;  // "SKIN"

LRESULT CALLBACK SkinnedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR subclassId, DWORD_PTR referenceData);

}  // namespace tesvarov::skin
