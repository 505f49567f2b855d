// What the five pages of the function-tree bar list.
#pragma once

#include "terminal/app/trees/tree_page.h"

// Empty unless the installation configures web pages.
TreeNodes WebTree();
TreeNodes FunctionTree();
TreeNodes InformationTree();
TreeNodes StockTree();
TreeNodes IndicatorTree();
