#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/JsonLinesFile.h"

namespace Sdk {

// The record of every call the game makes on the ads, attribution and social stand-ins
// (sdk-calls.jsonl): {"sdk":"ads","call":"loadBanner"}, with the call's arguments after the
// name. Secrets must be masked by the caller before they are handed in.
class SdkCallLog {
public:
    // Appends to `file` (an empty path records nowhere).
    explicit SdkCallLog(std::filesystem::path file) : _file(std::move(file)) {}

    // Appends {"sdk": sdk, "call": call, ...arguments} as one line.
    void Record(std::string_view sdk, std::string_view call,
                const nlohmann::ordered_json& arguments = nlohmann::ordered_json::object());

private:
    JsonLinesFile _file;
};

}  // namespace Sdk
