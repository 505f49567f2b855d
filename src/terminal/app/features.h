// The features that make up the terminal.
#pragma once

// Has each add its commands, views, units and option pages. The settings are loaded by then; the securities are not.
void RegisterFeatures();
// Empties those tables again.
void ForgetFeatures();
