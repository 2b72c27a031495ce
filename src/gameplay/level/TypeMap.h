// The world theme of a level. Level objects pick metal sounds on Factory and Magma,
// wooden ones on Jungle and Ice, and choose bullet and spring looks by it.
#pragma once
#include "platform/core/EnumNames.h"

enum class TypeMap : int { Jungle = 0, Factory = 1, Magma = 2, Ice = 3 };
TWINROLL_ENUM_NAMES(TypeMap, Jungle, Factory, Magma, Ice)

/// True for the themes whose props sound of metal.
inline bool IsMetalTheme(TypeMap m) { return m == TypeMap::Factory || m == TypeMap::Magma; }
