/*
 * Finds a DejaVu Sans file through fontconfig, with a fixed fallback path, and measures and draws
 * Latin-1 texts with SDL_ttf after converting them to UTF-8. SystemFont::Open is the one way in:
 * the first call of Available, TextWidth, TextHeight or DrawText makes the single attempt, and
 * later calls get the same face or null. Face owns the TTF_Font and, in its destructor, matches
 * the successful TTF_Init with TTF_Quit. Drawing renders a one-bit surface and copies its set
 * pixels into the frame buffer as one palette index.
 */
#include "font/system_font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>

#include "app/game_state.h"

namespace orvel {

namespace {
constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kDebianFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// An 8-point font on a 96 dpi screen: about 11 pixels to the em.
constexpr int kPoints = 8;
constexpr unsigned kDpi = 96;

// Returns "" when fontconfig cannot load its configuration, cannot parse the name, or matches a
// different family.
std::string MatchFamilyFile() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily))) {
        // Both substitution steps fill in the pattern's defaults, which fontconfig needs before
        // FcFontMatch.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* family = nullptr;
            FcChar8* path = nullptr;
            // fontconfig always answers with some font; only the family itself will do,
            // so that every machine draws the same pixels.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0 &&
                FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}
}  // namespace

std::string FindSystemFontFile() {
    std::string file = MatchFamilyFile();
    std::error_code ec;
    // The error_code overload makes a missing directory or an unreadable path count as false
    // instead of throwing.
    if (file.empty() && std::filesystem::is_regular_file(kDebianFile, ec)) file = kDebianFile;
    return file;
}

struct SystemFont::Face {
    TTF_Font* font = nullptr;
    ~Face() {
        TTF_CloseFont(font);
        TTF_Quit();  // the library counts its users
    }
};

SystemFont::SystemFont(std::string file) : file_(std::move(file)) {}

SystemFont::~SystemFont() = default;

SystemFont::Face* SystemFont::Open() {
    // tried_ makes failure stick, so a missing font is not searched for again on every measure or
    // draw.
    if (tried_) return face_.get();
    tried_ = true;
    if (file_.empty()) file_ = FindSystemFontFile();
    // TTF_Init runs only once a file is known, and the failed-open branch below calls TTF_Quit so
    // init and quit stay paired.
    if (file_.empty() || TTF_Init() != 0) return nullptr;
    // 8 points at 96 dpi is 8 × 96 / 72 ≈ 10.7 pixels to the em.
    TTF_Font* font = TTF_OpenFontDPI(file_.c_str(), kPoints, kDpi, kDpi);
    if (!font) {
        TTF_Quit();
        return nullptr;
    }
    face_ = std::make_unique<Face>();
    face_->font = font;
    return face_.get();
}

bool SystemFont::Available() { return Open() != nullptr; }

int32_t SystemFont::TextWidth(const std::string& text) {
    Face* face = Open();
    int w = 0, h = 0;
    // A missing font and a failed measurement both give 0.
    if (!face || TTF_SizeUTF8(face->font, Latin1ToUtf8(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

int32_t SystemFont::TextHeight(const std::string& text) {
    Face* face = Open();
    int w = 0, h = 0;
    if (!face || TTF_SizeUTF8(face->font, Latin1ToUtf8(text).c_str(), &w, &h) != 0) return 0;
    return h;
}

void SystemFont::DrawText(GameState& state, int32_t x, int32_t y, const std::string& text, uint8_t ink) {
    Face* face = Open();
    std::string utf8 = Latin1ToUtf8(text);
    // A text of only NUL bytes converts to "" and draws nothing.
    if (!face || utf8.empty()) return;
    // Solid rendering: one bit per pixel, no smoothing; pixel 1 is ink, 0 is clear.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(face->font, utf8.c_str(), SDL_Color{0, 0, 0, 255});
    if (!surface) return;
    // The pixels may be read only while the surface is locked; if locking fails nothing is drawn,
    // but the surface is still freed.
    if (SDL_LockSurface(surface) == 0) {
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        for (int row = 0; row < surface->h; ++row) {
            // Widened to 64 bits so that y + row cannot overflow when y is near the int32 limit.
            int64_t py = int64_t{y} + row;
            if (py < 0 || py >= kScreenHeight) continue;
            for (int column = 0; column < surface->w; ++column) {
                int64_t px = int64_t{x} + column;
                // Rows are read through pitch because a surface row may be padded beyond its
                // width.
                if (pixels[row * surface->pitch + column] != 0 && px >= 0 && px < kScreenWidth)
                    state.FrameBuffer[py * kScreenWidth + px] = ink;
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
}

}  // namespace orvel
