// What the tests look at inside the skinning facility.
#pragma once

#include <windows.h>

#include <cstddef>

namespace tesvarov::skin {

// How many controls the facility holds as taken over.
std::size_t SkinnedControlCount();
bool IsSkinned(HWND window);
bool IsCreationHookInstalled();

}  // namespace tesvarov::skin
