#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"

namespace AppTest {

// A registry that knows every component name content slots ask for, each as a component
// without fields, so content can be loaded without the folders that define the real ones.
[[nodiscard]] Engine::ComponentRegistry MakeStandInRegistry();

// A writable copy of a fixture content folder in a fresh temporary folder, removed again
// when the object goes. Tests break one thing in it and load it.
class ScratchContent {
public:
    explicit ScratchContent(const std::filesystem::path& source);
    ~ScratchContent();
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    [[nodiscard]] const std::filesystem::path& dir() const { return _dir; }

    // Replaces (or adds) the value at a JSON pointer ("/enemyTowers/0/side") of a file.
    void Set(const std::string& file, const std::string& pointer, const nlohmann::json& value);
    // Removes the member at a JSON pointer of a file.
    void Erase(const std::string& file, const std::string& pointer);
    // Overwrites a file with raw text.
    void Write(const std::string& file, const std::string& text);
    void Remove(const std::string& file);

private:
    std::filesystem::path _dir;
};

// The fixture content folder of the data tests.
[[nodiscard]] std::filesystem::path DataFixtureContent();

}  // namespace AppTest
