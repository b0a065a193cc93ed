/*
 * Opens the lock file in the data folder and asks for an exclusive flock on it; the object
 * returned owns the descriptor, and closing that in the destructor gives the lock up.
 */
#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace Engine {

DataFolderLock::~DataFolderLock() {
#if !defined(__EMSCRIPTEN__)
    if (_descriptor >= 0)
        ::close(_descriptor);
#endif
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        Outcome& outcome, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    (void)error;
    outcome = Outcome::Held;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
#else
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC keeps a program the game executes from inheriting the descriptor, which would hold
    // the lock after the game ends.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        outcome = Outcome::Failed;
        error = std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB fails at once with EWOULDBLOCK when another holder exists, rather than waiting.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Copied first because close may change errno.
        const int cause = errno;
        ::close(descriptor);
        outcome = cause == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
        error = std::strerror(cause);
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
#endif
}

}  // namespace Engine
