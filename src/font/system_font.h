// The proportional system font of the level texts: DejaVu Sans at the size of an
// 8-point interface font, drawn without smoothing into the 8-bit frame. Both
// hosts use it, so headless frames equal the real ones.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace orvel {
struct GameState;

// Level texts are 8-bit Latin-1; the font library takes UTF-8. NUL bytes are
// left out (they would end the text early).
std::string Latin1ToUtf8(const std::string& text);

// The DejaVu Sans file that fontconfig names, else the Debian path when that
// file exists, else "".
std::string FindSystemFontFile();

class SystemFont {
public:
    // `file` is opened at the first measure or draw; "" means FindSystemFontFile().
    explicit SystemFont(std::string file = "");
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // False when the font cannot be found or opened; then widths and heights are
    // 0 and nothing is drawn.
    bool Available();
    // Pixel width and height of the Latin-1 `text` on one line.
    int32_t TextWidth(const std::string& text);
    int32_t TextHeight(const std::string& text);
    // Writes `text` with its top-left corner at (x, y) into the frame buffer in
    // palette index `ink`, clipped to the frame; the background stays.
    void DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink);

private:
    struct Face;
    Face* Open();

    std::string file_;
    bool tried_ = false;
    std::unique_ptr<Face> face_;
};

}  // namespace orvel
