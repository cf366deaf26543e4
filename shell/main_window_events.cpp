/*
 * Handlers for MainWindow's creation, which applies the olive-green control skin, and for its
 * close request, which asks the user first.
 */
#include "shell/main_window_events.h"

#include "forms/message_box.h"
#include "shell/program_texts.h"
#include "skin/skin.h"

namespace tesvarov::shell {

forms::EventAnswer OnMainWindowCreated() {
  skin::ApplyControlSkin(skin::kSchemeOliveGreen);
  return forms::EventAnswer::kNone;
}

forms::EventAnswer OnMainWindowCanBeClosed() {
  // Only an explicit cancel keeps the window open; any other answer lets it close.
  if (forms::ShowMessageBox(kConfirmQuitText, MB_OKCANCEL) == forms::kMessageBoxCancel) {
    return forms::EventAnswer::kFalse;
  }
  return forms::EventAnswer::kNone;
}

}  // namespace tesvarov::shell
