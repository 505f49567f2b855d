// The pages of the bank, the passwords and the customer's own data.
#pragma once

void RegisterServicePages();
