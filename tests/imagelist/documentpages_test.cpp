#include <gtest/gtest.h>

#include "imagelist/DocumentPages.h"

namespace {

// A turn stops at either end of a document and leads nowhere in a picture
// that is no document, or from a page the document does not have.
TEST(DocumentPages, ATurnStaysWithinTheDocument)
{
    const struct {
        int Page, Count, Step, Result;
    } cases[] = {
        {0, 3, 1, 1},   {1, 3, 1, 2},   {2, 3, 1, -1},  {2, 3, -1, 1},
        {1, 3, -1, 0},  {0, 3, -1, -1}, {0, 2, 1, 1},   {1, 2, 1, -1},
        {0, 1, 1, -1},  {0, 0, 1, -1},  {0, 0, -1, -1}, {3, 3, -1, -1},
        {-1, 3, 1, -1}, {1, 3, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPages::Turn(c.Page, c.Count, c.Step), c.Result)
            << c.Page << " of " << c.Count << " by " << c.Step;
}

} // namespace
