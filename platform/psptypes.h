// Basic types of the console's system interfaces, and the one check that the
// whole tree is built for the console's 32-bit address space.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "koru2 is built as ILP32 (-m32): records and headers assume 4-byte pointers");
static_assert(sizeof(long) == 4 && sizeof(long long) == 8, "ILP32 data model expected");

using SceUID = int32_t;
using SceSize = uint32_t;
using SceInt32 = int32_t;
using SceUInt32 = uint32_t;
using SceInt64 = int64_t;
using SceUInt64 = uint64_t;
using SceUInt = unsigned int;
