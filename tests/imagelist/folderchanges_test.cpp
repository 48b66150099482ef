// The folder watch's events turned into rescans and new decodes of
// rewritten files: the kinds of write, bursts, and names that go away.

#include <gtest/gtest.h>

#include <vector>

#include "imagelist/FolderChanges.h"

namespace {

using K = TFolderEvent::TKind;
using std::chrono::milliseconds;

// One watch event fed to Note, stamped At milliseconds after the start time; FolderGone and
// Overflow carry an empty name.
struct Timed {
    int At;  // ms
    K Kind;
    const char* Name;
};

// At At milliseconds TakeRewritten is asked, and must return exactly Due in that order; an empty
// Due means nothing is due at that moment.
struct Check {
    int At;  // ms: the rewritten names due then
    QStringList Due;
};

// NamesChanged is what TakeNamesChanged must report after the last check of the case.
struct ChangeCase {
    const char* Title;
    std::vector<Timed> Events;
    std::vector<Check> Checks;
    bool NamesChanged;  // after all events
};

TEST(FolderChanges, RewritesAreDecodedOnceQuietAndNameChangesRescan)
{
    // A rewrite is due 200 ms after its last write. In the burst case the writes come at 0, 150
    // and 300, so at 450 only 150 ms are quiet and 500 is the first due time. In the two-file case
    // a's last write is at 50 (due 250) and b's at 100 (due 300), so the 260 check sees only a.
    const ChangeCase cases[] = {
        {"written and closed: due once quiet for 200 ms, once",
         {{0, K::Written, "a.jpg"}}, {{199, {}}, {200, {"a.jpg"}}, {900, {}}}, false},
        {"a burst of closes: one decode, after the last",
         {{0, K::Written, "a.jpg"}, {150, K::Written, "a.jpg"}, {300, K::Written, "a.jpg"}},
         {{450, {}}, {500, {"a.jpg"}}}, false},
        {"a new file renamed over it, as editors save: the temporary name is no rewrite",
         {{0, K::Created, ".a.jpg.tmp"}, {0, K::Written, ".a.jpg.tmp"}, {10, K::MovedAway, ".a.jpg.tmp"},
          {10, K::MovedIn, "a.jpg"}},
         {{210, {"a.jpg"}}}, true},
        {"created and still being written: nothing until it is closed",
         {{0, K::Created, "a.jpg"}}, {{5000, {}}}, true},
        {"deleted after its write: nothing to decode",
         {{0, K::Written, "a.jpg"}, {50, K::Deleted, "a.jpg"}}, {{500, {}}}, true},
        {"renamed away after its write: nothing to decode",
         {{0, K::Written, "a.jpg"}, {50, K::MovedAway, "a.jpg"}}, {{500, {}}}, true},
        {"deleted and made anew: due after the new file's close",
         {{0, K::Written, "a.jpg"}, {10, K::Deleted, "a.jpg"}, {20, K::Created, "a.jpg"},
          {400, K::Written, "a.jpg"}},
         {{300, {}}, {600, {"a.jpg"}}}, true},
        {"two files: in the order first rewritten",
         {{0, K::Written, "b.jpg"}, {50, K::Written, "a.jpg"}, {100, K::Written, "b.jpg"}},
         {{260, {"a.jpg"}}, {300, {"b.jpg"}}}, false},
        {"the folder gone, or events lost: a rescan",
         {{0, K::FolderGone, ""}, {0, K::Overflow, ""}}, {{500, {}}}, true},
    };
    // Events are fed up to each check's time before that check's TakeRewritten, so Note never sees
    // an event later than the moment asked about.
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Title);
        TFolderChanges changes;
        // A default time point: only the millisecond offsets from it matter to the cases.
        const TFolderChanges::TClock::time_point start{};
        size_t next = 0;
        for (const Check& check : c.Checks) {
            for (; next < c.Events.size() && c.Events[next].At <= check.At; ++next) {
                const Timed& e = c.Events[next];
                changes.Note({{e.Kind, QString::fromUtf8(e.Name)}}, start + milliseconds(e.At));
            }
            EXPECT_EQ(changes.TakeRewritten(start + milliseconds(check.At)), check.Due) << "at " << check.At;
        }
        // The flag is taken, not read: the second call must be false even when the first was true.
        EXPECT_EQ(changes.TakeNamesChanged(), c.NamesChanged);
        EXPECT_FALSE(changes.TakeNamesChanged()) << "told once";
    }
}

// Another folder: what was noted of the last one is forgotten.
TEST(FolderChanges, ClearForgetsPendingRewritesAndNameChanges)
{
    // A single Note call may carry several events, as here a write and a create.
    TFolderChanges changes;
    const TFolderChanges::TClock::time_point start{};
    changes.Note({{K::Written, "a.jpg"}, {K::Created, "b.jpg"}}, start);
    changes.Clear();
    EXPECT_TRUE(changes.TakeRewritten(start + milliseconds(1000)).isEmpty());
    EXPECT_FALSE(changes.TakeNamesChanged());
}

} // namespace
