// A libspng context owned by its holder.
#pragma once

#include <spng.h>

#include <memory>

namespace tesvarov::imaging {

struct SpngContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

}  // namespace tesvarov::imaging
