/*
 * Implements the audio library on SDL2_mixer and libopenmpt: each sample is a checked WAV with a
 * mixer channel of its own, and the music is a single libopenmpt module rendered into the stream
 * that Mix_HookMusic hands over. Init lists the outputs, then either goes silent (device 0) or
 * opens the mixer and installs Hook; Free undoes all of it and returns to Closed. Samples and
 * music draw handles from one counter, so the channel calls first check whether a handle is the
 * current music. The music fields are guarded by mutex_ because Render runs on SDL's audio thread,
 * while sample calls take no lock.
 */
#include "sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "audio/wav.h"

namespace orvel {

namespace {

// Returned by MusicGetOrderPosition when the handle is not the current music.
constexpr uint32_t kNoOrder = 0xFFFFFFFFu;
// Position bit 31 marks a position given as order and row; without it ChannelSetPosition ignores
// the call.
constexpr uint32_t kPositionByOrder = 0x80000000u;
// The music sits a little above the module's own level, under the samples.
constexpr int32_t kMusicGainMillibel = 300;

// Output buffer in sample frames: about 23 ms with the short buffer, 93 ms without.
int BufferFrames(int frequency, int32_t flags) {
    // Example: 44100 Hz with the short buffer wants 44100/44 = 1002 frames, which rounds up to
    // 1024 (about 23 ms); without it, 4009 rounds up to 4096 (about 93 ms).
    int wanted = frequency / ((flags & SoundFlag::LowLatency) ? 44 : 11);
    // The result is the smallest power of two that is at least 256 and at least `wanted`.
    int frames = 256;
    while (frames < wanted) frames *= 2;
    return frames;
}

class SdlAudio : public AudioLibrary {
public:
    ~SdlAudio() override { Free(); }

    // Only works from Closed, so a second Init without Free fails. Devices -1 and 1 pass a null
    // name, which opens the default output.
    bool Init(int32_t device, int32_t frequency, int32_t flags) override {
        if (mode_ != Mode::Closed) return false;
        // The list is filled even for device 0, so DeviceDescription can name the outputs in every
        // mode.
        ListDevices();
        if (device == 0) {
            mode_ = Mode::Silent;
            return true;
        }
        if (!subsystem_ || frequency < 4000 || frequency > 192000) return false;
        const char* name = nullptr;
        if (device >= 2) {
            // Device 2 is devices_[0].
            if (static_cast<size_t>(device - 2) >= devices_.size()) return false;
            name = devices_[device - 2].c_str();
        } else if (device != 1 && device != -1) {
            return false;
        }
        Uint16 format = (flags & SoundFlag::EightBit) ? AUDIO_U8 : AUDIO_S16SYS;
        int channels = (flags & SoundFlag::Mono) ? 1 : 2;
        if (Mix_OpenAudioDevice(frequency, format, channels, BufferFrames(frequency, flags), name, 0) != 0)
            return false;
        // The mixer may grant a different spec, so Render relies on these queried values, not on
        // the requested ones.
        Mix_QuerySpec(&rate_, &format_, &channels_);
        // Starts with one channel; SampleLoad adds channels as samples claim them.
        Mix_AllocateChannels(1);
        mode_ = Mode::Open;
        Mix_HookMusic(&SdlAudio::Hook, this);
        return true;
    }

    // Order matters: the hook is removed and the channels halted before the chunks are freed, and
    // the chunks are freed before the mixer closes. On a Closed object this only clears empty
    // containers.
    void Free() override {
        if (mode_ == Mode::Open) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_HaltChannel(-1);
        }
        for (auto& [handle, sample] : samples_)
            if (sample.chunk) Mix_FreeChunk(sample.chunk);
        samples_.clear();
        if (mode_ == Mode::Open) Mix_CloseAudio();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            DropMusic();
        }
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        mode_ = Mode::Closed;
    }

    std::optional<std::string> DeviceDescription(int32_t device) override {
        if (device == 0) return "No sound";
        if (device == 1) return "Default output";
        if (device >= 2 && static_cast<size_t>(device - 2) < devices_.size()) return devices_[device - 2];
        return std::nullopt;
    }

    uint32_t MusicLoad(const std::string& file, int32_t flags) override {
        if (mode_ == Mode::Closed) return 0;
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reaching end of file is the normal stop; a file that cannot be opened is neither at eof
        // nor good, so it gives 0.
        if (!in.eof() && !in.good()) return 0;
        openmpt_module* module =
            openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                               openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
        if (!module) return 0;
        // Repeat count -1 loops for ever; 0 plays the module once.
        openmpt_module_set_repeat_count(module, (flags & MusicFlag::Loop) ? -1 : 0);
        // A jump lands with every note that should be sounding already sounding.
        openmpt_module_ctl_set_boolean(module, "seek.sync_samples", 1);
        // A filter length of 1 means no interpolation; 0 keeps libopenmpt's default.
        openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                        (flags & MusicFlag::NoInterpolation) ? 1 : 0);
        // Ramping strength -1 is libopenmpt's default ramping; 0 turns ramping off.
        openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                        (flags & MusicFlag::Ramp) ? -1 : 0);
        openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, kMusicGainMillibel);
        // The lock is taken only for the swap, so reading and parsing the file never hold up the
        // audio thread.
        std::lock_guard<std::mutex> lock(mutex_);
        DropMusic();
        music_ = module;
        // A fresh handle each time, so the old music's handle stops matching; new music stays
        // silent until ChannelPlay.
        musicHandle_ = nextHandle_++;
        musicPlaying_ = false;
        musicVolume_ = 100;
        return musicHandle_;
    }

    uint32_t SampleLoad(const std::string& file, uint32_t offset, int32_t, int32_t) override {
        if (mode_ == Mode::Closed) return 0;
        std::vector<uint8_t> wav = ReadWav(file, offset);
        if (wav.empty()) return 0;
        // The sample is checked now, so that a damaged pack fails alike with and
        // without sound; it is converted to the device's format when it first plays
        // (start-up need not convert sounds that may never play).
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        SDL_AudioSpec wavFormat;
        Uint8* data = nullptr;
        Uint32 length = 0;
        // The RWops is freed by this call (freesrc 1), whether it succeeds or fails.
        if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) return 0;
        SDL_FreeWAV(data);
        Sample sample;
        // In Silent mode the bytes are dropped, so Convert never makes a chunk and the sample
        // stays mute.
        if (mode_ == Mode::Open) sample.wav = std::move(wav);
        sample.channel = FreeChannel();
        if (mode_ == Mode::Open) {
            // Mix_AllocateChannels(-1) only asks for the current count; e.g. channel 3 with 2
            // channels allocated grows the mixer to 4.
            if (sample.channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(sample.channel + 1);
            Mix_Volume(sample.channel, MIX_MAX_VOLUME);
        }
        uint32_t handle = nextHandle_++;
        samples_[handle] = std::move(sample);
        return handle;
    }

    // A sample that never played has no chunk and nothing to halt; its channel becomes free for
    // the next load.
    void SampleFree(uint32_t handle) override {
        auto it = samples_.find(handle);
        if (it == samples_.end()) return;
        if (it->second.chunk) {
            Mix_HaltChannel(it->second.channel);
            Mix_FreeChunk(it->second.chunk);
        }
        samples_.erase(it);
    }

    // A sample's channel answers to the sample's own handle.
    uint32_t SampleGetChannel(uint32_t handle) override { return samples_.count(handle) ? handle : 0; }

    // A negative volume leaves the setting unchanged. Example: 50 on a sample gives 50*128/100 =
    // 64 on its mixer channel; on the music it becomes the factor used in Render.
    void ChannelSetAttributes(uint32_t channel, int32_t, int32_t volume, int32_t) override {
        if (volume < 0) return;
        volume = std::min(volume, 100);
        // musicHandle_ is 0 while no music is loaded, so channel 0 must never count as a match.
        if (channel != 0 && channel == musicHandle_) {
            std::lock_guard<std::mutex> lock(mutex_);
            musicVolume_ = volume;
            return;
        }
        auto it = samples_.find(channel);
        if (it == samples_.end() || mode_ != Mode::Open) return;
        Mix_Volume(it->second.channel, volume * MIX_MAX_VOLUME / 100);
    }

    void ChannelPlay(uint32_t channel, bool restart) override {
        if (channel != 0 && channel == musicHandle_) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Without restart, the music resumes from its current position.
            if (restart) openmpt_module_set_position_order_row(music_, 0, 0);
            musicPlaying_ = true;
            return;
        }
        auto it = samples_.find(channel);
        // The first play converts the WAV; a sample that cannot be converted stays silent.
        if (it == samples_.end() || !Convert(it->second)) return;
        if (!restart && Mix_Playing(it->second.channel)) return;
        // Playing on the sample's own channel cuts off any playback still running there.
        Mix_PlayChannel(it->second.channel, it->second.chunk, 0);
    }

    uint32_t MusicGetOrderPosition(uint32_t music) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (music == 0 || music != musicHandle_) return kNoOrder;
        // The index of the current order in the module's order list.
        return static_cast<uint32_t>(openmpt_module_get_current_order(music_));
    }

    void ChannelSetPosition(uint32_t channel, uint64_t position) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (channel == 0 || channel != musicHandle_ || !(position & kPositionByOrder)) return;
        // Layout: bits 0..15 order, bits 16..30 row; e.g. order 3, row 5 is 0x80050003. An order
        // or a row out of range is ignored.
        int32_t order = static_cast<int32_t>(position & 0xFFFF);
        int32_t row = static_cast<int32_t>((position >> 16) & 0x7FFF);
        if (order >= openmpt_module_get_num_orders(music_)) return;
        int32_t pattern = openmpt_module_get_order_pattern(music_, order);
        if (row >= openmpt_module_get_pattern_num_rows(music_, pattern)) return;
        openmpt_module_set_position_order_row(music_, order, row);
    }

private:
    enum class Mode { Closed, Silent, Open };

    struct Sample {
        Mix_Chunk* chunk = nullptr;  // none without a device, or until it first plays
        std::vector<uint8_t> wav;    // the RIFF WAV until it is converted
        // The sample's mixer channel, always 1 or more.
        int channel = 0;
    };

    // The sample in the device's format; false when there is none (no device, or
    // the mixer cannot convert it: then it stays silent).
    bool Convert(Sample& sample) {
        // Conversion is attempted once: a chunk that already exists, no bytes, or no open device
        // ends here.
        if (sample.chunk || sample.wav.empty() || mode_ != Mode::Open) return sample.chunk != nullptr;
        sample.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(sample.wav.data(), static_cast<int>(sample.wav.size())), 1);
        // The bytes are released even when conversion fails, so a failed sample is not tried
        // again.
        sample.wav = {};
        return sample.chunk != nullptr;
    }

    // The audio subsystem is kept from the first Init to Free, so the settings
    // screen can name the outputs; a machine without one simply lists none.
    void ListDevices() {
        // The subsystem is started at most once; later Init calls reuse it.
        if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        devices_.clear();
        if (!subsystem_) return;
        int count = SDL_GetNumAudioDevices(0);
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 0);
            // An output SDL cannot name is listed as "Output n", counting from 1.
            devices_.push_back(name ? name : "Output " + std::to_string(i + 1));
        }
    }

    // The lowest mixer channel above 0 that no loaded sample uses: sample n loads
    // n-th and so plays on channel n.
    int FreeChannel() const {
        // Example: samples on channels 1 and 3 give used = [F, T, F, T], so the result is 2; with
        // no samples it is 1. Channel 0 is never handed out.
        std::vector<bool> used;
        for (const auto& [handle, s] : samples_) {
            if (static_cast<size_t>(s.channel) >= used.size()) used.resize(s.channel + 1, false);
            used[s.channel] = true;
        }
        int channel = 1;
        while (static_cast<size_t>(channel) < used.size() && used[channel]) ++channel;
        return channel;
    }

    // Caller holds mutex_.
    void DropMusic() {
        if (music_) openmpt_module_destroy(music_);
        music_ = nullptr;
        musicHandle_ = 0;
        musicPlaying_ = false;
    }

    // Runs on SDL's audio thread before the sample channels are mixed in.
    static void Hook(void* self, Uint8* stream, int length) {
        // Trampoline from SDL's C callback to the object registered in Init.
        static_cast<SdlAudio*>(self)->Render(stream, length);
    }

    void Render(Uint8* stream, int length) {
        // Example: a 4096-byte buffer in 16-bit stereo has 2048 values, or 1024 frames.
        const int bytesPerValue = format_ == AUDIO_U8 ? 1 : 2;
        const size_t values = static_cast<size_t>(length) / bytesPerValue;
        const size_t frames = values / channels_;
        std::lock_guard<std::mutex> lock(mutex_);
        // Zero-filled first, so the stream is silence when no music plays, and the tail stays
        // silent when the module ends partway.
        scratch_.assign(values, 0);
        if (music_ && musicPlaying_) {
            if (channels_ == 2)
                openmpt_module_read_interleaved_stereo(music_, rate_, frames, scratch_.data());
            else
                openmpt_module_read_mono(music_, rate_, frames, scratch_.data());
        }
        for (size_t i = 0; i < values; ++i) {
            // Example: a value of 1000 at volume 50 becomes 500.
            int v = scratch_[i] * musicVolume_ / 100;
            // For 8-bit output the high byte is shifted to unsigned: -32768 becomes 0, 0 becomes
            // 128.
            if (bytesPerValue == 1)
                stream[i] = static_cast<Uint8>((v >> 8) + 128);
            else
                reinterpret_cast<Sint16*>(stream)[i] = static_cast<Sint16>(v);
        }
    }

    Mode mode_ = Mode::Closed;
    bool subsystem_ = false;
    std::vector<std::string> devices_;
    // The spec the device actually granted, read back in Init.
    int rate_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    // Shared by samples and music; it starts at 1 because 0 means failure.
    uint32_t nextHandle_ = 1;
    std::map<uint32_t, Sample> samples_;

    // Shared with the audio thread.
    std::mutex mutex_;
    // Owned here and destroyed only by DropMusic.
    openmpt_module* music_ = nullptr;
    uint32_t musicHandle_ = 0;
    bool musicPlaying_ = false;
    int musicVolume_ = 100;
    // Kept between callbacks so its storage is reused.
    std::vector<int16_t> scratch_;
};

}  // namespace

// The object starts Closed; nothing works until Init.
std::unique_ptr<AudioLibrary> MakeSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace orvel
