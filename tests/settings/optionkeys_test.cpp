#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>
#include <utility>
#include <variant>

#include "TestText.h"
#include "platform/TProfileFile.h"
#include "settings/OptionKeys.h"
#include "settings/uOption.h"

namespace {

using TestText::U;

const QSize Screen(1920, 1080);

template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};

QString Name(const TOptionKey& row)
{
    return U(row.Section) + QLatin1Char('/') + U(row.Key);
}

// Moves the row's member away from its default, within the row's range.
void Change(const TOptionKey& row, TOption& o)
{
    std::visit(TOverloaded {
        [&](TOptionKey::TMember<bool> m) { m(o) = !m(o); },
        [&](TOptionKey::TMember<int32_t> m) { m(o) = std::max(row.Min, m(o) + 7); },
        [&](TOptionKey::TMember<uint8_t> m) { m(o) = uint8_t(m(o) + 3); },
        [&](TOptionKey::TMember<QString> m) { m(o) = U("値 ") + U(row.Key); },
        [&](TOptionKey::TMember<QStringList> m) { m(o) = QStringList({U("a b.spi"), U(row.Key)}); },
        [&](TOptionKey::TPrograms) { o.Programs[3] = TProgramRec{U("表示"), U("/usr/bin/eog"), U("%File%"), true}; },
    }, row.Member);
}

bool Same(const TOptionKey& row, TOption& a, TOption& b)
{
    return std::visit(TOverloaded {
        [&](TOptionKey::TPrograms) {
            for (size_t n = 0; n < a.Programs.size(); ++n) {
                const TProgramRec& x = a.Programs[n];
                const TProgramRec& y = b.Programs[n];
                if (x.Name != y.Name || x.Path != y.Path || x.Param != y.Param || x.ExitAfterExecute != y.ExitAfterExecute)
                    return false;
            }
            return true;
        },
        [&](auto m) { return m(a) == m(b); },
    }, row.Member);
}

// Each row alone set away from its default comes back from the file, under
// its own section and key, and moves no other row: two rows sharing a
// member or a key, or a row that Save or Load skips, fail here.
TEST(OptionKeys, EachRowAloneRoundTripsAndTouchesNoOther)
{
    const auto rows = OptionKeys();
    for (const TOptionKey& row : rows) {
        SCOPED_TRACE(Name(row).toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Zorvin.ini"));
        TOption o(path, Screen);
        TOption def(path, Screen);
        Change(row, o);
        ASSERT_FALSE(Same(row, o, def)) << "the change must leave the default";
        o.Save();

        const TProfileFile saved(path);
        if (!std::holds_alternative<TOptionKey::TPrograms>(row.Member)) {
            EXPECT_TRUE(saved.ValueExists(U(row.Section), U(row.Key)));
        }
        TOption back(path, Screen);
        back.Load();
        for (const TOptionKey& other : rows) {
            if (&other == &row) {
                EXPECT_TRUE(Same(other, back, o)) << "lost on the way";
            } else {
                EXPECT_TRUE(Same(other, back, def)) << Name(other).toStdString() << " moved with it";
            }
        }
    }
}

// The table names each key once, and its integer rows keep their lower bound
// on reading.
TEST(OptionKeys, KeysAreUniqueAndTheLowerBoundHolds)
{
    std::set<std::pair<QString, QString>> seen;
    for (const TOptionKey& row : OptionKeys())
        EXPECT_TRUE(seen.insert({U(row.Section).toLower(), U(row.Key).toLower()}).second) << Name(row).toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zorvin.ini"));
    for (const TOptionKey& row : OptionKeys()) {
        const auto* member = std::get_if<TOptionKey::TMember<int32_t>>(&row.Member);
        if (!member || row.Min == INT32_MIN)
            continue;
        SCOPED_TRACE(Name(row).toStdString());
        TProfileFile ini(path, QByteArray());
        ini.WriteInteger(U(row.Section), U(row.Key), INT32_MIN);
        TOption o(path, Screen);
        o.Load(ini);
        EXPECT_EQ((*member)(o), row.Min);
    }
}

} // namespace
