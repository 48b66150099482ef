#pragma once

// What the viewer tells of the page a document shows, through the
// localisation: the indicator drawn for a moment where the loading
// indicator goes, and the position bar's hint.

#include <QString>

#include "imagelist/DocumentPages.h"

// Registers the built-in (Japanese) texts. Safe to call more than once.
void RegisterPageTexts();

// "2/3" (page, from 1, of pages); empty for a picture that is no document.
QString PageIndicatorText(TPagePosition pages);

// "ページ 2/3"; empty for a picture that is no document.
QString PageHintText(TPagePosition pages);
