#include "audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "audio/Synthesizer.h"

namespace Audio {

namespace {

// Buffers the source may hold queued before the oldest is played: more would only add delay.
constexpr std::size_t kMostBuffersQueued = 12;
// Silence queued when the source starts, in samples: two frames' worth.
constexpr std::size_t kLeadSamples = 2 * kSampleRate / 60;

}  // namespace

struct OpenAlOutput::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    // Buffers that have been played (or never queued) and may be filled again.
    std::vector<ALuint> free;
    std::vector<ALuint> all;

    ~Handles() {
        if (context) {
            if (source != 0) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            if (!all.empty())
                alDeleteBuffers(static_cast<ALsizei>(all.size()), all.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
    }

    // A buffer to fill: a played one if any, else a new one while the queue is short.
    ALuint TakeBuffer() {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint done = 0;
            alSourceUnqueueBuffers(source, 1, &done);
            free.push_back(done);
        }
        if (free.empty()) {
            if (all.size() >= kMostBuffersQueued)
                return 0;
            ALuint fresh = 0;
            alGenBuffers(1, &fresh);
            if (alGetError() != AL_NO_ERROR)
                return 0;
            all.push_back(fresh);
            return fresh;
        }
        ALuint buffer = free.back();
        free.pop_back();
        return buffer;
    }

    void Queue(std::span<const std::int16_t> samples) {
        ALuint buffer = TakeBuffer();
        if (buffer == 0)
            return;
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), kSampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(std::string& why) {
    auto al = std::make_unique<Handles>();
    al->device = alcOpenDevice(nullptr);
    if (!al->device) {
        why = "no audio device could be opened";
        return nullptr;
    }
    al->context = alcCreateContext(al->device, nullptr);
    if (!al->context || !alcMakeContextCurrent(al->context)) {
        why = "the audio device refused a context";
        return nullptr;
    }
    alGetError();
    alGenSources(1, &al->source);
    if (alGetError() != AL_NO_ERROR) {
        al->source = 0;
        why = "the audio device has no source to play on";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(al)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<Handles> handles) : _al(std::move(handles)) {}

OpenAlOutput::~OpenAlOutput() = default;

void OpenAlOutput::Write(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(_al->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // Starting (or starting again after running dry): lead with a little silence.
        static const std::vector<std::int16_t> lead(kLeadSamples, 0);
        _al->Queue(lead);
        _al->Queue(samples);
        alSourcePlay(_al->source);
        return;
    }
    _al->Queue(samples);
}

}  // namespace Audio
