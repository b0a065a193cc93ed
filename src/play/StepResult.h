#pragma once

#include <string>
#include <utility>

namespace Game {

// How a step that runs frames ended.
struct StepResult {
    enum class Status {
        // Every frame of the step ran.
        Done,
        // The run ended first (frame limit reached, window closed).
        RunOver,
        // The step could not go on; `error` says why.
        Failed,
    };

    Status status = Status::Done;
    std::string error;

    [[nodiscard]] bool done() const { return status == Status::Done; }
    [[nodiscard]] static StepResult Fail(std::string why) {
        return {Status::Failed, std::move(why)};
    }
};

}  // namespace Game
