#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "editor/LevelVerdict.h"

// The editor's verdict worker: a module of its own, run in a Web Worker beside the editor's
// page (web/page/verdict-worker.js), which puts the content in /content and each level file to
// judge in the working folder before it asks.

namespace {

// Made at the first question, once the worker has written the content.
Game::Editor::LevelJudge& Judge() {
    static const std::unique_ptr<Game::Editor::LevelJudge> judge =
        std::make_unique<Game::Editor::LevelJudge>("/content", Game::Editor::EditorLimits());
    return *judge;
}

}  // namespace

// The verdict on the level file `file` as JSON (Game::Editor::VerdictJson), valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ss_judge_level(const char* file) {
    static std::string answer;
    try {
        answer = Game::Editor::VerdictJson(Judge().Judge(file));
    } catch (const std::exception& error) {
        // The content itself is refused, or the search ran out of memory.
        Game::Editor::LevelVerdict refused;
        refused.refusal = std::string("stacksiege: ") + error.what();
        answer = Game::Editor::VerdictJson(refused);
    }
    return answer.c_str();
}

int main() {
    return 0;
}
