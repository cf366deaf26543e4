#include "iconengine/bmp_file_writer.h"

namespace tesvarov::iconengine {

int WriteBmpFile(const char* /*targetPath*/, IconImage& /*image*/) { return 0; }

}  // namespace tesvarov::iconengine
