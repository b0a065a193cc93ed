#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Platform.h"
#include "engine/web/PageBridge.h"
#include "main/PageParameters.h"
#include "main/Program.h"
#include "main/web/WebHost.h"

namespace {

// On the fixed step a turn runs frames for this long before the browser gets its turn back,
// so the page stays responsive and a long script still runs many frames per animation frame.
constexpr double kFixedStepTurnSeconds = 0.012;

// The page's run, from main's start to the last turn. It lives here rather than on main's
// stack: main returns to the browser as soon as the first frame is due, and the turns come
// from the page's animation frames after that.
struct PageRun {
    Game::PageStart start;
    // A script runs on the fixed step, drawn once a turn.
    bool fixedStep = false;
    Game::ProgramRunPtr run;
};

PageRun& Current() {
    static PageRun page;
    return page;
}

// Ends the run: its teardown, then the page is told how it ended.
void Finish() {
    PageRun& page = Current();
    const Game::ProgramExit exit = Game::FinishProgram(std::move(page.run));
    Game::Web::ReportExit(
        exit.status, exit.errorLine.empty() ? "" : Game::PageErrorLine(exit.errorLine, page.start));
    emscripten_force_exit(exit.status);
}

// One animation frame's turn: a frame of play at the page's pace, or on the fixed step as
// many frames as fit in the turn, the last one drawn.
bool Turn() {
    PageRun& page = Current();
    if (!page.run)
        return false;
    const double start = Engine::SecondsNow();
    bool more = Game::StepProgram(*page.run);
    while (more && page.fixedStep && Engine::SecondsNow() - start < kFixedStepTurnSeconds)
        more = Game::StepProgram(*page.run);
    if (!more) {
        Finish();
        return false;
    }
    if (Engine::Platform* platform = Game::ProgramPlatform(*page.run))
        platform->DrawPendingFrame();
    return true;
}

}  // namespace

// The page calls main once the content, the fonts and any script are in place.
int main(int argc, char** argv) {
    const std::vector<std::string> mainArguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    PageRun& page = Current();
    page.start = Game::Web::ReadPageStart(mainArguments);
    const std::vector<std::string> args = Game::PageArguments(page.start);
    for (const auto& [name, value] : page.start.parameters)
        page.fixedStep = page.fixedStep || name == "script";
    Game::ProgramStart started = Game::StartProgram(args, Game::Web::WebHost(page.fixedStep));
    if (!started.run) {
        Game::Web::ReportExit(started.exit.status,
                              started.exit.errorLine.empty()
                                  ? ""
                                  : Game::PageErrorLine(started.exit.errorLine, page.start));
        return started.exit.status;
    }
    page.run = std::move(started.run);
    Engine::Web::Page::RunTurns(&Turn);
    // The runtime stays for the turns to come.
    emscripten_exit_with_live_runtime();
    return 0;
}
