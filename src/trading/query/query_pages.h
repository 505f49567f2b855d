// Enters the query pages, the balance, the statement and the shareholder list into the page table.
#pragma once

void RegisterQueryPages();
