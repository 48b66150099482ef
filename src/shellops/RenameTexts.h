#pragma once

// The built-in (Japanese) texts of the rename dialog and its refusals.
void RegisterRenameTexts();
