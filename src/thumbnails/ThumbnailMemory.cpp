/*
 * Keeps thumbnails in memory within a byte budget, dropping the least recently used first: a list
 * holds the entries, most recent first, and a hash map from key to list node finds them without a
 * search. Insert and Find move an entry to the front. Erase keeps Held, Index and Order in step
 * for a single entry, and Clear resets all three together.
 */
#include "thumbnails/ThumbnailMemory.h"

TThumbnailMemory::TThumbnailMemory(qint64 budgetBytes)
    : Budget(budgetBytes)
{
}

QString TThumbnailMemory::KeyOf(const QString& path, TThumbSize size)
{
    // One letter in front keeps the two sizes of a path apart: "/a.jpg" is held as "L/a.jpg" when
    // large and as "N/a.jpg" when normal.
    return (size == TThumbSize::Large ? QStringLiteral("L") : QStringLiteral("N")) + path;
}

void TThumbnailMemory::Erase(std::list<TEntry>::iterator at)
{
    Held -= at->Image.sizeInBytes();
    Index.erase(at->Key);
    Order.erase(at);
}

void TThumbnailMemory::Insert(const QString& path, TThumbSize size, const QImage& thumbnail)
{
    const QString key = KeyOf(path, size);
    // A thumbnail already held under the key is dropped first, so its bytes are not counted twice.
    if (auto found = Index.find(key); found != Index.end())
        Erase(found->second);
    // One thumbnail larger than the whole budget is not held at all.
    if (thumbnail.isNull() || thumbnail.sizeInBytes() > Budget)
        return;
    Order.push_front({ key, thumbnail });
    Index[key] = Order.begin();
    Held += thumbnail.sizeInBytes();
    // Evicts from the back, the least recently used. The new entry alone fits the budget, so the
    // loop stops before reaching it: with a budget of 100, 90 held and a new one of 30, 120 are
    // held and back entries go until at most 100 remain.
    while (Held > Budget)
        Erase(std::prev(Order.end()));
}

std::optional<QImage> TThumbnailMemory::Find(const QString& path, TThumbSize size)
{
    const auto found = Index.find(KeyOf(path, size));
    if (found == Index.end())
        return std::nullopt;
    // splice relinks the node without copying it, so the iterator kept in Index stays valid.
    Order.splice(Order.begin(), Order, found->second);
    return found->second->Image;
}

void TThumbnailMemory::Forget(const QString& path)
{
    for (TThumbSize size : { TThumbSize::Normal, TThumbSize::Large })
        if (auto found = Index.find(KeyOf(path, size)); found != Index.end())
            Erase(found->second);
}

void TThumbnailMemory::Clear()
{
    Order.clear();
    Index.clear();
    Held = 0;
}
