/*
 * Interprets a line-based recipe into a Canvas. RenderRecipe splits each line into words, skips
 * blank lines and lines whose first word starts with '#', and passes the rest to Recipe::Line.
 * Line checks argument counts and ranges, then calls the matching Canvas operation. 'size' must
 * come before any drawing command, though 'colour' names may be defined earlier. Errors are thrown
 * as RecipeError and rewrapped with the recipe name and line number, so the first bad line stops
 * the picture.
 */
#include "recipe.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/game_state.h"
#include "app/random.h"
#include "gfx/framebuffer.h"

namespace orvel::pictures {

namespace {

class RecipeError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Words separated by blanks; "..." is one word (without its quotes).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw RecipeError("unclosed quote");
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t stop = line.find_first_of(" \t\r\"", i);
            if (stop == std::string::npos) stop = line.size();
            words.push_back(line.substr(i, stop - i));
            i = stop;
        }
    }
    return words;
}

// One recipe being drawn: the canvas, the colour names, and a game state for
// the palette match and the random scatter.
class Recipe {
public:
    Recipe() : state_(std::make_unique<GameState>()) {}

    void Line(const std::vector<std::string>& w) {
        const std::string& command = w[0];
        if (command == "size") {
            Arguments(w, 3, 4);
            if (canvas_) throw RecipeError("size given twice");
            // The background defaults to palette index 0.
            canvas_.emplace(Number(w[1], 1, 2048), Number(w[2], 1, 2048), w.size() > 3 ? Colour(w[3]) : 0);
            return;
        }
        if (command == "colour") {
            Arguments(w, 3, 3);
            // The colour is resolved now, so a name may refer to an earlier name; defining a name
            // again replaces it for later lines only.
            names_[w[1]] = Colour(w[2]);
            return;
        }
        // Surface throws until 'size' has been given, so every command below needs a canvas.
        Canvas& canvas = Surface();
        if (command == "fill") {
            Arguments(w, 6, 6);
            canvas.Fill(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]));
        } else if (command == "gradient") {
            Arguments(w, 8, 9);
            if (w[7] != "vertical" && w[7] != "horizontal") throw RecipeError("vertical or horizontal expected");
            canvas.Gradient(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]), Colour(w[6]),
                            w[7] == "vertical", w.size() > 8 ? Number(w[8], 1, 2048) : 256);
        } else if (command == "ellipse") {
            Arguments(w, 6, 6);
            canvas.Ellipse(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]));
        } else if (command == "line") {
            Arguments(w, 6, 7);
            canvas.Line(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]),
                        w.size() > 6 ? Number(w[6], 1, 64) : 1);
        } else if (command == "frame") {
            Arguments(w, 6, 7);
            canvas.Frame(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]),
                         w.size() > 6 ? Number(w[6], 1, 64) : 1);
        } else if (command == "walls") {
            // walls X Y CELLW CELLH FACE LIGHT DARK "ROW": a block for every '#' of ROW.
            Arguments(w, 9, 9);
            int32_t x = Number(w[1]), y = Number(w[2]), cellW = Number(w[3], 1, 2048), cellH = Number(w[4], 1, 2048);
            uint8_t face = Colour(w[5]), light = Colour(w[6]), dark = Colour(w[7]);
            for (size_t i = 0; i < w[8].size(); ++i)
                if (w[8][i] == '#') canvas.Block(x + static_cast<int32_t>(i) * cellW, y, cellW, cellH, face, light, dark);
        } else if (command == "sprite") {
            Arguments(w, 6, 6);
            canvas.Sprite(Number(w[1], 0, 93), Number(w[2]), Number(w[3]), Number(w[4], 1, 64), Colour(w[5]));
        } else if (command == "text" || command == "label") {
            DrawText(canvas, w);
        } else if (command == "scatter") {
            Arguments(w, 8, 8);
            // Reseeding on every scatter makes each scatter depend only on its own seed, so the
            // same line draws the same points wherever it appears.
            state_->RandomSeed = static_cast<uint32_t>(Number(w[1], 0, 2147483647));
            int32_t count = Number(w[2], 0, 100000), x = Number(w[3]), y = Number(w[4]);
            uint32_t width = static_cast<uint32_t>(Number(w[5], 1, 2048)), height = static_cast<uint32_t>(Number(w[6], 1, 2048));
            uint8_t colour = Colour(w[7]);
            for (int32_t i = 0; i < count; ++i) {
                // Drawing x in its own statement fixes the order of the two draws, since the
                // evaluation order of function arguments is unspecified.
                auto px = static_cast<int32_t>(Random(*state_, width));
                canvas.Plot(x + px, y + static_cast<int32_t>(Random(*state_, height)), colour);
            }
        } else {
            throw RecipeError("unknown command '" + command + "'");
        }
    }

    Canvas Finish() {
        // The canvas is moved out; the recipe is not used after this.
        return std::move(Surface());
    }

private:
    // text X Y SX SY COLOUR "TEXT" [pen N] [inside COLOUR]; X may be `centre`.
    // label X ...: the same with the text centred on X.
    void DrawText(Canvas& canvas, const std::vector<std::string>& w) {
        Arguments(w, 7, 11);
        int32_t sx = Number(w[3], 16, 8192), sy = Number(w[4], 16, 8192);
        const std::string& text = w[6];
        for (unsigned char c : text)
            if (c < 32 || c > 96) throw RecipeError(std::string("no glyph for '") + static_cast<char>(c) + "'");
        int32_t pen = 1, inside = -1;
        // Options come as name/value pairs after the text, at most two of them.
        for (size_t i = 7; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) throw RecipeError("'" + w[i] + "' wants a value");
            if (w[i] == "pen")
                pen = Number(w[i + 1], 1, 64);
            else if (w[i] == "inside")
                inside = Colour(w[i + 1]);
            else
                throw RecipeError("unknown text option '" + w[i] + "'");
        }
        // 'centre' centres the text across the canvas; 'label' then shifts x left by half the text
        // width.
        int32_t x = w[1] == "centre" ? (canvas.Width() - Canvas::TextWidth(text, sx)) / 2 : Number(w[1]);
        if (w[0] == "label") x -= Canvas::TextWidth(text, sx) / 2;
        canvas.Text(x, Number(w[2]), text, sx, sy, Colour(w[5]), pen, inside);
    }

    Canvas& Surface() {
        if (!canvas_) throw RecipeError("'size' must come first");
        return *canvas_;
    }

    static void Arguments(const std::vector<std::string>& w, size_t least, size_t most) {
        // Counts are reported without the command word, e.g. fill takes 5 arguments.
        if (w.size() < least || w.size() > most)
            throw RecipeError("'" + w[0] + "' takes " + std::to_string(least - 1) +
                              (most > least ? " to " + std::to_string(most - 1) : "") + " arguments");
    }

    static int32_t Number(const std::string& word, int32_t low = -4096, int32_t high = 4096) {
        int32_t value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must parse: a leading '+', blanks or trailing text such as "12px" are
        // rejected, as are values outside low..high.
        if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
            throw RecipeError("'" + word + "' is not a number from " + std::to_string(low) + " to " +
                              std::to_string(high));
        return value;
    }

    // A palette index, #RRGGBB (the nearest palette colour) or a colour name.
    uint8_t Colour(const std::string& word) {
        // Names are looked up first, so a name shadows the #RRGGBB and number forms.
        if (auto name = names_.find(word); name != names_.end()) return name->second;
        if (word.size() == 7 && word[0] == '#') {
            uint32_t rgb = 0;
            auto [end, error] = std::from_chars(word.data() + 1, word.data() + 7, rgb, 16);
            if (error == std::errc() && end == word.data() + 7)
                return MatchColour(*state_, Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                                static_cast<uint8_t>(rgb)});
        }
        // Only a word starting with a digit is read as an index, so "-3" is not a colour.
        if (!word.empty() && word[0] >= '0' && word[0] <= '9') return static_cast<uint8_t>(Number(word, 0, 255));
        throw RecipeError("'" + word + "' is not a colour");
    }

    std::unique_ptr<GameState> state_;
    std::optional<Canvas> canvas_;
    std::map<std::string, uint8_t> names_;
};

}  // namespace

Canvas RenderRecipe(const std::string& text, const std::string& name) {
    Recipe recipe;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    try {
        while (std::getline(lines, line)) {
            ++number;
            std::vector<std::string> words = Words(line);
            if (words.empty() || words[0][0] == '#') continue;
            recipe.Line(words);
        }
        // The count moves past the last line, so a missing 'size' is reported one line beyond the
        // end.
        ++number;
        return recipe.Finish();
    } catch (const std::exception& error) {
        // Every error, including those from Canvas, becomes "name:line: message".
        throw std::runtime_error(name + ":" + std::to_string(number) + ": " + error.what());
    }
}

}  // namespace orvel::pictures
