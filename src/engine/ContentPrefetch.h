#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ContentFile.h"

namespace Engine {

// Reads and parses content files on other threads ahead of a load that will ask for them in
// turn, so that parsing the next files overlaps checking the last. Only the reading moves: a
// file is used, and any refusal of it thrown, where and when the load asks for it, as if it
// had been read then. A file the load asks for before a worker has started it is read on the
// asking thread.
class ContentPrefetch {
public:
    // Starts up to `workers` threads on `relativePaths` (each named by content), in the order
    // the load will ask for them; with none, or where threads cannot start, the load reads
    // every file itself.
    ContentPrefetch(ContentFolder folder, std::vector<std::string> relativePaths, unsigned workers);
    // Stops the workers after the files they are reading.
    ~ContentPrefetch();
    ContentPrefetch(const ContentPrefetch&) = delete;
    ContentPrefetch& operator=(const ContentPrefetch&) = delete;

    // The file read and parsed, waiting for its worker if one is reading it, or reading it now
    // if none has started; none when it was not asked for ahead, or was taken already.
    [[nodiscard]] std::optional<ParsedContentFile> Take(const std::string& relativePath);

    // Worker threads for a load on this machine: none where there are no threads to spare.
    [[nodiscard]] static unsigned WorkersToUse();

private:
    enum class State { Waiting, Reading, Done, Taken };
    struct Slot {
        std::string path;
        State state = State::Waiting;
        ParsedContentFile file;
    };
    void Work();

    const ContentFolder _folder;
    std::mutex _mutex;
    std::condition_variable _finished;
    std::vector<Slot> _slots;
    // Slots before this one are no longer waiting.
    std::size_t _next = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace Engine
