// Moved to Tests/Support; kept until the game tests that include this path include "PngWriter.h".
#include "../Support/PngWriter.h"
