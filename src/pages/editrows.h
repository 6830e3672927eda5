#pragma once
// The rows of the pages' edit panels: the first a little below the panel's top, each next one a
// row step lower.

#include "panelcontrols.h"

constexpr int RowTop(int i)
{
    return 6 + i * kRowStep;
}
