// zlib's compress2 and uncompress for the browser build, through pako (zlib
// streams, the same format the desktop game writes and reads).
#include <emscripten/emscripten.h>

#include <cstdint>

#include "zlib.h"

namespace {
// Returns the output length, -1 when the output does not fit, -2 on bad data.
EM_JS(int, PakoRun, (bool deflate, const Bytef* source, unsigned long length, Bytef* out, unsigned long room, int level), {
    let result;
    try {
        const input = HEAPU8.subarray(source, source + length);
        result = deflate ? pako.deflate(input, {level : level}) : pako.inflate(input);
    } catch (e) {
        return -2;
    }
    if (!result || result.length > room) return result ? -1 : -2;
    HEAPU8.set(result, out);
    return result.length;
});
}  // namespace

extern "C" {

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf) return 0;
    uint32_t c = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
    for (uInt i = 0; i < len; ++i) {
        c ^= buf[i];
        for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

uLong compressBound(uLong sourceLen) {
    // zlib's own bound: stored blocks plus the stream's header and check value.
    return sourceLen + (sourceLen >> 12) + (sourceLen >> 14) + (sourceLen >> 25) + 13;
}

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level) {
    int n = PakoRun(true, source, sourceLen, dest, *destLen, level);
    if (n < 0) return n == -1 ? Z_BUF_ERROR : Z_MEM_ERROR;
    *destLen = static_cast<uLongf>(n);
    return Z_OK;
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    int n = PakoRun(false, source, sourceLen, dest, *destLen, 0);
    if (n < 0) return n == -1 ? Z_BUF_ERROR : Z_DATA_ERROR;
    *destLen = static_cast<uLongf>(n);
    return Z_OK;
}
}
