#include "framework/BaseDisposable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace Orbant::Framework {

EngineObjectPtr BaseDisposable::AttachComponent(EngineObjectPtr obj) {
    if (_isDisposed) {
        DebugLog::Log("disposed");
        return nullptr;
    }
    if (!obj || !obj->IsAlive()) {
        DebugLog::Log("can't add null object");
        return nullptr;
    }
    if (!_engineObjects) {
        _engineObjects = std::make_unique<std::vector<EngineObjectPtr>>();
        _engineObjects->reserve(1);
    }
    _engineObjects->push_back(obj);
    return obj;
}

void BaseDisposable::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;

    if (_mainThreadDisposables) {
        // The count is read again at every step: a child's disposal may not shrink the list,
        // but the walk must never read past its end.
        for (auto i = static_cast<long>(_mainThreadDisposables->size()) - 1; i >= 0; --i) {
            if (i >= static_cast<long>(_mainThreadDisposables->size()))
                continue;
            if (auto& owned = (*_mainThreadDisposables)[static_cast<size_t>(i)])
                owned->Dispose();
        }
        _mainThreadDisposables->clear();
    }

    try {
        OnDispose();
    } catch (const std::exception& error) {
        DebugLog::Log("This exception can be ignored. Disposable of " + SimpleClassName() + ": " +
                      error.what());
    } catch (...) {
        DebugLog::Log("This exception can be ignored. Disposable of " + SimpleClassName() +
                      ": unknown error");
    }

    if (_engineObjects) {
        for (auto& obj : *_engineObjects) {
            if (obj && obj->IsAlive())
                obj->DestroyObject();
        }
    }
}

std::string BaseDisposable::SimpleClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop template arguments and namespaces: "Game::LevelEntity" reads "LevelEntity".
    if (auto angle = name.find('<'); angle != std::string::npos)
        name.resize(angle);
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

}  // namespace Orbant::Framework
