#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"

namespace Engine {

// Reads and parses content files on other threads ahead of a load that will ask for them in
// turn, so that parsing the next files overlaps checking the last. Only the reading moves: a
// file is used, and any refusal of it thrown, where and when the load asks for it, as if it
// had been read then. A file the load asks for before a worker has started it is read on the
// asking thread.
class ContentPrefetch {
public:
    // The further files a parsed file (its path, its JSON) names, which the load will ask for
    // next (read ahead of the rest); called on the workers' threads.
    using FollowUp =
        std::function<std::vector<std::string>(const std::string&, const nlohmann::json&)>;

    // Starts up to `workers` threads on `relativePaths` (each named by content), in the order
    // the load will ask for them; with none, or where threads cannot start, the load reads
    // every file itself. Each text goes to `textReader` first (when given), and the files it
    // names are read ahead as the follow-up's are.
    ContentPrefetch(ContentFolder folder, const std::vector<std::string>& relativePaths,
                    unsigned workers, FollowUp followUp = nullptr, TextReader textReader = nullptr);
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
    // Adds a file not yet known, to be read before the others waiting (`first`) or after.
    void AddLocked(const std::string& path, bool first);
    // The next waiting slot, marked as being read; null when none waits or the workers stop.
    Slot* ClaimNextLocked();
    // Reads and parses a claimed slot's file with the lock let go, and marks it done.
    void ReadUnlocked(Slot& slot, std::unique_lock<std::mutex>& lock);
    // What the follow-up finds named in a file that was read and parsed.
    [[nodiscard]] std::vector<std::string> NamedBy(const std::string& path,
                                                   const ParsedContentFile& file) const;
    void Work();

    const ContentFolder _folder;
    const FollowUp _followUp;
    const TextReader _textReader;
    std::mutex _mutex;
    std::condition_variable _finished;
    // A deque, so that a slot stays where it is while others are added.
    std::deque<Slot> _slots;
    std::unordered_map<std::string, std::size_t> _slotOf;
    // The slots to read next, in turn.
    std::deque<std::size_t> _waiting;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace Engine
