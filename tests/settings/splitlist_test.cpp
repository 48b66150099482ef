/*
 * Tests text splitting and joining. SplitList cuts a text at a separator into a given list.
 * ReadDelimitedText and WriteDelimitedText read and write names separated by ';', and names with
 * blanks or the separator are wrapped in spaces. Each table is a parameterized suite run once per
 * case, and a round trip checks that reading back what was written gives the same names.
 */
#include <gtest/gtest.h>

#include "settings/DelimitedText.h"
#include "settings/uUtils.h"

namespace {

// Builds a QStringList from UTF-8 literals, so the tables can hold Japanese text.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

struct SplitCase {
    const char* text;
    const char* separator;
    QStringList expected;
};

class SplitListTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitListTable, CutsAtEverySeparatorSkippingEmptyPieces)
{
    const SplitCase& c = GetParam();
    // The list starts with a stale item, so each case also checks that SplitList replaces the
    // list's content instead of appending to it.
    QStringList list = L({"stale"});
    SplitList(QString::fromUtf8(c.text), QString::fromUtf8(c.separator), &list);
    EXPECT_EQ(list, c.expected) << c.text;
}

// From the cases: a text of only blanks and control characters gives nothing. Each piece is
// trimmed, and empty pieces are dropped. A separator of several characters is matched whole, so
// "a<<>b>" splits once. An empty separator leaves the text whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitListTable,
    ::testing::Values(
        SplitCase{"", ",", {}}, SplitCase{" \t\x01 ", ",", {}}, SplitCase{"a", ",", L({"a"})},
        SplitCase{"Down,Space", ",", L({"Down", "Space"})},
        SplitCase{"  Down ,\tSpace  ", ",", L({"Down", "Space"})},
        SplitCase{"a,,b", ",", L({"a", "b"})}, SplitCase{",a,", ",", L({"a"})},
        // A piece of blanks is not empty: it adds an empty item.
        SplitCase{"a, ,b", ",", L({"a", "", "b"})},
        SplitCase{"view<>/usr/bin/eog<>%File%<>TRUE", "<>", L({"view", "/usr/bin/eog", "%File%", "TRUE"})},
        SplitCase{"view<><>%File%<>FALSE", "<>", L({"view", "%File%", "FALSE"})},
        SplitCase{"a<<>b>", "<>", L({"a<", "b>"})}, SplitCase{"<>", "<>", {}},
        SplitCase{"JPEG;JPG;;GIF;", ";", L({"JPEG", "JPG", "GIF"})},
        SplitCase{"写真<>画像", "<>", L({"写真", "画像"})},
        SplitCase{"abc", "", L({"abc"})}));

struct ReadSpiCase {
    const char* text;
    QStringList expected;
};

class DisableSpisRead : public ::testing::TestWithParam<ReadSpiCase> {};

TEST_P(DisableSpisRead, SplitsAtSemicolonsAndBlanks)
{
    const ReadSpiCase& c = GetParam();
    EXPECT_EQ(ReadDelimitedText(QString::fromUtf8(c.text), QLatin1Char(';')), c.expected) << c.text;
}

// From the cases: blanks split as well as ';', so an unquoted "my  plugin.spi" gives two names.
// Blanks around a ';' are absorbed. Empty pieces between or after semicolons are kept as empty
// names, while a text of blanks only gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Texts, DisableSpisRead,
    ::testing::Values(ReadSpiCase{"a.spi;b.spi", L({"a.spi", "b.spi"})},
                      ReadSpiCase{"a.spi;", L({"a.spi", ""})}, ReadSpiCase{"", {}},
                      ReadSpiCase{"  ", {}}, ReadSpiCase{";", L({"", ""})},
                      ReadSpiCase{"a;;b", L({"a", "", "b"})}, ReadSpiCase{"a b", L({"a", "b"})},
                      ReadSpiCase{"a.spi ;  b.spi", L({"a.spi", "b.spi"})},
                      ReadSpiCase{"a;\x01", L({"a"})},
                      ReadSpiCase{"my  plugin.spi", L({"my", "plugin.spi"})}));

TEST(DisableSpis, NulEndsTheText)
{
    // The text goes on past the NUL character, yet only the "a" before it is read.
    const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral(";b");
    EXPECT_EQ(ReadDelimitedText(text, QLatin1Char(';')), L({"a"}));
}

struct WriteSpiCase {
    QStringList names;
    const char* expected;
};

class DisableSpisWrite : public ::testing::TestWithParam<WriteSpiCase> {};

TEST_P(DisableSpisWrite, QuotesNamesWithBlanksInSpaces)
{
    const WriteSpiCase& c = GetParam();
    EXPECT_EQ(WriteDelimitedText(c.names, QLatin1Char(';')), QString::fromUtf8(c.expected));
}

// From the cases: a name holding a blank, a tab or ';' is written with a single space on each
// side. An empty name among others is written as nothing between separators.
INSTANTIATE_TEST_SUITE_P(
    Lists, DisableSpisWrite,
    ::testing::Values(WriteSpiCase{L({"a.spi", "b.spi"}), "a.spi;b.spi"},
                      WriteSpiCase{{}, ""}, WriteSpiCase{L({""}), "  "},
                      WriteSpiCase{L({"a", ""}), "a;"}, WriteSpiCase{L({"", "a"}), ";a"},
                      WriteSpiCase{L({"my plugin.spi"}), " my  plugin.spi "},
                      WriteSpiCase{L({"x", "a;b"}), "x; a;b "},
                      WriteSpiCase{L({"tab\tx"}), " tab\tx "},
                      WriteSpiCase{L({"画像.spi"}), "画像.spi"}));

TEST(DisableSpis, NamesRoundTrip)
{
    // Each list must read back unchanged from what is written. This includes empty names, names
    // with leading or trailing blanks, and a name holding ';'.
    for (const QStringList& names : {L({"a.spi", "b.spi"}), L({"a.spi", ""}), L({"x", "", "y"}),
                                     L({"my plugin.spi", "b.spi"}), L({"a", "two  blanks x.spi", "c"}),
                                     L({"x", "a;b"}), L({"tab\tx", " lead.spi", "trail.spi "})})
        EXPECT_EQ(ReadDelimitedText(WriteDelimitedText(names, QLatin1Char(';')), QLatin1Char(';')), names);
}

} // namespace
