/*
 * Appends JSON objects to a file, one per line; the first failure to open or write is reported and
 * ends all further output.
 */
#include "sdk/JsonLinesFile.h"

#include <utility>

#include "engine/core/Log.h"

namespace Sdk {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

void JsonLinesFile::Append(const nlohmann::ordered_json& object) {
    if (_path.empty() || _failed)
        return;
    if (!_out.is_open()) {
        _out.open(_path, std::ios::out | std::ios::app | std::ios::binary);
        if (!_out) {
            _failed = true;
            Engine::ReportDiagnostic(_path.string() + ": cannot open for appending");
            return;
        }
    }
    // Indent -1 keeps the object on one line, and `replace` substitutes invalid UTF-8 instead of
    // throwing.
    _out << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    _out.flush();
    if (!_out) {
        _failed = true;
        Engine::ReportDiagnostic(_path.string() + ": write failed");
    }
}

}  // namespace Sdk
