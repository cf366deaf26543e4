// The difference hash (dHash) of a picture, as the public triage tools
// compute an icon's: CAPE's static.pe.icon_dhash, and the recipe behind
// VirusTotal's main_icon dhash and MalwareBazaar's icon dhash. Those run
// Pillow; each step here is Pillow's, in integers where Pillow's are:
//  1. grey: convert("L"), ITU-R 601-2 luma of red, green and blue in 16-bit
//     fixed point, (R·19595 + G·38470 + B·7471 + 32768) >> 16; alpha is
//     ignored, as Pillow ignores it;
//  2. resize((9, 8), LANCZOS) (ANTIALIAS is its older name): a Lanczos-3
//     convolution whose support widens by the factor of reduction, weights
//     normalised then rounded to 22-bit fixed point, the horizontal pass
//     first, each pass rounded and clipped to 8 bits; a side already at
//     its size is not resampled;
//  3. bit (row · 8 + column) set where a pixel is brighter than the one to
//     its right;
//  4. those 64 bits as 8 bytes in order, bit k of a byte being bit
//     (8 · byte + k): 16 lower-case hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>

#include "imaging/rgba_image.h"
#include "platform/result.h"

namespace tesvarov::hashing {

// The hash as the number whose 16 hexadecimal digits are the text the tools
// print: row 0 in the highest byte, column 0 in the lowest bit of each.
// kOutOfMemory when the grey copy cannot be had; kInvalidArgument for an
// empty image.
platform::Result<uint64_t> DifferenceHash(const imaging::RgbaImage& image);

// "%016x".
std::string DifferenceHashText(uint64_t hash);

}  // namespace tesvarov::hashing
