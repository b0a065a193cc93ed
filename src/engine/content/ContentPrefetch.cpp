/*
 * Reads and parses a list of content files on worker threads while the loading thread collects
 * them one by one through Take. One mutex guards the slots, the name index and the waiting queue;
 * a file is read with that mutex released, its slot moving from Waiting through Reading to Done
 * and Taken. Files that a finished one names join the front of the queue, ahead of the rest of the
 * list.
 */
#include "engine/content/ContentPrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Engine {

unsigned ContentPrefetch::WorkersToUse() {
#ifdef __EMSCRIPTEN__
    // The browser build runs on one thread.
    return 0;
#else
    // A few workers keep ahead of one checking thread; more would only wait.
    constexpr unsigned kMostWorkers = 3;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, kMostWorkers);
#endif
}

ContentPrefetch::ContentPrefetch(ContentFolder folder,
                                 const std::vector<std::string>& relativePaths, unsigned workers,
                                 FollowUp followUp, TextReader textReader)
    : _folder(std::move(folder)),
      _followUp(std::move(followUp)),
      _textReader(std::move(textReader)) {
    // No worker has started yet, so AddLocked needs no lock here.
    for (const auto& path : relativePaths)
        AddLocked(path, false);
    workers = std::min<unsigned>(workers, static_cast<unsigned>(_slots.size()));
    // Room first: once a thread runs, only its own start may fail.
    _workers.reserve(workers);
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
        // Once the flag is set ClaimNextLocked gives null, so a worker ends after its current file
        // and the joins below return.
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    for (auto& worker : _workers)
        worker.join();
}

void ContentPrefetch::AddLocked(const std::string& path, bool first) {
    // A path already known keeps its slot and its place, however often it is named.
    if (!_slotOf.emplace(path, _slots.size()).second)
        return;
    _slots.emplace_back();
    _slots.back().path = path;
    if (first) {
        _waiting.push_front(_slots.size() - 1);
    } else {
        _waiting.push_back(_slots.size() - 1);
    }
}

std::vector<std::string> ContentPrefetch::NamedBy(const std::string& path,
                                                  const ParsedContentFile& file) const {
    if (file.read.problem != ContentFileText::Problem::None || file.failure)
        return {};
    if (file.readAsText.value.has_value())
        return file.readAsText.names;
    if (!_followUp)
        return {};
    return _followUp(path, file.json);
}

ContentPrefetch::Slot* ContentPrefetch::ClaimNextLocked() {
    while (!_stopping && !_waiting.empty()) {
        Slot& next = _slots[_waiting.front()];
        _waiting.pop_front();
        // Take can claim a slot directly and leave its index in the queue; such a slot is passed
        // over here.
        if (next.state == State::Waiting) {
            next.state = State::Reading;
            return &next;
        }
    }
    return nullptr;
}

void ContentPrefetch::ReadUnlocked(Slot& slot, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    ParsedContentFile file =
        ReadAndParseContentFile(_folder, slot.path, NamedBy::Content, _textReader);
    const std::vector<std::string> named = NamedBy(slot.path, file);
    lock.lock();
    // Walked backwards because each name goes to the front: for a and b, b is pushed first and
    // then a before it, so a is read first.
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        AddLocked(*it, true);
    slot.file = std::move(file);
    slot.state = State::Done;
    _finished.notify_all();
}

// A worker ends as soon as nothing waits; files added after that fall to the workers still running
// or to Take.
void ContentPrefetch::Work() {
    std::unique_lock lock(_mutex);
    while (Slot* claimed = ClaimNextLocked())
        ReadUnlocked(*claimed, lock);
}

std::optional<ParsedContentFile> ContentPrefetch::Take(const std::string& relativePath) {
    std::unique_lock lock(_mutex);
    const auto found = _slotOf.find(relativePath);
    if (found == _slotOf.end())
        return std::nullopt;
    Slot& slot = _slots[found->second];
    if (slot.state == State::Taken)
        return std::nullopt;
    if (slot.state == State::Waiting) {
        slot.state = State::Reading;
        ReadUnlocked(slot, lock);
    }
    // While a worker reads the file, this thread reads the next ones waiting rather than idle.
    while (slot.state != State::Done) {
        if (Slot* other = ClaimNextLocked()) {
            ReadUnlocked(*other, lock);
        } else {
            _finished.wait(lock);
        }
    }
    // The slot stays behind as Taken, so a second request gets nothing and the caller reads the
    // file itself.
    slot.state = State::Taken;
    return std::move(slot.file);
}

}  // namespace Engine
