#pragma once

// The scene's objects come from the same pool as the channels they listen to; the pool lives
// with the framework, below both.
#include "framework/ObjectPool.h"

namespace Engine {

using Orbant::Framework::MakePooled;
using Orbant::Framework::ObjectPool;
using Orbant::Framework::PoolAllocator;

}  // namespace Engine
