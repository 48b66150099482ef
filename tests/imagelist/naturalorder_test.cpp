// The name order with digit runs weighed by value, against the classic order
// of the same names.

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <memory>

#include "imagelist/TFileSort.h"

namespace {

// One case: Expected is both the input, which Sorted scrambles, and the order that must come back
// with the given name mode and direction.
struct NameCase {
    const char* Title;
    bool Natural;
    bool Ascend;
    QStringList Expected;
};

// Sorts the names twice through TFileSort by name. The first pass rotates them by half; for four
// names a b c d it sorts c d a b. The second pass reverses that, giving b a d c. It returns the
// sorted order. If the two passes disagree, it returns two strings naming both orders instead, so
// the caller's comparison fails and shows them.
QStringList Sorted(QStringList names, bool natural, bool ascend)
{
    // The input is scrambled in two ways so a sort that keeps the input
    // order of ties would show.
    QStringList results;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            std::reverse(names.begin(), names.end());
        else
            std::rotate(names.begin(), names.begin() + names.size() / 2, names.end());
        TFileList files;
        for (const QString& name : names)
            files.push_back({name, std::make_shared<TBufImage>()});
        // Each entry gets its own empty TBufImage, so only the name can decide the order.
        TFileSort(TFileSort::ByName, ascend, {.NaturalNames = natural}).Sort(files);
        QStringList order;
        for (const TFileEntry& entry : files)
            order << entry.Name;
        // Compared against the first pass's order, which is still in results here.
        if (pass == 1 && order != results)
            return {QStringLiteral("order depends on the input: ") + results.join(u' '), order.join(u' ')};
        results = order;
    }
    return results;
}

// A run of count digits, all ones but the last; Digits(3, '2') is "112". The count must be at
// least one.
QString Digits(int count, char last)
{
    return QString(count - 1, u'1') + QLatin1Char(last);
}

} // namespace

TEST(NaturalOrder, DigitRunsByValueThenTheLocaleOrder)
{
    const QString long1 = "scan" + Digits(30, '1') + ".png";
    const QString long2 = "scan" + Digits(30, '2') + ".png";
    // "1" followed by Digits(30, '0') is 31 digits, so by value it is larger than either 30-digit
    // run.
    const QString longer = "scan1" + Digits(30, '0') + ".png";  // 31 digits: larger than either
    const NameCase cases[] = {
        {"classic: code order of the digits", false, true,
         {"img1.jpg", "img10.jpg", "img2.jpg", "img9.jpg"}},
        {"numbers by value", true, true, {"img1.jpg", "img2.jpg", "img9.jpg", "img10.jpg"}},
        {"descending reverses the whole order", true, false,
         {"img10.jpg", "img9.jpg", "img2.jpg", "img1.jpg"}},
        {"leading zeros: the value first, the shorter name on a tie", true, true,
         {"img1.jpg", "img9.jpg", "img10.jpg", "img010.jpg", "img0010.jpg", "img11.jpg"}},
        {"thirty-digit runs compare by value, not by overflowing", true, true, {long1, long2, longer}},
        {"several runs: the first that differs decides", true, true,
         {"2024-1-9.jpg", "2024-1-10.jpg", "2024-2-1.jpg", "2024-10-1.jpg"}},
        {"letters before the number decide first, case by the locale", true, true,
         {"a2.jpg", "A2.jpg", "a10.jpg", "A10.jpg", "b1.jpg", "B1.jpg"}},
        {"a name that is a prefix of another comes first", true, true, {"img.jpg", "img1.jpg", "img1a.jpg", "img2.jpg"}},
        {"Japanese names", true, true,
         {QStringLiteral("写真2.jpg"), QStringLiteral("写真10.jpg"), QStringLiteral("旅行1.jpg"),
          QStringLiteral("旅行12.jpg")}},
        {"full-width digits are digits too", true, true,
         {QStringLiteral("画像２.jpg"), QStringLiteral("画像１０.jpg")}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // Both sides are joined into one string, so a failure prints the whole order rather than
        // the first differing element.
        EXPECT_EQ(Sorted(c.Expected, c.Natural, c.Ascend).join(u' ').toStdString(), c.Expected.join(u' ').toStdString());
    }
}
