// The flat look of buttons, boxes and edit frames that the "ClassXP" setting asks for.
#pragma once

// For every window of the application, those already open included.
void EnableFlatControls(bool enable);
