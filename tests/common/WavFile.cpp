/*
 * Decodes a WAV file byte by byte at fixed offsets, whatever the machine's byte order. A file
 * under 44 bytes, or one that cannot be read, gives the default record.
 */
#include "common/WavFile.h"

#include <fstream>
#include <iterator>

namespace MainTest {

WavFile ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    if (bytes.size() < 44)
        return wav;
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The cast to unsigned char keeps a byte such as 0xAC from spreading its sign over the
            // higher bits; 44 AC 00 00 gives 44100.
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
                     << (8 * i);
        }
        return value;
    };
    auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    wav.riff = bytes.substr(0, 4);
    wav.riffSize = u32(4);
    wav.wave = bytes.substr(8, 4);
    wav.format = bytes.substr(12, 4);
    wav.pcm = u16(20);
    wav.channels = u16(22);
    wav.sampleRate = u32(24);
    wav.bitsPerSample = u16(34);
    wav.dataSize = u32(40);
    // Each sample takes two bytes, and an odd last byte is left out.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(u16(at)));
    return wav;
}

}  // namespace MainTest
