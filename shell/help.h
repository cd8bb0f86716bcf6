// The help screen: the rules in a green box beside the menu.
#pragma once

// Draws the rules in the left 52 columns; the cursor ends at (77, 16).
void ShowHelpScreen();
