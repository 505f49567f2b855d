// Keeps the accounts' lines: hands each packet on, deals with a lost or silent line, logs the account in again and
// keeps the line alive.
#pragma once

// Once, before any line opens; again does no harm.
void KeepSessionLines();
