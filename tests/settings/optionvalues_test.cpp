// The conversions and list editing behind the options pages.

#include <gtest/gtest.h>

#include "settings/OptionValues.h"
#include "settings/TAssignmentList.h"

namespace {

// Each case checks both directions: the stored mode picks a list item, and that item maps back to
// the mode that gets saved. Modes 4, 3 and 2 give items 0, 1 and 2. The modes 7, 0 and -1 all fall
// to item 2, so they come back as 2.
TEST(OptionValues, ShrinkModeMapsBothWays)
{
    struct { int mode, item, saved; } cases[] = {{4, 0, 4}, {3, 1, 3}, {2, 2, 2}, {7, 2, 2}, {0, 2, 2}, {-1, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShrinkModeToItem(c.mode), c.item) << c.mode;
        EXPECT_EQ(ItemToShrinkMode(c.item), c.saved) << c.mode;
    }
}

// A speed outside the list shows no item, and with no item chosen (or a
// text that is no speed) the stored speed stays.
TEST(OptionValues, DragSpeedOutsideTheListKeepsItsValue)
{
    // Speeds 1 to 10 map to items 0 to 9, so item = speed - 1 and 10 gives 9. The speeds 0, 11, 15
    // and -3 give -1, which means no item is shown.
    struct { int speed, item; } toItem[] = {{1, 0}, {2, 1}, {10, 9}, {0, -1}, {11, -1}, {15, -1}, {-3, -1}};
    for (const auto& c : toItem)
        EXPECT_EQ(DragSpeedToItem(c.speed), c.item) << c.speed;
    // Each case gives the combo text, the stored speed and the speed that gets saved. A text such
    // as "10x" yields its number. An empty text, a bare "x", "abc" and the out-of-list "11x" all
    // keep the old value, so an old 4 stays 4.
    struct { const char* text; int old, saved; } fromText[] = {
        {"1x", 15, 1}, {"10x", 2, 10}, {"", 15, 15}, {"x", 15, 15}, {"abc", 3, 3}, {"11x", 4, 4}};
    for (const auto& c : fromText)
        EXPECT_EQ(DragSpeedFromText(QString::fromLatin1(c.text), c.old), c.saved) << c.text;
}

TEST(OptionValues, NumberFieldsKeepAnUntouchedValueOutsideTheirRange)
{
    // The range is 1 to 200 inclusive, as the clamp in the first check below shows.
    const TNumberRange pixels{1, 200};
    struct { int stored, shown, saved; } cases[] = {
        {500, 200, 500}, // shown brought into range, not changed by the user
        {500, 150, 150}, // changed by the user
        {-4, 1, -4},     {-4, 2, 2}, {20, 20, 20}, {20, 30, 30},
    };
    for (const auto& c : cases) {
        // This check pins Fit down as a plain clamp: 500 gives 200, -4 gives 1 and 20 stays 20.
        EXPECT_EQ(pixels.Fit(c.stored), c.stored < 1 ? 1 : c.stored > 200 ? 200 : c.stored);
        // KeptOrChanged returns the stored value when the shown value is just the clamped stored
        // value: 500 shown as 200 saves 500, and -4 shown as 1 saves -4. Any other shown value is
        // saved as it is, for example 150, or 2 for -4.
        EXPECT_EQ(KeptOrChanged(c.shown, c.stored, pixels), c.saved) << c.stored << " " << c.shown;
    }
}

TEST(OptionValues, KeyTextComposesAndDecomposes)
{
    struct {
        TKeyInput input;
        const char* text;
    } compose[] = {
        {{true, true, false, "Num +"}, "Ctrl+Alt+Num +"},
        {{true, false, false, "a"}, "Ctrl+a"},
        {{false, false, true, ""}, "Shift+"},
        {{true, true, true, "F5"}, "Ctrl+Alt+Shift+F5"},
        {{}, ""},
    };
    // Every composed text must decompose back to the same input, flags in the order Ctrl, Alt,
    // Shift, so these inputs lose nothing in text form. An all-false input with no key gives an
    // empty text.
    for (const auto& c : compose) {
        EXPECT_EQ(ComposeKeyText(c.input), QString::fromLatin1(c.text));
        EXPECT_EQ(DecomposeKeyText(QString::fromLatin1(c.text)), c.input) << c.text;
    }
    // Decoding ignores case and the order of the modifier words. It keeps at most ten characters
    // of the key ("ABCDEFGHIJKLMN" becomes "ABCDEFGHIJ").
    struct {
        const char* text;
        TKeyInput input;
    } decompose[] = {
        {"shift+CTRL+Down", {true, false, true, "Down"}},
        {"Alt+Ctrl+", {true, true, false, ""}},
        {"Ctrl+ABCDEFGHIJKLMN", {true, false, false, "ABCDEFGHIJ"}},
        // The boxes follow the words anywhere in the text.
        {"Num Shift", {false, false, true, "Num Shift"}},
    };
    for (const auto& c : decompose)
        EXPECT_EQ(DecomposeKeyText(QString::fromLatin1(c.text)), c.input) << c.text;
}

TEST(OptionValues, AssignmentListsRefuseDuplicatesEmptyAndSeparator)
{
    // Splitting trims blanks and drops empty pieces, so " Down , Up,," gives two items.
    TAssignmentList list(SplitAssignments(QStringLiteral(" Down , Up,,")));
    EXPECT_EQ(list.List(), (QStringList{"Down", "Up"}));
    // Add refuses a duplicate, an empty text, and any text holding a comma, which is the separator
    // JoinAssignments puts between items.
    EXPECT_FALSE(list.Add(QStringLiteral("Down")));
    EXPECT_FALSE(list.Add(QString()));
    EXPECT_FALSE(list.Add(QStringLiteral("Ctrl+,")));
    EXPECT_TRUE(list.Add(QStringLiteral("Ctrl+Alt+Num +")));
    // Accepted items keep their order and are joined with bare commas.
    EXPECT_EQ(JoinAssignments(list.List()), QStringLiteral("Down,Up,Ctrl+Alt+Num +"));
    EXPECT_TRUE(HoldsSeparator(QStringLiteral("a,b")));
}

TEST(OptionValues, RemovingSelectsTheSamePlaceOrTheLast)
{
    // RemoveAt returns the row to select next. That is the same index if an item still sits there,
    // or else the new last index; removing index 2 of three gives 1. An index out of range removes
    // nothing and returns -1.
    struct { int remove, next; const char* left; } cases[] = {
        {0, 0, "b,c"}, {1, 1, "a,c"}, {2, 1, "a,b"}, {3, -1, "a,b,c"}, {-1, -1, "a,b,c"}};
    for (const auto& c : cases) {
        TAssignmentList list({"a", "b", "c"});
        EXPECT_EQ(list.RemoveAt(c.remove), c.next) << c.remove;
        EXPECT_EQ(JoinAssignments(list.List()), QString::fromLatin1(c.left)) << c.remove;
    }
    TAssignmentList one({"a"});
    // Removing the only item leaves no row to select, so the result is -1.
    EXPECT_EQ(one.RemoveAt(0), -1);
    EXPECT_TRUE(one.List().isEmpty());
}

} // namespace
