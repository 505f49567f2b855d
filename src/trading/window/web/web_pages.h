// The pages that lead to the broker's web site: its configured pages, and the prompt for a stock's diagnosis.
#pragma once

void RegisterWebPages();
