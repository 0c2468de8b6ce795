// orvel-gif FILE [OFFSET] OUT.bmp
// Decodes the GIF that starts at byte OFFSET (default 0) of FILE with the game's
// decoder and writes the bitmap it hands over. On a decoding error it prints the
// decoder's message and exits with status 1; a wrong command line exits with 2.
#include <charconv>
#include <iostream>
#include <string>

#include "app/files.h"
#include "gfx/gif.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: orvel-gif FILE [OFFSET] OUT.bmp\n";
        return 2;
    }
    uint64_t offset = 0;
    if (argc == 4) {
        std::string text = argv[2];
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            std::cerr << "orvel-gif: OFFSET must be a byte offset, not '" << text << "'\n";
            return 2;
        }
    }
    std::string output = argv[argc - 1];
    std::vector<uint8_t> bitmap;
    try {
        orvel::FileStream stream(argv[1], offset);
        bitmap = orvel::TGif::Decode(stream.IsOpen() ? &stream : nullptr);
    } catch (const orvel::EGifException& error) {
        std::cerr << "orvel-gif: " << error.what() << "\n";
        return 1;
    }
    if (!orvel::WriteFileAtomically(output, bitmap)) {
        std::cerr << "orvel-gif: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
