#pragma once

// Registers the built-in texts of the file-association page and its
// messages with the localisation. Safe to call more than once.
void RegisterAssociateTexts();
