/*
 * Runs one painter into a canvas the size of the client area, then copies the canvas to the
 * target.
 */
#include "skin/control_painting.h"

#include "platform/win32/gdi_handles.h"

namespace tesvarov::skin {

void PaintOffScreen(const SkinnedControl& control, HDC target, ControlPainter painter) {
  const RECT client = ClientAreaOf(control.window);
  Canvas canvas(target, client.right, client.bottom);
  if (!canvas.IsReady()) return;
  // Saved only once the canvas exists and released at return, so any clipping the painter sets on
  // `target` still governs CopyTo.
  const platform::win32::SavedDcState callersState = platform::win32::SaveDcState(target);
  painter(control, canvas, client, target);
  canvas.CopyTo(target, POINT{0, 0});
}

}  // namespace tesvarov::skin
