#pragma once

#include <memory>
#include <utility>

namespace Sdk {

// The one instance of an SDK that the game talks to: the installed one, or, while none is, a
// `Fallback` that does nothing, made on first use. Each SDK's source file keeps its own slot.
template <class Service, class Fallback>
class InstalledService {
public:
    [[nodiscard]] static Service& Current() {
        auto& installed = Slot();
        if (!installed)
            installed = std::make_shared<Fallback>();
        return *installed;
    }

    // Null puts the fallback back.
    static void Install(std::shared_ptr<Service> service) { Slot() = std::move(service); }

private:
    static std::shared_ptr<Service>& Slot() {
        static std::shared_ptr<Service> installed;
        return installed;
    }
};

}  // namespace Sdk
