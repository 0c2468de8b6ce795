// The intro story (Screen 13), the story pages between levels (Screen 14) and the
// ending with its closing scroll (Screen 15).
#pragma once
#include <cstdint>
#include <string>

namespace orvel {
struct GameState;

// A page text as shown: a text of more than 45 characters becomes characters 1..45
// and 45..89 (character 45 belongs to both), each without surrounding spaces; a
// shorter text is one line and `second` is empty.
struct PageLines {
    std::string first;
    std::string second;
};
PageLines SplitPageText(const std::string& text);

// Screen 13: the text and two figures scroll up two pixels every three ticks; the
// main menu follows once TickCounter passes -666.
void DrawIntro(GameState& state);
// Screen 14: the page's speaker (the hero on odd pages, the boss on even ones) and
// its text, drawn once per page.
void DrawStoryPage(GameState& state);
// Screen 15: a two-second pause, pages 0..6 in which the hero and the figure he
// seeks come closer, then pages 7..10 with the closing scroll, the fade-out, the
// music fading away, and the close of the program.
void DrawEnding(GameState& state);

// Keys of the story pages and of the ending (after the common menu keys).
void StoryKeyDown(GameState& state, uint16_t key);
void EndingKeyDown(GameState& state, uint16_t key);
}  // namespace orvel
