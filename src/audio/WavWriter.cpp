/*
 * Appends each block of samples behind a fixed 44-byte header, then rewrites that header in place.
 * _samples gives both the append position and the sizes in the header, so it must advance after
 * the data is written and before WriteHeader runs. A failed open or write is thrown as an
 * exception.
 */
#include "audio/WavWriter.h"

#include <array>
#include <stdexcept>
#include <string>

#include "audio/Synthesizer.h"

namespace Audio {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerSample = kBitsPerSample / 8;

// Stores the lowest byte first whatever the host's byte order: 44100, or 0xAC44, in four bytes
// becomes 44 AC 00 00.
void PutLittleEndian(std::array<char, kHeaderBytes>& header, std::size_t at, std::uint32_t value,
                     std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFU);
}

// The array type takes a four-character literal plus its terminator, which is not copied; hence
// the trailing space in "fmt ".
void PutText(std::array<char, kHeaderBytes>& header, std::size_t at, const char (&text)[5]) {
    for (std::size_t i = 0; i < 4; ++i)
        header[at + i] = text[i];
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file)
    : _file(file), _out(file, std::ios::binary | std::ios::trunc) {
    if (!_out)
        throw std::runtime_error("--audio-out: cannot write '" + file.string() + "'");
    // Writing a header with zero data bytes at once leaves a valid, empty recording if no samples
    // ever arrive.
    WriteHeader();
}

void WavWriter::WriteHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(_samples * kBytesPerSample);
    std::array<char, kHeaderBytes> header{};
    PutText(header, 0, "RIFF");
    // The RIFF size leaves out the first eight bytes: one frame of 735 samples is 1470 data bytes,
    // giving 1506.
    PutLittleEndian(header, 4, kHeaderBytes - 8 + dataBytes, 4);
    PutText(header, 8, "WAVE");
    PutText(header, 12, "fmt ");
    PutLittleEndian(header, 16, 16, 4);
    PutLittleEndian(header, 20, 1, 2);  // PCM
    PutLittleEndian(header, 22, kChannels, 2);
    PutLittleEndian(header, 24, kSampleRate, 4);
    PutLittleEndian(header, 28, kSampleRate * kChannels * kBytesPerSample, 4);
    PutLittleEndian(header, 32, kChannels * kBytesPerSample, 2);
    PutLittleEndian(header, 34, kBitsPerSample, 2);
    PutText(header, 36, "data");
    PutLittleEndian(header, 40, dataBytes, 4);
    _out.seekp(0);
    _out.write(header.data(), header.size());
}

void WavWriter::Write(std::span<const std::int16_t> samples) {
    if (samples.empty())
        return;
    std::string bytes(samples.size() * kBytesPerSample, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<char>(value & 0xFFU);
        bytes[2 * i + 1] = static_cast<char>(value >> 8U);
    }
    // The last header write left the position at byte 44, so the end of the data must be sought
    // again; after 735 samples that is byte 1514.
    _out.seekp(static_cast<std::streamoff>(kHeaderBytes + _samples * kBytesPerSample));
    _out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    _samples += samples.size();
    WriteHeader();
    // Flushing before the check pushes buffered bytes out, so a failed write shows up with this
    // block.
    _out.flush();
    if (!_out)
        throw std::runtime_error("--audio-out: cannot write '" + _file.string() + "'");
}

}  // namespace Audio
