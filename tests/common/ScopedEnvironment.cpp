/*
 * Copies a variable's old value before changing it, and on destruction writes that value back, or
 * unsets the variable when there was none.
 */
#include "common/ScopedEnvironment.h"

#include <cstdlib>

namespace TestSupport {

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : _name(name) {
    // The copy comes first, as setenv may invalidate getenv's pointer.
    if (const char* old = std::getenv(name))
        _old = old;
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (_old) {
        ::setenv(_name.c_str(), _old->c_str(), 1);
    } else {
        ::unsetenv(_name.c_str());
    }
}

}  // namespace TestSupport
