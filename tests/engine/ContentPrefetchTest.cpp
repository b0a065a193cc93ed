#include <gtest/gtest.h>

#include <any>
#include <exception>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentPrefetch.h"

namespace {

using Engine::ContentFileText;
using Engine::ContentFolder;
using Engine::ContentPrefetch;
using Engine::ParsedContentFile;

// What a load sees of a file: its JSON, or the line that refuses it.
std::string Outcome(ParsedContentFile file) {
    if (file.read.problem != ContentFileText::Problem::None)
        return "unread: " + file.read.why;
    try {
        return file.TakeJson().dump();
    } catch (const Engine::ContentError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("thrown: ") + error.what();
    }
}

class PrefetchWorkers : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "levels/" + std::to_string(i) + ".json";
            TestSupport::WriteFile(_folder / name, "{\"n\": " + std::to_string(i) + "}");
            _files.push_back(name);
        }
        TestSupport::WriteFile(_folder / "broken.json", "{\"n\": ");
        _files.emplace_back("broken.json");
        // The parser throws more than refusals: a number too large for a double.
        TestSupport::WriteFile(_folder / "overflow.json", "{\"n\": 1e500}");
        _files.emplace_back("overflow.json");
        _files.emplace_back("missing.json");
        _files.emplace_back("../outside.json");
    }

    TestSupport::TempFolder _folder{"prefetch"};
    std::vector<std::string> _files;
};

// Whichever thread reads a file, and in whatever order the files are asked for, a load sees
// each exactly as it would have read it itself, refusals included; and only once.
TEST_P(PrefetchWorkers, GiveEachFileAsReadingItThenWouldHave) {
    const ContentFolder folder(_folder.path());
    ContentPrefetch prefetch(folder, _files, GetParam());
    std::vector<std::string> askedFor(_files.rbegin(), _files.rend());
    for (const auto& name : askedFor) {
        SCOPED_TRACE(name);
        auto taken = prefetch.Take(name);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(Outcome(std::move(*taken)),
                  Outcome(Engine::ReadAndParseContentFile(folder, name)));
        EXPECT_FALSE(prefetch.Take(name).has_value()) << "taken twice";
    }
    EXPECT_FALSE(prefetch.Take("levels/never.json").has_value());
}

// A load refused on its first file stops the workers with the files they are reading.
TEST_P(PrefetchWorkers, StopWhenTheLoadEndsEarly) {
    const ContentFolder folder(_folder.path());
    ContentPrefetch prefetch(folder, _files, GetParam());
    EXPECT_TRUE(prefetch.Take(_files.front()).has_value());
}

// Files that a read file names are read ahead too, once, whoever read the file naming them.
TEST_P(PrefetchWorkers, ReadAheadWhatTheFilesName) {
    TestSupport::WriteFile(_folder / "chain/a.json", R"({"next": "chain/b.json"})");
    TestSupport::WriteFile(_folder / "chain/b.json", R"({"next": "chain/c.json"})");
    TestSupport::WriteFile(_folder / "chain/c.json", R"({"next": "chain/a.json"})");
    const auto next = [](const std::string&, const nlohmann::json& json) {
        return std::vector<std::string>{json.at("next").get<std::string>()};
    };
    ContentPrefetch prefetch(ContentFolder(_folder.path()), {"chain/a.json"}, GetParam(), next);
    for (const char* name : {"chain/a.json", "chain/b.json", "chain/c.json"}) {
        SCOPED_TRACE(name);
        auto taken = prefetch.Take(name);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->TakeJson().at("next").get<std::string>().size(), 12u);
    }
    EXPECT_FALSE(prefetch.Take("chain/a.json").has_value()) << "named again, read once";
}

// A text reader takes the texts it reads instead of the parser, and what they name is read
// ahead as well; a text it leaves is parsed, and its refusal kept, as without it.
TEST_P(PrefetchWorkers, LetATextReaderTakeTheTextsItReads) {
    TestSupport::WriteFile(_folder / "plain/a.txt", "next plain/b.txt");
    TestSupport::WriteFile(_folder / "plain/b.txt", "next plain/c.json");
    TestSupport::WriteFile(_folder / "plain/c.json", R"({"n": 3})");
    const Engine::TextReader reader = [](const std::string& path, const std::string& text) {
        Engine::TextReading reading;
        if (text.rfind("next ", 0) == 0) {
            reading.value = path + " -> " + text.substr(5);
            reading.names.push_back(text.substr(5));
        }
        return reading;
    };
    ContentPrefetch prefetch(ContentFolder(_folder.path()), {"plain/a.txt", "broken.json"},
                             GetParam(), nullptr, reader);
    for (const char* name : {"plain/a.txt", "plain/b.txt"}) {
        auto taken = prefetch.Take(name);
        ASSERT_TRUE(taken.has_value()) << name;
        EXPECT_TRUE(taken->json.is_null());
        EXPECT_EQ(std::any_cast<std::string>(taken->readAsText.value),
                  name + std::string(" -> plain/") + (name[6] == 'a' ? "b.txt" : "c.json"));
    }
    auto parsed = prefetch.Take("plain/c.json");
    ASSERT_TRUE(parsed.has_value()) << "named by a text the reader took, so read ahead";
    EXPECT_FALSE(parsed->readAsText.value.has_value());
    EXPECT_EQ(Outcome(std::move(*parsed)), R"({"n":3})");
    auto broken = prefetch.Take("broken.json");
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(Outcome(std::move(*broken)), Outcome(Engine::ReadAndParseContentFile(
                                               ContentFolder(_folder.path()), "broken.json")));
}

INSTANTIATE_TEST_SUITE_P(Counts, PrefetchWorkers, testing::Values(0u, 1u, 3u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return std::to_string(info.param) + "Workers";
                         });

}  // namespace
