#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Audio {

Mixer::Mixer(std::size_t voices) : _voices(voices) {
    // This capacity is also the limit that Play checks, so adding a cut voice never reallocates
    // the list.
    _fading.reserve(voices);
}

void Mixer::Play(std::shared_ptr<const SampleBuffer> samples, float gain, float rate) {
    if (!_open || !samples || samples->empty() || _voices.empty() || rate <= 0)
        return;
    auto free = std::find_if(_voices.begin(), _voices.end(),
                             [](const Voice& voice) { return !voice.playing(); });
    if (free == _voices.end()) {
        free = std::min_element(_voices.begin(), _voices.end(), [](const Voice& a, const Voice& b) {
            return a.started < b.started;
        });
        Voice cut = std::move(*free);
        cut.fadeLeft = kFadeSamples;
        if (_fading.size() < _fading.capacity())
            _fading.push_back(std::move(cut));
    }
    *free = Voice{std::move(samples), 0, rate, gain, 0, ++_starts, 0};
}

void Mixer::PlayUnder(float ceiling, std::shared_ptr<const SampleBuffer> samples, float gain,
                      float rate) {
    if (!samples || samples->empty() || rate <= 0)
        return;
    // The voices already sounding, rendered ahead on copies: the very sum Render will make.
    // The newcomer is measured at the gain it asks for, so a sound meant to be quiet is only
    // lowered as far as its own level needs.
    Voice newcomer{samples, 0, rate, gain, 0, 0};
    const auto length = static_cast<std::size_t>(
        std::ceil(static_cast<double>(samples->size()) / static_cast<double>(rate)));
    std::vector<float> added(length, 0.0F);
    (void)MixVoice(newcomer, added);
    std::vector<float> under(kLongestWait + length, 0.0F);
    for (Voice voice : _voices) {
        if (voice.playing())
            (void)MixVoice(voice, under);
    }
    for (Voice voice : _fading)
        (void)MixVoice(voice, under);
    // The music as it will ride under the newcomer: ducked from its next sample on, since an
    // effect then sounds.
    if (_musicLevel > 0.0F || (_musicOn && _music && !_music->empty())) {
        std::size_t position = _musicPosition;
        float level = _musicLevel;
        const bool playing = _musicOn && _music && !_music->empty();
        AddMusic(under, _music.get(), position, level, playing ? kMusicDuckedGain : 0.0F);
    }
    // A few milliseconds' wait often lets the newcomer miss the loudest moment of what sounds,
    // so it needs little lowering: the first wait that keeps it within kGoodFit, else the best.
    std::size_t bestWait = 0;
    float bestFit = -1;
    for (std::size_t wait = 0; wait <= kLongestWait; wait += kWaitStep) {
        // A wait that cannot beat the best one so far is given up on at once.
        const float fit =
            FittingGain(ceiling, std::span(under).subspan(wait, length), added, bestFit);
        if (fit > bestFit) {
            bestFit = fit;
            bestWait = wait;
        }
        if (fit >= kGoodFit)
            break;
    }
    Play(std::move(samples), gain * std::min(1.0F, bestFit), rate);
    // The voice just started is the newest.
    auto started =
        std::max_element(_voices.begin(), _voices.end(),
                         [](const Voice& a, const Voice& b) { return a.started < b.started; });
    if (started != _voices.end() && started->playing())
        started->wait = bestWait;
}

float Mixer::FittingGain(float ceiling, std::span<const float> under, std::span<const float> added,
                         float giveUpAt) {
    // Sample by sample, |under + g·added| <= ceiling bounds g by the room left on the side the
    // newcomer swings to.
    float fit = 1;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const float level = std::abs(added[i]);
        if (level == 0.0F)
            continue;
        const float room = ceiling - (added[i] > 0 ? under[i] : -under[i]);
        fit = std::min(fit, std::max(0.0F, room) / level);
        if (fit <= giveUpAt)
            break;
    }
    return fit;
}

void Mixer::SetMasterVolume(float volume) {
    _masterTarget = std::clamp(volume, 0.0F, 1.0F);
}

void Mixer::SetOpen(bool open) {
    _open = open;
}

void Mixer::SetMusic(std::shared_ptr<const SampleBuffer> loop) {
    _music = std::move(loop);
    _musicPosition = 0;
}

void Mixer::SetMusicOn(bool on) {
    _musicOn = on;
}

void Mixer::MixMusic(std::span<float> out, bool effectsSounding) {
    const bool playing = _musicOn && _music && !_music->empty();
    if (!playing && _musicLevel == 0.0F)
        return;
    const float target = !playing ? 0.0F : effectsSounding ? kMusicDuckedGain : kMusicGain;
    AddMusic(out, _music.get(), _musicPosition, _musicLevel, target);
}

void Mixer::AddMusic(std::span<float> out, const SampleBuffer* loop, std::size_t& position,
                     float& level, float target) {
    const float step = kMusicGain / static_cast<float>(kMusicRampSamples);
    const bool looping = loop != nullptr && !loop->empty();
    std::size_t i = 0;
    for (; i < out.size() && level != target; ++i) {
        if (level < target) {
            level = std::min(target, level + step);
        } else {
            level = std::max(target, level - step);
        }
        if (!looping)
            continue;
        if (position >= loop->size())
            position = 0;
        out[i] += (*loop)[position++] * level;
    }
    if (!looping)
        return;
    // At its level the music is the loop added at one gain, a run at a time up to its end:
    // nearly every frame of play, mixed without a test per sample.
    while (i < out.size()) {
        if (position >= loop->size())
            position = 0;
        const std::size_t run = std::min(out.size() - i, loop->size() - position);
        const float* from = loop->data() + position;
        float* into = out.data() + i;
        const float gain = level;
        for (std::size_t k = 0; k < run; ++k)
            into[k] += from[k] * gain;
        i += run;
        position += run;
    }
}

bool Mixer::MixVoice(Voice& voice, std::span<float> out) {
    const SampleBuffer& samples = *voice.samples;
    const double last = static_cast<double>(samples.size() - 1);
    for (float& sample : out) {
        if (voice.wait > 0) {
            --voice.wait;
            continue;
        }
        if (voice.position > last)
            return false;
        // Linear interpolation between neighbouring samples, for rates other than 1.
        const auto index = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0F;
        float value = samples[index] + (next - samples[index]) * frac;
        const bool fading = voice.fadeLeft > 0;
        if (fading)
            value *= static_cast<float>(voice.fadeLeft) / static_cast<float>(kFadeSamples);
        sample += value * voice.gain;
        voice.position += voice.rate;
        if (fading && --voice.fadeLeft == 0)
            return false;
    }
    return true;
}

void Mixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0F);
    for (Voice& voice : _voices) {
        if (voice.playing() && !MixVoice(voice, out))
            voice = Voice{};
    }
    std::erase_if(_fading, [&out](Voice& voice) { return !MixVoice(voice, out); });
    MixMusic(out, activeVoices() > 0);

    const float target = _open ? _masterTarget : 0.0F;
    const float step = 1.0F / static_cast<float>(kMasterRampSamples);
    std::size_t i = 0;
    for (; i < out.size() && _master != target; ++i) {
        if (_master < target) {
            _master = std::min(target, _master + step);
        } else {
            _master = std::max(target, _master - step);
        }
        out[i] *= _master;
    }
    // The rest of the frame at the level reached: one gain for every sample.
    const float master = _master;
    for (; i < out.size(); ++i)
        out[i] *= master;
    // Silent and closed: what was sounding is over, not merely held.
    if (!_open && _master == 0.0F) {
        for (Voice& voice : _voices)
            voice = Voice{};
        _fading.clear();
    }
    _limiter.Process(out);
}

std::size_t Mixer::activeVoices() const {
    return _fading.size() +
           static_cast<std::size_t>(std::count_if(
               _voices.begin(), _voices.end(), [](const Voice& voice) { return voice.playing(); }));
}

}  // namespace Audio
