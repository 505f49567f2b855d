// The pages that this library has.
#pragma once

// Fills the page table.
void RegisterTradePages();
