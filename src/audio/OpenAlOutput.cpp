#include "audio/OpenAlOutput.h"

#include "audio/OpenAlLibrary.h"
#include "audio/Synthesizer.h"

namespace Audio {

namespace {

// Buffers the source may hold queued before the oldest is played: more would only add delay.
constexpr std::size_t kMostBuffersQueued = 12;
// Silence queued when the source starts, in samples: two frames' worth.
constexpr std::size_t kLeadSamples = 2 * kSampleRate / 60;

}  // namespace

struct OpenAlOutput::Handles {
    explicit Handles(std::unique_ptr<OpenAlLibrary> loaded) : library(std::move(loaded)) {}

    // Outlives the device and context below, which it closes.
    std::unique_ptr<OpenAlLibrary> library;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    // Buffers that have been played (or never queued) and may be filled again.
    std::vector<ALuint> free;
    std::vector<ALuint> all;

    ~Handles() {
        const OpenAlFunctions& al = library->functions();
        if (context) {
            if (source != 0) {
                al.alSourceStop(source);
                al.alSourcei(source, AL_BUFFER, 0);
                al.alDeleteSources(1, &source);
            }
            if (!all.empty())
                al.alDeleteBuffers(static_cast<ALsizei>(all.size()), all.data());
            al.alcMakeContextCurrent(nullptr);
            al.alcDestroyContext(context);
        }
        if (device)
            al.alcCloseDevice(device);
    }

    // A buffer to fill: a played one if any, else a new one while the queue is short.
    ALuint TakeBuffer() {
        const OpenAlFunctions& al = library->functions();
        ALint processed = 0;
        al.alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint done = 0;
            al.alSourceUnqueueBuffers(source, 1, &done);
            free.push_back(done);
        }
        if (free.empty()) {
            if (all.size() >= kMostBuffersQueued)
                return 0;
            ALuint fresh = 0;
            al.alGenBuffers(1, &fresh);
            if (al.alGetError() != AL_NO_ERROR)
                return 0;
            all.push_back(fresh);
            return fresh;
        }
        ALuint buffer = free.back();
        free.pop_back();
        return buffer;
    }

    void Queue(std::span<const std::int16_t> samples) {
        const OpenAlFunctions& al = library->functions();
        ALuint buffer = TakeBuffer();
        if (buffer == 0)
            return;
        al.alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                        static_cast<ALsizei>(samples.size_bytes()), kSampleRate);
        al.alSourceQueueBuffers(source, 1, &buffer);
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(std::string& why) {
    auto library = OpenAlLibrary::Load(why);
    if (!library)
        return nullptr;
    auto handles = std::make_unique<Handles>(std::move(library));
    const OpenAlFunctions& al = handles->library->functions();
    handles->device = al.alcOpenDevice(nullptr);
    if (!handles->device) {
        why = "no audio device could be opened";
        return nullptr;
    }
    handles->context = al.alcCreateContext(handles->device, nullptr);
    if (!handles->context || !al.alcMakeContextCurrent(handles->context)) {
        why = "the audio device refused a context";
        return nullptr;
    }
    al.alGetError();
    al.alGenSources(1, &handles->source);
    if (al.alGetError() != AL_NO_ERROR) {
        handles->source = 0;
        why = "the audio device has no source to play on";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(handles)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Handles> handles) : _al(std::move(handles)) {}

OpenAlOutput::~OpenAlOutput() = default;

void OpenAlOutput::Write(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return;
    const OpenAlFunctions& al = _al->library->functions();
    ALint state = AL_STOPPED;
    al.alGetSourcei(_al->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // Starting (or starting again after running dry): lead with a little silence.
        static const std::vector<std::int16_t> lead(kLeadSamples, 0);
        _al->Queue(lead);
        _al->Queue(samples);
        al.alSourcePlay(_al->source);
        return;
    }
    _al->Queue(samples);
}

}  // namespace Audio
