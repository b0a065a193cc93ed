/*
 * Supplies what tests of content loading need: a registry of empty components under the names
 * content asks for, and a temporary copy of a content folder to edit. Set and Erase read a file
 * from the copy, change it in memory and write it back whole, so successive edits to one file add
 * up and the source folder stays as it was.
 */
#include "common/AppContentFixtures.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace AppTest {

namespace {

// Distinct types, so each stand-in keeps its own name in the registry.
template <int N>
class StandIn final : public Engine::Component {};

// Throws when the file can't be opened, and parse throws on malformed JSON, so a bad fixture stops
// the test here.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream stream(path);
    if (!stream)
        throw std::runtime_error("cannot read " + path.string());
    return nlohmann::json::parse(stream);
}

}  // namespace

Engine::ComponentRegistry MakeStandInRegistry() {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    registry.Register<StandIn<0>>("TowerViewPlayer");
    registry.Register<StandIn<1>>("TowerViewEnemy");
    registry.Register<StandIn<2>>("TowerBlockViewPlayer");
    registry.Register<StandIn<3>>("TowerBlockViewBase");
    registry.Register<StandIn<4>>("UnitViewPlayer");
    registry.Register<StandIn<5>>("UnitViewEnemy");
    registry.Register<StandIn<6>>("GameOverScreenUIView");
    registry.Register<StandIn<7>>("LevelInfoScreenUIView");
    registry.Register<StandIn<8>>("StartScreenUIView");
    registry.Register<StandIn<9>>("WinScreenUIView");
    registry.Register<StandIn<10>>("RoadMapUIView");
    registry.Register<StandIn<11>>("RoadMapUICellView");
    registry.Register<StandIn<12>>("CameraView");
    registry.Register<StandIn<13>>("TutorialView");
    return registry;
}

ScratchContent::ScratchContent(const std::filesystem::path& source) {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter keeps copies
    // within one process apart: with id 4120 the names end in 4120-0, then 4120-1.
    _dir = std::filesystem::temp_directory_path() /
           ("stacksiege-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left by an earlier run may have this name; the
    // copy below would fail on files already there.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    std::filesystem::copy(source, _dir, std::filesystem::copy_options::recursive);
}

ScratchContent::~ScratchContent() {
    // The overload taking an error code doesn't throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

void ScratchContent::Set(const std::string& file, const std::string& pointer,
                         const nlohmann::json& value) {
    auto json = ReadJson(_dir / file);
    // Indexing a non-const document creates a missing member, which is how Set adds as well as
    // replaces.
    json[nlohmann::json::json_pointer(pointer)] = value;
    Write(file, json.dump(2));
}

void ScratchContent::Erase(const std::string& file, const std::string& pointer) {
    auto json = ReadJson(_dir / file);
    const nlohmann::json::json_pointer target(pointer);
    // The last token is used as a string key, so the parent must be an object. For
    // "/enemyTowers/0/side" the parent is the first tower, and its "side" is erased; an array as
    // parent throws.
    json[target.parent_pointer()].erase(target.back());
    Write(file, json.dump(2));
}

void ScratchContent::Write(const std::string& file, const std::string& text) {
    std::ofstream stream(_dir / file, std::ios::trunc);
    stream << text;
}

void ScratchContent::Remove(const std::string& file) {
    std::filesystem::remove(_dir / file);
}

std::filesystem::path DataFixtureContent() {
    return std::filesystem::path(STACKSIEGE_FIXTURES_DIR) / "data" / "content";
}

}  // namespace AppTest
