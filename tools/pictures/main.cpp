// orvel-pictures RECIPE_DIR OUT_FILE
// Draws the six credits pictures from the recipes pageN-*.txt (N = 0..5) in
// RECIPE_DIR, encodes each as a GIF and writes the picture pack with every
// picture at its page's offset. A picture larger than its slot fails the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/files.h"
#include "gif_encoder.h"
#include "recipe.h"
#include "ui/credits.h"

namespace fs = std::filesystem;
using namespace orvel;
using namespace orvel::pictures;

namespace {

// The trailing dash in the prefix keeps page 1 from matching page10-*.txt; zero or several matches
// is an error, so a stray copy is never picked silently.
fs::path RecipeOf(const fs::path& directory, size_t page) {
    std::string prefix = "page" + std::to_string(page) + "-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".txt") found.push_back(entry.path());
    }
    if (found.size() != 1)
        throw std::runtime_error("want exactly one recipe " + prefix + "*.txt in " + directory.string() + ", found " +
                                 std::to_string(found.size()));
    return found[0];
}

std::string ReadText(const fs::path& file) {
    // Binary mode passes the bytes through unchanged; a '\r' left by CRLF line ends is treated as
    // a blank by the recipe parser.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvel-pictures RECIPE_DIR OUT_FILE\n";
        // Usage errors exit with 2, every other failure with 1.
        return 2;
    }
    try {
        std::vector<uint8_t> pack;
        bool tooLarge = false;
        // Each GIF goes at CreditPages[page]; an oversized page is reported and skipped so that
        // all oversized pages are listed in one run, and then nothing is written.
        for (size_t page = 0; page < CreditPages.size(); ++page) {
            fs::path recipe = RecipeOf(argv[1], page);
            std::vector<uint8_t> gif = EncodePicture(RenderRecipe(ReadText(recipe), recipe.filename().string()));
            uint32_t start = CreditPages[page];
            bool last = page + 1 == CreditPages.size();
            // The last page has no following offset, so its size is not limited here.
            if (!last && gif.size() > CreditPages[page + 1] - start) {
                std::cerr << "orvel-pictures: page " << page << " (" << recipe.filename().string() << ") is "
                          << gif.size() << " bytes, its slot holds " << CreditPages[page + 1] - start << " bytes\n";
                tooLarge = true;
                continue;
            }
            std::cout << "page " << page << ": " << gif.size() << " bytes";
            if (!last) std::cout << " of " << CreditPages[page + 1] - start;
            std::cout << "\n";
            // Zero bytes pad from the end of the previous picture up to this page's offset.
            pack.resize(start, 0);
            pack.insert(pack.end(), gif.begin(), gif.end());
        }
        if (tooLarge) return 1;
        // The pack is written only when every page fit its slot.
        if (!WriteFileAtomically(argv[2], pack)) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "orvel-pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
