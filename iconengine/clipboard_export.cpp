#include "iconengine/clipboard_export.h"

namespace tesvarov::iconengine {

int CopyImageToClipboard(const IconImage& /*image*/) { return 0; }

}  // namespace tesvarov::iconengine
