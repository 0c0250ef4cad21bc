// The capacity a built-in singer module takes as an edit's second singer.
#pragma once

#include <cstdint>

// The cost of built-in module 0..105; 0 for any other id.
int32_t GetModuleCost(int32_t module);
