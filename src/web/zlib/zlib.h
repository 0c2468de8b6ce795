// The part of zlib the game uses (replays), for the browser build: the calls are
// answered by pako, zlib's deflate and inflate in JavaScript, loaded by the page.
// Same names, types and results as zlib's own header.
#pragma once
#include <cstddef>

using Bytef = unsigned char;
using uLong = unsigned long;
using uLongf = unsigned long;
using uInt = unsigned int;
#define Z_NULL nullptr

constexpr int Z_OK = 0;
constexpr int Z_MEM_ERROR = -4;
constexpr int Z_BUF_ERROR = -5;
constexpr int Z_DATA_ERROR = -3;
constexpr int Z_BEST_SPEED = 1;
constexpr int Z_BEST_COMPRESSION = 9;

extern "C" {
uLong compressBound(uLong sourceLen);
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
// The CRC-32 of zlib (and PNG, gzip) over `len` bytes, going on from `crc`;
// with `buf` null the starting value 0.
uLong crc32(uLong crc, const Bytef* buf, uInt len);
}
