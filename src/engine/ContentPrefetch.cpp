/*
 * Worker threads read and parse a list of files in order while the loading thread collects the
 * results by path. Whoever moves a slot out of Waiting, a worker or Take, does the reading,
 * without holding the mutex. All slots are built before the first thread starts and the vector
 * keeps its size afterwards, so an index or reference to a slot stays good across an unlock.
 */
#include "engine/ContentPrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

// A few workers keep ahead of one checking thread; more would only wait.
constexpr unsigned kMostWorkers = 3;

}  // namespace

unsigned ContentPrefetch::WorkersToUse() {
#ifdef __EMSCRIPTEN__
    // The browser build runs on one thread.
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may answer 0 when it cannot tell, and subtracting 1 from that would
    // wrap. Two cores give one worker, eight give three.
    return cores <= 1 ? 0 : std::min(cores - 1, kMostWorkers);
#endif
}

ContentPrefetch::ContentPrefetch(ContentFolder folder, std::vector<std::string> relativePaths,
                                 unsigned workers)
    : _folder(std::move(folder)) {
    _slots.reserve(relativePaths.size());
    for (auto& path : relativePaths) {
        _slots.emplace_back();
        _slots.back().path = std::move(path);
    }
    workers = std::min<unsigned>(workers, static_cast<unsigned>(_slots.size()));
    for (unsigned i = 0; i < workers; ++i) {
        try {
            _workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the load reads what no worker does.
            break;
        }
    }
}

ContentPrefetch::~ContentPrefetch() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // The lock is released by now: a worker still reading needs the mutex to store its file, so
    // joining under it would never end.
    for (auto& worker : _workers)
        worker.join();
}

void ContentPrefetch::Work() {
    for (;;) {
        std::size_t claimed = 0;
        {
            const std::lock_guard lock(_mutex);
            while (_next < _slots.size() && _slots[_next].state != State::Waiting)
                ++_next;
            if (_stopping || _next == _slots.size())
                return;
            claimed = _next++;
            _slots[claimed].state = State::Reading;
        }
        ParsedContentFile file = ReadAndParseContentFile(_folder, _slots[claimed].path);
        {
            const std::lock_guard lock(_mutex);
            _slots[claimed].file = std::move(file);
            _slots[claimed].state = State::Done;
        }
        _finished.notify_all();
    }
}

std::optional<ParsedContentFile> ContentPrefetch::Take(const std::string& relativePath) {
    std::unique_lock lock(_mutex);
    // Taken slots are passed over, so a path listed twice can be taken twice, once from each slot.
    const auto found = std::find_if(_slots.begin(), _slots.end(), [&relativePath](const Slot& s) {
        return s.path == relativePath && s.state != State::Taken;
    });
    if (found == _slots.end())
        return std::nullopt;
    Slot& slot = *found;
    if (slot.state == State::Waiting) {
        // Claims the slot before unlocking, or a worker could start the same file.
        slot.state = State::Reading;
        lock.unlock();
        ParsedContentFile file = ReadAndParseContentFile(_folder, relativePath);
        lock.lock();
        slot.state = State::Taken;
        return file;
    }
    _finished.wait(lock, [&slot] { return slot.state == State::Done; });
    slot.state = State::Taken;
    return std::move(slot.file);
}

}  // namespace Engine
