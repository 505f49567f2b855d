// Space presses the button with the focus only by itself: with Ctrl it switches the input method, with Alt it opens
// the window menu, with Shift it switches the width of the characters.
#pragma once

// For every button of the application, of any class. Called by ApplyApplicationLook.
void KeepModifiedSpaceFromButtons();
