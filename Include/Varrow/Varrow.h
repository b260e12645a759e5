// The model-file and animation runtime as plain exported functions: VarrowX forwards to varrow::X.
// Flags cross this interface as 32-bit values 0 or 1; null or 0 results mean failure.
#pragma once
// Split by concern; this header includes them all.
#include "Varrow/VarrowAnimationExports.h"
#include "Varrow/VarrowCurveExports.h"
#include "Varrow/VarrowExportTypes.h"
#include "Varrow/VarrowFileExports.h"
#include "Varrow/VarrowKit.h"
#include "Varrow/VarrowTransformExports.h"
