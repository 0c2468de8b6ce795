// libFuzzer harness: any bytes through the GIF decoder and the bitmap reader.
// A decode either throws EGifException or yields a consistent picture.
#include <cstddef>
#include <cstdint>

#include "gfx/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvel::MemoryStream stream({data, size});
    orvel::TGifBitmap bitmap;
    try {
        bitmap.LoadFromStream(&stream);
        const orvel::Picture& picture = bitmap.Image;
        if (picture.Pixels.size() != static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height))
            __builtin_trap();
    } catch (const orvel::EGifException&) {
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        try {
            bitmap.LoadFromBitmap({data, size});
        } catch (const orvel::EGifException&) {
        }
    }
    return 0;
}
