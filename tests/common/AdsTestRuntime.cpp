/*
 * Reads a text file into its lines, without their newlines; a file that can't be opened gives an
 * empty list.
 */
#include "common/AdsTestRuntime.h"

#include <fstream>

namespace AdsTests {

std::vector<std::string> AdsReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace AdsTests
