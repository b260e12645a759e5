#pragma once
// Compares two loaded data trees member by member, following references.

#include <string>

#include "Varrow/VarrowDataTypes.h"

// Empty when the trees under `type` are equal; otherwise the path of the
// first difference.
std::string CompareTrees(const varrow::data_type_definition* type, const void* a, const void* b);
