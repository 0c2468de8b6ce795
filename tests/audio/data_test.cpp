// The built game data: the sample pack and the music module.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/game_state.h"
#include "audio/audio.h"
#include "audio_support.h"
#include "score.h"
#include "xm.h"

namespace orvel {
namespace {

const std::string kDataDir = ORVEL_DATA_DIR;

// Each sample n in 1..kSampleCount is checked in its own slot of the pack: the RIFF header must
// fit between its offset and the next one, SDL must decode it as mono at 11025, 22050 or 44100 Hz,
// and its loudest point must pass half of full scale.
TEST(SamplePack, EverySampleIsAWavThatFitsItsSlotAndSounds) {
    std::vector<char> pack = test::ReadBytes(kDataDir + "/orvel.001");
    // SampleOffsets is read up to index kSampleCount, so the pack must reach past that last offset
    // for the last sample to have a slot at all.
    ASSERT_GT(pack.size(), SampleOffsets[kSampleCount]);
    for (int n = 1; n <= kSampleCount; ++n) {
        SCOPED_TRACE("sample " + std::to_string(n));
        const char* at = pack.data() + SampleOffsets[n];
        ASSERT_EQ(std::string(at, 4), "RIFF");
        // Little-endian RIFF chunk size from bytes 4..7. The top byte is widened to uint32_t
        // before the shift by 24 so that a byte of 0x80 or more does not shift into the sign of an
        // int.
        uint32_t riff = static_cast<uint8_t>(at[4]) | static_cast<uint8_t>(at[5]) << 8 |
                        static_cast<uint8_t>(at[6]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(at[7])) << 24;
        // The chunk size leaves out the 8 bytes of "RIFF" and the size itself, so a chunk size of
        // 1000 means 1008 bytes in the pack.
        size_t size = riff + 8;
        // The last sample has no following offset, so it owns whatever remains of the pack.
        size_t slot = n < kSampleCount ? SampleOffsets[n + 1] - SampleOffsets[n] : pack.size() - SampleOffsets[n];
        EXPECT_LE(size, slot);

        SDL_AudioSpec wavFormat;
        Uint8* data = nullptr;
        Uint32 length = 0;
        // The reader gets at most the slot, so an oversized WAV that fails the check above cannot
        // be decoded from the next sample's bytes. The 1 passed to SDL_LoadWAV_RW has SDL close
        // rw.
        SDL_RWops* rw = SDL_RWFromConstMem(at, static_cast<int>(std::min(size, slot)));
        ASSERT_NE(SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length), nullptr) << SDL_GetError();
        EXPECT_EQ(wavFormat.channels, 1);
        EXPECT_TRUE(wavFormat.freq == 11025 || wavFormat.freq == 22050 || wavFormat.freq == 44100) << wavFormat.freq;
        double peak = 0;
        // Any format other than AUDIO_U8 is read as 16-bit little-endian.
        const Uint32 step = wavFormat.format == AUDIO_U8 ? 1 : 2;
        for (Uint32 i = 0; i + step <= length; i += step) {
            // Unsigned 8-bit centres on 128 and is scaled to the 16-bit range: 255 gives 127 * 256
            // = 32512, a peak of about 0.99.
            int v = step == 1 ? (data[i] - 128) * 256 : static_cast<Sint16>(data[i] | data[i + 1] << 8);
            peak = std::max(peak, std::abs(v) / 32768.0);
        }
        EXPECT_GT(peak, 0.5);
        EXPECT_GT(length, 0u);
        SDL_FreeWAV(data);
    }
}

// Orders the game jumps to: 0 menus, 1 death, 2 level done, 3 level intro, 4 power
// pill, 5 story, 7 ending; 6 and 8..11 are level tunes, 12 the summary.
struct SectionCase {
    int order;
    bool jingle;  // ends in silence
};
// Only orders 1 and 2 are jingles that must fall silent. The other orders keep sounding.
const SectionCase kSections[] = {{0, false},  {1, true},   {2, true},   {3, false}, {4, false},
                                 {5, false},  {6, false},  {7, false},  {8, false}, {9, false},
                                 {10, false}, {11, false}, {12, false}};

TEST(MusicModule, EverySectionSoundsAndLoopsWithinItsOrder) {
    test::Module module(test::ReadBytes(kDataDir + "/orvel.xm"));
    ASSERT_NE(module.get(), nullptr);
    // Thirteen orders, one for each entry of kSections.
    ASSERT_EQ(openmpt_module_get_num_orders(module.get()), 13);
    for (const SectionCase& c : kSections) {
        SCOPED_TRACE("order " + std::to_string(c.order));
        openmpt_module_set_position_order_row(module.get(), c.order, 0);
        std::vector<int16_t> start = module.Render(2.0);
        EXPECT_GT(test::Rms(start.data(), start.size()), 0.03);
        // Every section is at most 256 rows, and comes back to itself: after any
        // time the music still stands at its order.
        double peak = test::Peak(start.data(), start.size());
        // Twenty more 2-second renders. The order is checked after each one, so a section that ran
        // past its end into the next order fails here.
        for (int i = 0; i < 20; ++i) {
            std::vector<int16_t> more = module.Render(2.0, 11025);
            peak = std::max(peak, test::Peak(more.data(), more.size()));
            // Render i ends 2 + 2 * (i + 1) = 2 * (i + 2) seconds after the jump. For i = 0 that
            // is 4 s.
            ASSERT_EQ(openmpt_module_get_current_order(module.get()), c.order) << "after " << 2 * (i + 2) << " s";
            // A jingle gets until the render that ends at 10 s (i = 3) to finish.
            if (c.jingle && i >= 3) {
                EXPECT_LT(test::Rms(more.data(), more.size()), 0.001);
            }
        }
        // The highest peak over all 42 s of one section must stay under 0.9 of full scale.
        EXPECT_LT(peak, 0.9);  // room left for the samples
    }
}

// Each pitched instrument plays A-4 at 440 Hz: the samples are tuned by
// construction, and this checks the construction.
TEST(MusicModule, PitchedInstrumentsAreInTune) {
    std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/content/music/00-instruments.score");
    std::stringstream instruments;
    instruments << in.rdbuf();
    const std::vector<std::string> names = {"lead", "flute",   "brass", "bell", "pluck",
                                            "pad",  "strings", "organ", "bass", "subbass"};
    std::string score;
    for (size_t i = 0; i < names.size(); ++i)
        score += "section t" + std::to_string(i) + " order " + std::to_string(i) + " bpm 125\nlead: @" + names[i] +
                 " o4 a1 a1\n";
    // The instruments source is compiled together with the generated score, so each @name resolves
    // to its real definition.
    music::Compiled compiled = music::CompileScore({{"instruments", instruments.str()}, {"t", score}});
    std::vector<uint8_t> bytes = xm::Write(compiled.module);
    test::Module module(std::vector<char>(bytes.begin(), bytes.end()));
    ASSERT_NE(module.get(), nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        openmpt_module_set_position_order_row(module.get(), static_cast<int32_t>(i), 0);
        std::vector<int16_t> x = module.Render(1.2);
        // Drops the first 13230 values (44100 * 3 / 10).
        x.erase(x.begin(), x.begin() + 44100 * 3 / 10);  // past the attack
        // The pitch is searched only between 400 and 480 Hz.
        double hz = test::Pitch(x, 44100, 400, 480);
        // Deviation in cents. A limit of ±5 cents allows roughly 438.7 to 441.3 Hz; for example,
        // 1200 * log2(441.27 / 440) ≈ 5.
        EXPECT_NEAR(1200 * std::log2(hz / 440.0), 0.0, 5.0) << names[i] << ": " << hz << " Hz";
    }
}

}  // namespace
}  // namespace orvel
