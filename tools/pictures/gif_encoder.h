// Our GIF encoder: plain GIF87a files the game's decoder reads.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "app/game_state.h"
#include "canvas.h"

namespace orvel::pictures {

// One width x height image (each 1..65535; pixels top row first, each an index
// into `colours`, 1..256 entries) as a GIF87a file: a global colour table padded
// with black to a power of two of at least 4 entries, one image without a local
// table or interlacing, no extension blocks, and LZW data that opens with a
// clear code and sends another whenever the dictionary is full.
std::vector<uint8_t> EncodeGif(int32_t width, int32_t height, std::span<const uint8_t> pixels,
                               std::span<const Rgb> colours);

// The canvas as a GIF whose colour table holds the palette colours it uses, in
// palette order.
std::vector<uint8_t> EncodePicture(const Canvas& canvas);

}  // namespace orvel::pictures
