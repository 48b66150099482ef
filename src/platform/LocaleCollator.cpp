/*
 * Orders and matches names through ICU collators. MakeCollator builds three kinds lazily on each
 * thread: case-sensitive sorting, numeric sorting, and secondary-strength lookup. SortKey and
 * NumericSortKey turn a name into an ICU sort key via KeyOf, while EqualsIgnoreCase compares
 * directly via Collate. When no collator can be made, they fall back to plain QString comparison
 * or the name's raw UTF-16 bytes.
 */
#include "platform/LocaleCollator.h"

#include <QByteArray>
#include <algorithm>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace LocaleCollator {
namespace {

std::unique_ptr<icu::Collator> MakeCollator(icu::Collator::ECollationStrength strength, bool numeric = false)
{
    UErrorCode status = U_ZERO_ERROR;
    // The C/POSIX locale maps to ICU's en_US_POSIX, whose collation mimics
    // byte order ("B" before "a"); people expect the root order there.
    icu::Locale locale = icu::Locale::getDefault();
    if (qstrcmp(locale.getName(), "en_US_POSIX") == 0)
        locale = icu::Locale::getRoot();
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    // Falls back to the root locale when the default locale's collator cannot be made.
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (collator) {
        // TERTIARY tells case apart; SECONDARY, used for lookups, ignores case but still tells
        // accents apart.
        collator->setStrength(strength);
        // ICU's numeric collation weighs a run of up to 254 digits by its
        // value and ignores its leading zeros ("img010" ties with "img10";
        // the caller breaks such ties).
        if (numeric)
            collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    return collator;
}

icu::Collator* Sorting()
{
    // Built on first use in each thread and kept for that thread's life.
    thread_local std::unique_ptr<icu::Collator> collator = MakeCollator(icu::Collator::TERTIARY);
    return collator.get();
}

icu::Collator* NumericSorting()
{
    thread_local std::unique_ptr<icu::Collator> collator = MakeCollator(icu::Collator::TERTIARY, true);
    return collator.get();
}

icu::Collator* Lookup()
{
    thread_local std::unique_ptr<icu::Collator> collator = MakeCollator(icu::Collator::SECONDARY);
    return collator.get();
}

int Collate(icu::Collator* collator, const QString& a, const QString& b)
{
    if (!collator)
        return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const auto* ua = reinterpret_cast<const char16_t*>(a.utf16());
    const auto* ub = reinterpret_cast<const char16_t*>(b.utf16());
    // UCollationResult is -1, 0 or 1, like a three-way compare.
    const UCollationResult r = collator->compare(ua, int32_t(a.size()), ub, int32_t(b.size()), status);
    if (U_FAILURE(status))
        return a.compare(b);
    return int(r);
}

QByteArray KeyOf(icu::Collator* collator, const QString& name)
{
    if (!collator)
        return QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    const auto* text = reinterpret_cast<const char16_t*>(name.utf16());
    // 64 bytes fit most names. When the buffer is short, getSortKey returns the full length
    // needed, and a second call fills the enlarged buffer.
    QByteArray key(64, Qt::Uninitialized);
    int32_t length = collator->getSortKey(text, int32_t(name.size()), reinterpret_cast<uint8_t*>(key.data()),
                                          int32_t(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length = collator->getSortKey(text, int32_t(name.size()), reinterpret_cast<uint8_t*>(key.data()),
                                      int32_t(key.size()));
    }
    // A failure returns 0 or less, which gives an empty key.
    key.resize(std::max<int32_t>(length, 0));
    return key;
}

} // namespace

QByteArray SortKey(const QString& name)
{
    return KeyOf(Sorting(), name);
}

QByteArray NumericSortKey(const QString& name)
{
    return KeyOf(NumericSorting(), name);
}

bool EqualsIgnoreCase(const QString& a, const QString& b)
{
    return Collate(Lookup(), a, b) == 0;
}

} // namespace LocaleCollator
