/*
 * Releases what a node of the ownership tree holds, either through Dispose or, failing that, from
 * the destructor. Both set the disposed flag first, then dispose the owned list from its end and
 * destroy the attached engine objects last. The flag makes nested calls return at once and refuses
 * new attachments during the release.
 */
#include "framework/BaseDisposable.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <typeinfo>

namespace Orbant::Framework {

namespace {

std::string SimpleName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here once copied; freeing
    // null is harmless.
    std::free(demangled);
    // Drop template arguments and namespaces: "Game::LevelEntity" reads "LevelEntity".
    if (auto angle = name.find('<'); angle != std::string::npos)
        name.resize(angle);
    // Done after the template arguments are cut, since those may hold colons too: "A::Box<B::C>"
    // must give "Box", not "C>".
    if (auto colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

}  // namespace

BaseDisposable::~BaseDisposable() {
    if (_isDisposed || (!_ownedAny && !_engineObjects))
        return;
    _isDisposed = true;
#ifndef NDEBUG
    std::cerr << (_holderType ? SimpleName(*_holderType) : std::string("BaseDisposable"))
              << " was freed without Dispose; releasing what it holds\n";
#endif
    // A destructor must not throw: a failing owned object ends the release here, as it would
    // end a Dispose.
    try {
        DisposeOwned();
        DestroyEngineObjects();
    } catch (...) {
    }
}

EngineObjectPtr BaseDisposable::AttachComponent(EngineObjectPtr obj) {
    if (_isDisposed) {
        DebugLog::Log("disposed");
        return nullptr;
    }
    if (!obj || !obj->IsAlive()) {
        DebugLog::Log("can't add null object");
        return nullptr;
    }
    RememberHolderType();
    if (!_engineObjects) {
        _engineObjects = std::make_unique<std::vector<EngineObjectPtr>>();
        _engineObjects->reserve(1);
    }
    _engineObjects->push_back(obj);
    return obj;
}

void BaseDisposable::ReleaseDisposed(const BaseDisposable& disposed) {
    // Leaving the list alone during disposal keeps DisposeOwned's walk from losing the element it
    // is working on.
    if (_isDisposed || !disposed._isDisposed)
        return;
    std::erase_if(_mainThreadDisposables,
                  [&disposed](const DisposablePtr& owned) { return owned.get() == &disposed; });
}

void BaseDisposable::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;

    DisposeOwned();

    // A failing hook is logged and swallowed, so the engine objects below are still destroyed.
    try {
        OnDispose();
    } catch (const std::exception& error) {
        DebugLog::Log("This exception can be ignored. Disposable of " + SimpleClassName() + ": " +
                      error.what());
    } catch (...) {
        DebugLog::Log("This exception can be ignored. Disposable of " + SimpleClassName() +
                      ": unknown error");
    }

    DestroyEngineObjects();
}

void BaseDisposable::DisposeOwned() {
    // The count is read again at every step: a child's disposal may not shrink the list, but
    // the walk must never read past its end.
    for (auto i = static_cast<long>(_mainThreadDisposables.size()) - 1; i >= 0; --i) {
        // If the list shrinks from five to two while index 4 is disposed, indexes 3 and 2 are
        // skipped and the walk resumes at 1.
        if (i >= static_cast<long>(_mainThreadDisposables.size()))
            continue;
        if (auto& owned = _mainThreadDisposables[static_cast<size_t>(i)])
            owned->Dispose();
    }
    _mainThreadDisposables.clear();
}

void BaseDisposable::DestroyEngineObjects() {
    if (_engineObjects) {
        for (auto& obj : *_engineObjects) {
            if (obj && obj->IsAlive())
                obj->DestroyObject();
        }
    }
}

std::string BaseDisposable::SimpleClassName() const {
    // Gives the most derived class only while the object is whole; during destruction it would
    // name the base, hence the remembered holder type.
    return SimpleName(typeid(*this));
}

}  // namespace Orbant::Framework
