/*
 * Flattens one SDK call into a single JSON object and hands it to the lines file.
 */
#include "sdk/SdkCallLog.h"

#include <string>

namespace Sdk {

void SdkCallLog::Record(std::string_view sdk, std::string_view call,
                        const nlohmann::ordered_json& arguments) {
    // The ordered type keeps insertion order, so these two names lead the line.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["sdk"] = std::string(sdk);
    line["call"] = std::string(call);
    if (arguments.is_object()) {
        for (const auto& [key, value] : arguments.items())
            line[key] = value;
    }
    _file.Append(line);
}

}  // namespace Sdk
