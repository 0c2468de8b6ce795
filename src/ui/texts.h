// The game's story texts, built into the program from content/texts/ (upper case,
// only characters of the stroke font). Story and ending pages of more than 45
// characters are shown on two lines and carry a space at character 45.
#pragma once
#include <array>
#include <string_view>

namespace orvel {

extern const std::array<std::string_view, 19> IntroLines;    // 15..27 characters each
extern const std::array<std::string_view, 13> StoryPages;    // at most 82 characters
extern const std::array<std::string_view, 11> EndingPages;   // at most 83; some empty
extern const std::array<std::string_view, 20> ClosingLines;  // at most 35; empty = blank line
}  // namespace orvel
