#pragma once

// The pages of a document (a multi-page TIFF) as the viewer turns them: one
// page shows at a time, the first when the document opens, and the page
// commands step one page on or back, never past either end.

struct TPagePosition {
    int Page = 0;   // the page shown, from 0
    int Count = 0;  // the document's pages; 0 for a picture that is no document

    bool IsDocument() const { return Count > 1; }
    bool operator==(const TPagePosition&) const = default;
};

namespace DocumentPages {

// The page a turn by step (+1: next, -1: previous) from page leads to; -1
// when it leads nowhere: beyond the first or the last page, or in a picture
// that is no document.
int Turn(int page, int count, int step);

} // namespace DocumentPages
