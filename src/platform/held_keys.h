// A key acts only where it was pressed: the repeats of a key held down never reach a window, page or field that
// appeared or took the focus after the press, nor a window other than the one that had it.
#pragma once

// After an order a confirmation closes, a result opens and a list takes the focus, all while the user's finger is
// still on Enter: its repeats would answer the result and act on the list. They are dropped instead, with their
// shortcuts and the release that ends them, until the key is released; a new press acts as always. Menus,
// completions and other pop-ups that open under the keys being typed are not counted as new. Call once, before any
// window; later calls do nothing.
void GuardHeldKeys();
